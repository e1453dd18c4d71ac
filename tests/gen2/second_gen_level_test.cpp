// The second-generation level controller and its level scene manager, played in the real
// "GamePlaynew" scene with its level scenes: the start of each kind of level, the clock, the
// win and what it pays and unlocks, the race, and the faults mended (a level number out of
// range, a short start cut-scene, a second completion).
#include <gtest/gtest.h>

#include "content/mode_starts.h"
#include "engine/anim/timeline.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/ui/image.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/LevelManager1.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"
#include "gen2/gen2_fixture.h"

using gen2_test::GameRun;

namespace {

// Opens a sub-mode's level straight in "GamePlaynew", as --mode does.
void StartLevel(GameRun& run, const char* mode, int level, int vehicle = 0) {
    const content::ModeStart* row = content::FindModeStart(mode);
    ASSERT_NE(row, nullptr);
    content::StartMode(*run.engine, *row, level, vehicle);
}

bool Active(GameRun& run, const char* name) {
    return run.Find(name) != nullptr;
}

// Steps until `done` holds or `seconds` of real time have passed; the time it took.
template <class F>
double RunUntil(GameRun& run, F done, double seconds) {
    const double start = run.engine->clock().realtimeSinceStartup();
    while (!done()) {
        if (run.engine->clock().realtimeSinceStartup() - start > seconds) return -1;
        run.Frame();
    }
    return run.engine->clock().realtimeSinceStartup() - start;
}

eng::VehicleController* Car() {
    auto c = KZT_GameControllernew::Instance;
    return c && c->PlayerMain ? c->PlayerMain->GetComponent<eng::VehicleController>() : nullptr;
}

}  // namespace

// Level 1 shows the tutorial (which starts the countdown); levels 2 and 3 their cut-scenes,
// the vehicle placed 3 s into level 2's 10 s timeline and 17 s into level 3's; level 4 the
// countdown at once. The level scene loaded by name beside the gameplay scene.
TEST(SecondGenLevels, EachLevelStartsTheWayItsNumberSays) {
    struct Case {
        int level;
        double placedAfter;  // seconds from the cut-scene's start to the vehicle; < 0: none
    } cases[] = {{1, -1}, {2, 3}, {3, 17}, {4, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameRun run;
        StartLevel(run, "SecondCareer", c.level);
        ASSERT_GE(RunUntil(
                      run,
                      [] {
                          return KZT_GameControllernew::Instance &&
                                 KZT_GameControllernew::Instance->isLevelStarted;
                      },
                      10),
                  0);
        EXPECT_TRUE(
            run.engine->scenes().GetSceneByName(sub_modes::LevelSceneName(1, c.level)).isLoaded);
        if (c.placedAfter < 0) {
            EXPECT_TRUE(Car() && Car()->gameObject().activeSelf());
            EXPECT_EQ(Active(run, "Tutorial"), c.level == 1);
            run.Frame();
            if (c.level == 1) {
                EXPECT_TRUE(Active(run, "TutorialMsg1"));
            }
            // The countdown runs either way and hands the car its controls at "GO!".
            EXPECT_GE(RunUntil(
                          run, [] { return Car() && Car()->canControl; }, 5),
                      2.9);
            continue;
        }
        EXPECT_FALSE(Car());
        const double placed = RunUntil(
            run, [] { return Car() != nullptr; }, 30);
        EXPECT_NEAR(placed, c.placedAfter + 0.1, 0.1);
        EXPECT_FALSE(Car()->canControl);
        EXPECT_GT(RunUntil(
                      run, [] { return Car()->canControl; }, 30),
                  0);
    }
}

// A start cut-scene shorter than 7 s places the vehicle at once instead of waiting a
// negative time; a level number outside the sub-mode's list plays its nearest level.
TEST(SecondGenLevels, AShortCutSceneAndALevelOutOfRangeAreMended) {
    {
        GameRun run;
        StartLevel(run, "SecondCareer", 2);
        ASSERT_GE(RunUntil(
                      run, [&] { return run.engine->world().FindWithTag("Timeline1"); }, 5),
                  0);
        run.engine->world().FindWithTag("Timeline1")->GetComponent<eng::Timeline>()->duration = 5;
        ASSERT_GE(RunUntil(
                      run, [] { return KZT_GameControllernew::Instance->isLevelStarted; }, 10),
                  0);
        EXPECT_LE(RunUntil(
                      run, [] { return Car() != nullptr; }, 5),
                  0.2);
    }
    for (int asked : {0, 99}) {
        SCOPED_TRACE(asked);
        GameRun run;
        run.OpenMainMenu();
        second_gen::EnsureInitialized();
        SaveDatanew::Instance->ModeNo = sub_modes::kRamps;
        GameManagernew::Instance().CurrentLevel = asked;
        content::StartInScene(*run.engine, "GamePlaynew");
        run.Run(1);
        const int expected = asked < 1 ? 1 : sub_modes::kSkyvaultLevels;
        EXPECT_EQ(KZT_GameControllernew::Instance->currentLevel, expected);
        EXPECT_TRUE(run.engine->scenes()
                        .GetSceneByName(sub_modes::LevelSceneName(sub_modes::kRamps, expected))
                        .isLoaded);
    }
}

// A timed level (the ramps) shows its full time until "GO!", counts down from there and is
// lost with "Time is up!" when it runs out; an untimed one hides the clock.
TEST(SecondGenLevels, ATimedLevelsClockRunsFromGoAndLosesAtZero) {
    {
        GameRun run;
        StartLevel(run, "SecondRamps", 2);
        run.Frame();
        auto c = KZT_GameControllernew::Instance;
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->isTimerEnabled);
        Level_Data* level = c->CurrentLevelData();
        ASSERT_NE(level, nullptr);
        const float limit = static_cast<float>(level->Minutes * 60 + level->Seconds);
        ASSERT_GE(RunUntil(
                      run, [] { return Car() && Car()->canControl; }, 30),
                  0);
        EXPECT_NEAR(c->LevelTime, limit, 1.01f);
        run.Run(5);
        EXPECT_NEAR(c->LevelTime, limit - 5, 1.01f);
        EXPECT_TRUE(Active(run, "Timer"));
        ASSERT_GE(RunUntil(
                      run, [&] { return Active(run, "LevelFailed"); }, limit + 10),
                  0);
        EXPECT_EQ(GameManagernew::Instance().GameStatus, "Loose");
        EXPECT_EQ(run.Find("GameOverText")->GetComponent<eng::Text>()->text, "Time is up!");
    }
    // One engine at a time.
    GameRun untimed;
    StartLevel(untimed, "SecondCareer", 4);
    untimed.Run(1);
    EXPECT_FALSE(KZT_GameControllernew::Instance->isTimerEnabled);
    EXPECT_FALSE(Active(untimed, "Timer"));
}

