// One player's way from the main menu into a level, by clicks alone.

#include "menu_fixture.h"

using menus_test::MenuRun;

// Plays through the scenes as one unbroken session, because each screen depends on what the one
// before left in GameManager and the save. The waits cover the loading delays, and the asserts on
// the scene stop the test before it clicks buttons of a scene that did not open.
TEST(Journey, MenuToLevelCarriesEveryChoiceIntoGameplay) {
    MenuRun run;
    SaveData& save = run.Progress(12, 900);
    save.players = {{"Street Comet", false}, {"Red Arrow", true}};
    run.Open("MainMenu");
    run.Run(0.3);
    run.Click("PlayButton");
    run.Run(2.8);
    ASSERT_EQ(run.ActiveScene(), "PlayerSelection");
    // Moves from vehicle 0 to vehicle 1, the locked one, whose index is checked as CurrentPlayer
    // at the end.
    run.Click("NextVehicle");
    run.Click("BuyVehicle");
    run.Click("BuyYes");  // 900 - 500
    run.Click("SelectVehicle");
    run.Click("ModeTimeTrial");  // open from career level 10
    ASSERT_TRUE(run.Active("EnvironmentPanel"));
    run.Click("EnvNIGHT");
    run.Click("EnvironmentNext");
    run.Run(1.3);
    ASSERT_EQ(run.ActiveScene(), "LevelSelection");
    EXPECT_TRUE(run.Active("TimePanel"));
    run.Click("1");
    run.Run(4.3);
    ASSERT_EQ(run.ActiveScene(), "GamePlay");
    const GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.CurrentPlayer, 1);
    EXPECT_EQ(gm.currentGameMode, GameMode::TIME_TRIAL);
    EXPECT_EQ(gm.currentSelectedEnvironment, EnvironmentEnum::NIGHT);
    EXPECT_EQ(gm.CurrentLevel, 1);
    // Fresh data loaded from disk shows that the purchase was saved and not just held in memory.
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 400);
    ASSERT_EQ(SaveData::Instance->players.size(), 6u);
    EXPECT_FALSE(SaveData::Instance->players[1].Locked);
    EXPECT_EQ(menus_test::GameplayProbe::starts, 1);
    EXPECT_FALSE(SoundsContinuer::Instance);  // menu music ends with the menus
}
