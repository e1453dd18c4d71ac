// The main menu's way into the extra modes, pressed through the real main menu: the panel,
// SavedGameNew.json's first creation, the sub-modes' level grids from its counters, and the
// level start that sets ModeNo and CurrentLevel.
#include <gtest/gtest.h>

#include <fstream>

#include "content/gen2/extra_modes_panel.h"
#include "engine/ui/button.h"
#include "game/core/ProgressFile.h"
#include "game/gen2/ExtraModesMenu.h"
#include "game/gen2/SubModes.h"
#include "gen2/gen2_fixture.h"

using gen2_test::GameRun;

namespace {

// A button that can't be found counts as locked, so a false result alone doesn't prove the level
// is on the grid; ShownLevels checks that.
bool Unlocked(GameRun& run, int level) {
    auto* go = run.Find("ExtraLevel" + std::to_string(level));
    return go && go->GetComponent<eng::Button>()->interactable;
}

// Counts upwards from ExtraLevel1 and stops at the first missing number, so a grid holding 1, 2
// and 4 would count as 2.
int ShownLevels(GameRun& run) {
    int n = 0;
    while (run.Find("ExtraLevel" + std::to_string(n + 1))) ++n;
    return n;
}

}  // namespace

TEST(ExtraModes, FirstEntryCreatesTheSecondSaveAndOnlyLevelOneStarts) {
    GameRun run;
    run.OpenMainMenu();
    // The data folder is fresh and OpenMainMenu saves only first-generation progress, so the file
    // must not appear before the button is clicked.
    const auto file = KZT_SaveLoadnew::GetSavePath();
    ASSERT_FALSE(std::filesystem::exists(file));
    run.Click("ExtraModesButton");
    ASSERT_TRUE(run.Find("ExtraModesPanel"));
    ASSERT_TRUE(std::filesystem::exists(file));
    // Fresh values and a digest that matches them.
    progress_file::Json json;
    ASSERT_EQ(progress_file::Read(file, json), progress_file::ReadStatus::Loaded);
    EXPECT_EQ(json["ModeNo"], 1);
    EXPECT_EQ(json["EasyLevel"], 1);
    EXPECT_EQ(json["Coins"], 0);
    // Compare the digest before a sub-mode is picked: the next click changes ModeNo in memory,
    // while json keeps the values read from disk.
    EXPECT_EQ(json["hashOfSaveDatanew"],
              KZT_SaveLoadnew::HashGenerator(KZT_SaveLoadnew::SaveObjectJSON()));
    EXPECT_EQ(std::string(json["hashOfSaveDatanew"]).size(), 64u);

    run.Click("ExtraRamps");
    EXPECT_EQ(SaveDatanew::Instance->ModeNo, 2);
    EXPECT_EQ(ShownLevels(run), sub_modes::kSkyvaultLevels);
    EXPECT_TRUE(Unlocked(run, 1));
    EXPECT_FALSE(Unlocked(run, 2));
    // A locked level does nothing; the first one opens the gameplay scene.
    run.Click("ExtraLevel2");
    // Two seconds is the same wait the unlocked level gets below, so still being in MainMenu means
    // the click was ignored, not that the scene was slow to open.
    run.Run(2);
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
    run.Click("ExtraLevel1");
    run.Run(2);
    EXPECT_EQ(run.ActiveScene(), ExtraModesMenu::kGameplayScene);
    EXPECT_EQ(GameManagernew::Instance().CurrentLevel, 1);
    // The sub-mode picked is what the file keeps.
    ASSERT_EQ(progress_file::Read(file, json), progress_file::ReadStatus::Loaded);
    EXPECT_EQ(json["ModeNo"], 2);
}

TEST(ExtraModes, EachSubModesGridShowsItsLevelsUnlockedByItsCounter) {
    GameRun run;
    SaveDatanew saved;
    // The three counters differ, so a grid that reads another sub-mode's counter fails. Career and
    // random car both expect 4, from EasyLevel.
    saved.EasyLevel = 4;
    saved.TimeLevel = 2;
    saved.MultiplayerLevel = 3;
    // Must come before the panel is opened: it writes the record, then drops the instance, so the
    // click has to load these values from the file.
    run.SecondGenProgress(saved);
    run.OpenMainMenu();
    run.Click("ExtraModesButton");
    struct Case {
        const char* entry;
        int modeNo, levels, unlocked;
    } cases[] = {{"ExtraCareer", 1, 10, 4},
                 {"ExtraRamps", 2, 6, 2},
                 {"ExtraRandomCar", 3, 10, 4},
                 {"ExtraMultiplayer", 5, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        run.Click(c.entry);
        EXPECT_EQ(SaveDatanew::Instance->ModeNo, c.modeNo);
        EXPECT_EQ(ShownLevels(run), c.levels);
        // With EasyLevel 4, levels 1 to 4 must be open and 5 to 10 locked; multiplayer's 3 of 3
        // leaves none locked.
        for (int n = 1; n <= c.levels; ++n) EXPECT_EQ(Unlocked(run, n), n <= c.unlocked) << n;
        run.Click("ExtraLevelsBack");
        EXPECT_TRUE(run.Find("ExtraModesList"));
    }
    // The random-car career starts its unlocked level 4 with the vehicle to be drawn.
    run.Click("ExtraRandomCar");
    run.Click("ExtraLevel4");
    run.Run(2);
    EXPECT_EQ(run.ActiveScene(), ExtraModesMenu::kGameplayScene);
    EXPECT_EQ(GameManagernew::Instance().CurrentLevel, 4);
    EXPECT_TRUE(GameManagernew::Instance().onFreeMode);
}

TEST(ExtraModes, EndlessStartsAtOnceAndModesWithTheirOwnSceneOpenItOrSayTheyAreComing) {
    {
        // The inner scope destroys this run, shutting its engine down and clearing shared state,
        // before the endless run below builds its own.
        GameRun run;
        run.OpenMainMenu();
        run.Click("ExtraModesButton");
        for (const auto& e : extra_modes::ExtraModeEntries()) {
            if (e.scene.empty()) continue;
            SCOPED_TRACE(e.name);
            run.Click(e.name);
            run.Run(2);
            // A negative index means the scene is not in the build list; the menu then stays open
            // and the loop can try the next entry.
            if (run.engine->scenes().BuildIndexOf(e.scene) >= 0) {
                EXPECT_EQ(run.ActiveScene(), e.scene);
                break;  // left the menu
            }
            EXPECT_EQ(run.ActiveScene(), "MainMenu");
            auto* note = run.Find("ExtraComingText");
            ASSERT_TRUE(note);
            EXPECT_EQ(note->GetComponent<eng::Text>()->text, e.caption + " is coming soon");
        }
    }
    GameRun run;
    run.OpenMainMenu();
    run.Click("ExtraModesButton");
    // Unlike the sub-modes with grids, this one click both picks mode 4 and starts level 1.
    run.Click("ExtraEndless");
    run.Run(2);
    EXPECT_EQ(run.ActiveScene(), ExtraModesMenu::kGameplayScene);
    EXPECT_EQ(SaveDatanew::Instance->ModeNo, 4);
    EXPECT_EQ(GameManagernew::Instance().CurrentLevel, 1);
}