// The finish completes the level: its band's coins go into SavedGameNew.json (and survive a
// reload), the next level is unlocked, the level panel shows what was paid; a completion
// after the end pays nothing more. The last level ends on the final panel, where "Next"
// would do nothing.
TEST(SecondGenLevels, AWinPaysItsBandUnlocksTheNextLevelAndShowsItsPanelOnce) {
    {
        GameRun run;
        StartLevel(run, "SecondCareer", 4);
        ASSERT_GE(RunUntil(
                      run, [] { return Car() && Car()->canControl; }, 30),
                  0);
        const int before = SaveDatanew::Instance->Coins;
        LevelManager1::instance->OnCOmplete();
        ASSERT_GE(RunUntil(
                      run, [&] { return Active(run, "careerLevelComplete"); }, 10),
                  0);
        auto c = KZT_GameControllernew::Instance;
        const int band = c->CurrentLevelData()->RewardLevels[0].RewardInfo[0].RewardAmount;
        EXPECT_EQ(c->paidCoins(), band);
        EXPECT_EQ(SaveDatanew::Instance->Coins, before + band);
        EXPECT_EQ(SaveDatanew::Instance->EasyLevel, 5);
        EXPECT_EQ(run.Find("RewardText")->GetComponent<eng::Text>()->text,
                  "+" + std::to_string(band));
        GameManagernew::Instance().TaskComplete();
        run.Run(3);
        EXPECT_EQ(SaveDatanew::Instance->Coins, before + band);
        // What the file holds is what was won.
        KZT_SaveLoadnew::LoadProgress();
        EXPECT_EQ(SaveDatanew::Instance->Coins, before + band);
        EXPECT_EQ(SaveDatanew::Instance->EasyLevel, 5);
        // Next: the following level in the same scene.
        run.Click("Next");
        run.Run(1);
        EXPECT_EQ(GameManagernew::Instance().CurrentLevel, 5);
        EXPECT_EQ(KZT_GameControllernew::Instance->currentLevel, 5);
    }
    GameRun last;
    StartLevel(last, "SecondMultiplayer", sub_modes::kMultiplayerLevels);
    ASSERT_GE(RunUntil(
                  last, [] { return Car() && Car()->canControl; }, 30),
              0);
    LevelManager1::instance->OnCOmplete();
    ASSERT_GE(RunUntil(
                  last, [&] { return Active(last, "FinalComplete"); }, 10),
              0);
    EXPECT_FALSE(Active(last, "careerLevelComplete"));
    KZT_GameControllernew::Instance->NextLevel();
    last.Run(1);
    EXPECT_EQ(GameManagernew::Instance().CurrentLevel, sub_modes::kMultiplayerLevels);
    EXPECT_EQ(SaveDatanew::Instance->MultiplayerLevel, sub_modes::kMultiplayerLevels);
}

// The race: the rival sets off at "GO!" and, with the player standing at the start, reaches
// the finish first: the level is lost with "Your rival won the race!".
TEST(SecondGenLevels, TheRivalStartsAtGoAndWinsARaceThePlayerDoesNotDrive) {
    GameRun run;
    StartLevel(run, "SecondMultiplayer", 1);
    run.Run(1);
    eng::GameObject* rival = run.Find("Opponent");
    ASSERT_TRUE(rival);
    const eng::Vector3 start = rival->transform().position();
    ASSERT_GE(RunUntil(
                  run, [] { return Car() && Car()->canControl; }, 30),
              0);
    EXPECT_TRUE(rival->GetComponent<eng::AIDriver>()->enabled());
    EXPECT_EQ(LevelManager1::instance->opponent.get(), rival->GetComponent<eng::AIDriver>());
    EXPECT_TRUE(Active(run, "OpponentPanel"));
    run.Run(5);
    EXPECT_GT(eng::Vector3::Distance(rival->transform().position(), start), 20);
    ASSERT_GE(RunUntil(
                  run, [&] { return Active(run, "LevelFailed"); }, 120),
              0);
    EXPECT_EQ(run.Find("GameOverText")->GetComponent<eng::Text>()->text,
              "Your rival won the race!");
}

// From the level back to the menus: the main menu opens on the sub-mode's level grid.
TEST(SecondGenLevels, TheMenuButtonLeadsBackToTheSubModesLevelGrid) {
    GameRun run;
    run.OpenMainMenu();
    run.Click("ExtraModesButton");
    run.Click("ExtraRamps");
    run.Click("ExtraLevel1");
    ASSERT_GE(RunUntil(
                  run, [&] { return run.ActiveScene() == "GamePlaynew"; }, 5),
              0);
    ASSERT_GE(RunUntil(
                  run, [] { return Car() && Car()->canControl; }, 30),
              0);
    run.Click("Pause");
    EXPECT_TRUE(Active(run, "PauseMenu"));
    EXPECT_EQ(run.engine->clock().timeScale(), 0);
    run.Click("Menu");
    ASSERT_GE(RunUntil(
                  run, [&] { return run.ActiveScene() == "MainMenu"; }, 5),
              0);
    run.Run(0.5);
    EXPECT_TRUE(Active(run, "ExtraLevelsPanel"));
    EXPECT_EQ(run.Find("ExtraLevelsTitle")->GetComponent<eng::Text>()->text, "RAMPS");
    EXPECT_EQ(run.engine->clock().timeScale(), 1);
}

// LoadScene(index) opens the played sub-mode's level index + 1 beside the level in play, by
// that level scene's name (not a build index counted from the stunt levels); an index outside
// the sub-mode's list loads nothing; UnLoadScene(index) takes it away again.
TEST(SecondGenLevels, LoadSceneOpensTheSubModesOwnLevelSceneBesideTheLevel) {
    struct Case {
        const char* mode;
        int index;
        const char* scene;  // nullptr: nothing more is loaded
    } cases[] = {{"SecondCareer", 1, "Carrer 02"},
                 {"SecondRamps", 5, "Skyvault 06"},
                 {"SecondMultiplayer", 2, "Multiplayer03"},
                 {"SecondRamps", 6, nullptr},
                 {"SecondCareer", -1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.index));
        GameRun run;
        // A level without a start cut-scene; the race's first.
        StartLevel(run, c.mode, std::string(c.mode) == "SecondMultiplayer" ? 1 : 4);
        ASSERT_GE(RunUntil(
                      run, [] { return Car() && Car()->canControl; }, 30),
                  0);
        auto& scenes = run.engine->scenes();
        const int before = scenes.sceneCount();
        KZT_GameControllernew::Instance->LoadScene(c.index);
        run.Run(1);
        if (!c.scene) {
            EXPECT_EQ(scenes.sceneCount(), before);
            continue;
        }
        const int build = scenes.BuildIndexOf(c.scene);
        ASSERT_GE(build, 0);
        EXPECT_TRUE(scenes.IsLoaded(build));
        EXPECT_EQ(scenes.sceneCount(), before + 1);
        EXPECT_EQ(scenes.GetActiveScene().name, "GamePlaynew");
        KZT_GameControllernew::Instance->UnLoadScene(c.index);
        run.Run(1);
        EXPECT_FALSE(scenes.IsLoaded(build));
        EXPECT_EQ(scenes.sceneCount(), before);
    }
}
