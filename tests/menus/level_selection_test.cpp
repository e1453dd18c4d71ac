// Level grids: playable and locked buttons from progress, sorting by number, tiles, loading.

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/CP_Handler.h"
#include "game/core/KZT_SaveLoad.h"
#include "menu_fixture.h"

using menus_test::MenuRun;

namespace {

// A snapshot of a grid in button order, where open[i] and labels[i] describe the same button. The
// values are copied, so a grid that is set up again has to be read again.
struct GridState {
    std::vector<bool> open;
    std::vector<std::string> labels;
};

// Expects a text somewhere below each button. The argument true extends the search to inactive
// children, so a hidden label is found too.
GridState Read(const std::vector<eng::Ref<eng::Button>>& list) {
    GridState s;
    for (const auto& b : list) {
        s.open.push_back(b->interactable);
        s.labels.push_back(b->gameObject().GetComponentInChildren<eng::Text>(true)->text);
    }
    return s;
}

// The mode has to be set before the scene opens, because the grids are set up at start for the
// mode that GameManager holds then. The returned component belongs to the scene and is gone once
// the next one opens.
KZT_LevelSelection* OpenLevels(MenuRun& run, GameMode mode) {
    GameManager::Instance().currentGameMode = mode;
    run.Open("LevelSelection");
    return run.FindComponent<KZT_LevelSelection>();
}

// A scene with one career grid of buttons named as given; "tile" makes a tile.
KZT_LevelSelection* OpenCustomGrid(MenuRun& run, std::vector<std::string> names) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    // The names are captured by value, so the stored build function keeps its own copy.
    run.engine->scenes().SetBuildEntry(run.testScene, "Grid", [names](eng::SceneBuild& b) {
        auto& w = b.world();
        auto* sel = w.Create("Levels")->AddComponent<KZT_LevelSelection>();
        auto* grid = w.Create("Grid");
        for (const auto& n : names) {
            // A tile is given the name "Promo" so that a test can find it. What sets it apart from
            // a level button is the CP_Handler added below, since it has a Button like the others.
            auto* go = w.Create(n == "tile" ? "Promo" : n, &grid->transform());
            go->AddComponent<eng::Button>();
            if (n == "tile") go->AddComponent<CP_Handler>();
            w.Create("Lock", &go->transform());
            w.Create("Label", &go->transform())->AddComponent<eng::Text>();
        }
        sel->Levelsobjects = grid;
    });
    run.Open(run.testScene);
    return run.FindComponent<KZT_LevelSelection>();
}

}  // namespace

// With progress at level 3, indices 0 to 2 are open and labelled "1" to "3", while index 3 and the
// rest show "Locked" and their lock icon. The panels of the other modes must stay hidden.
TEST(LevelGrid, CareerOpensSavedLevelsOnly) {
    MenuRun run;
    run.Progress(3);
    auto* sel = OpenLevels(run, GameMode::CAREER);
    EXPECT_TRUE(run.Active("CareerPanel"));
    for (const char* p : {"GtPanel", "FreePanel", "TimePanel", "MonsterPanel"})
        EXPECT_FALSE(run.Active(p)) << p;
    const GridState s = Read(sel->LevelButtons);
    ASSERT_EQ(s.open.size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(s.open[i], i < 3) << i;
        EXPECT_EQ(s.labels[i], i < 3 ? std::to_string(i + 1) : "Locked") << i;
        // In the shipped grid the lock icon is the first child of its button, so a change to the
        // order of the children would break this lookup.
        const eng::GameObject* lockIcon =
            sel->LevelButtons[i]->gameObject().transform().children().front();
        EXPECT_EQ(lockIcon->activeSelf(), i >= 3) << i;
    }
}

// In each row the counters of the other modes hold different values from the one that should
// decide, so a grid reading the wrong counter opens the wrong number of buttons. GT with counter
// 12 opens 10, and time trial with counter 40 opens 15, even with career progress at 1.
TEST(LevelGrid, ModesUseTheirOwnCounterAndCap) {
    const struct {
        GameMode mode;
        int career, gt, freeLvl, timeLvl;
        const char* panel;
        size_t buttons, open;
        const char* openLabelOfFirst;
    } cases[] = {
        {GameMode::GT_STUNTS, 20, 12, 1, 1, "GtPanel", 10, 10, "Level 1"},
        {GameMode::GT_STUNTS, 20, 4, 1, 1, "GtPanel", 10, 4, "Level 1"},
        {GameMode::FREE, 20, 1, 5, 1, "FreePanel", 12, 5, "1"},
        {GameMode::TIME_TRIAL, 20, 1, 1, 3, "TimePanel", 15, 3, "1"},
        {GameMode::Monster_Truck, 20, 1, 1, 3, "MonsterPanel", 15, 3, "1"},  // time-trial counter
        {GameMode::TIME_TRIAL, 1, 1, 1, 40, "TimePanel", 15, 15, "1"},
    };
    for (const auto& c : cases) {
        // A new run for each row keeps progress and scene state from leaking into the next case.
        MenuRun run;
        SaveData& save = run.Progress(c.career);
        save.GtStuntsModeLevel = c.gt, save.freelvl = c.freeLvl, save.timelvl = c.timeLvl;
        // The monster truck row expects 3 open buttons, the time-trial value. If this counter were
        // used there, 9 would be open.
        save.monsterlvl = 9;  // never read by the grids
        auto* sel = OpenLevels(run, c.mode);
        EXPECT_TRUE(run.Active(c.panel)) << c.panel;
        const std::vector<eng::Ref<eng::Button>>* list =
            c.mode == GameMode::GT_STUNTS    ? &sel->gtLevelButtonslist
            : c.mode == GameMode::FREE       ? &sel->freemodbtn
            : c.mode == GameMode::TIME_TRIAL ? &sel->timeodbtn
                                             : &sel->monsterbtn;
        const GridState s = Read(*list);
        // Also protects the access to the first label below from an empty grid.
        ASSERT_EQ(s.open.size(), c.buttons) << c.panel;
        EXPECT_EQ(static_cast<size_t>(std::count(s.open.begin(), s.open.end(), true)), c.open)
            << c.panel;
        EXPECT_EQ(s.labels[0], c.openLabelOfFirst) << c.panel;
    }
}

// The shipped GT grid has just ten buttons, so it cannot tell a cap of ten from running out of
// buttons. With fourteen buttons and progress at 12, the eleventh and twelfth are reached by
// progress and must still be locked.
TEST(LevelGrid, GtCapHoldsWithMoreButtonsThanPlayable) {
    MenuRun run;
    SaveData& save = run.Progress(1);
    save.GtStuntsModeLevel = 12;
    GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
    run.engine->scenes().SetBuildEntry(run.testScene, "Gt", [](eng::SceneBuild& b) {
        auto& w = b.world();
        auto* sel = w.Create("Levels")->AddComponent<KZT_LevelSelection>();
        auto* grid = w.Create("Grid");
        for (int n = 1; n <= 14; ++n) {
            auto* go = w.Create(std::to_string(n), &grid->transform());
            go->AddComponent<eng::Button>();
            w.Create("Lock", &go->transform());
            w.Create("Label", &go->transform())->AddComponent<eng::Text>();
        }
        sel->gtStuntLevelsObjects = grid;
    });
    run.Open(run.testScene);
    auto* sel = run.FindComponent<KZT_LevelSelection>();
    const GridState s = Read(sel->gtLevelButtonslist);
    ASSERT_EQ(s.open.size(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(s.open[i], i < 10) << i;
        EXPECT_EQ(s.labels[i], i < 10 ? "Level " + std::to_string(i + 1) : "Locked") << i;
    }
}

TEST(LevelGrid, NotLockedOpensEverythingUpToTheCap) {
    MenuRun run;
    run.Progress(1);
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    run.engine->scenes().SetBuildEntry(run.testScene, "Open", [](eng::SceneBuild& b) {
        auto& w = b.world();
        auto* sel = w.Create("Levels")->AddComponent<KZT_LevelSelection>();
        // Switches off the check against progress, which stands at level 1 here. PlayableLevels
        // still limits the grid, so four of the six buttons open.
        sel->Locked = false;
        sel->PlayableLevels = 4;
        auto* grid = w.Create("Grid");
        for (int n = 1; n <= 6; ++n) {
            auto* go = w.Create(std::to_string(n), &grid->transform());
            go->AddComponent<eng::Button>();
            w.Create("Lock", &go->transform());
            w.Create("Label", &go->transform())->AddComponent<eng::Text>();
        }
        sel->Levelsobjects = grid;
    });
    run.Open(run.testScene);
    const GridState s = Read(run.FindComponent<KZT_LevelSelection>()->LevelButtons);
    const std::vector<bool> open = {true, true, true, true, false, false};
    const std::vector<std::string> labels = {"Level 1", "Level 2", "Level 3",
                                             "Level 4", "Locked",  "Locked"};
    EXPECT_EQ(s.open, open);
    EXPECT_EQ(s.labels, labels);
}

// A button's level is its rank among the numbered buttons sorted by value, not the number in its
// name. "10", "2", "1" sort to 1, 2, 10, so "10" starts level 3; sorting as text would put it
// second. In "1", "2", "tile", "4" the tile is left out and "4" is the third level.
TEST(LevelGrid, ButtonsAreNumberedByValueAndTilesTakeNoNumber) {
    const struct {
        std::vector<std::string> names;
        std::string pressed;
        int level;
    } cases[] = {{{"10", "2", "1"}, "10", 3},       {{"10", "2", "1"}, "2", 2},
                 {{"10", "2", "1"}, "1", 1},        {{"1", "2", "tile", "4"}, "4", 3},
                 {{"tile", "3", "1", "2"}, "3", 3}, {{"1", "2", "4"}, "4", 3}};
    for (const auto& c : cases) {
        MenuRun run;
        // Progress at 25 keeps locks out of the way, so only the numbering decides the result.
        run.Progress(25);
        auto* sel = OpenCustomGrid(run, c.names);
        const size_t levels = c.names.size() - static_cast<size_t>(std::count(
                                                   c.names.begin(), c.names.end(), "tile"));
        ASSERT_EQ(sel->LevelButtons.size(), levels);
        if (auto* tile = run.Find("Promo")) {
            EXPECT_EQ(tile->GetComponent<eng::Button>()->onClick.size(),
                      0u);  // never wired as a level
        }
        // Calls the button's handler directly, with no pointer position or focus involved, because
        // these buttons were created without any layout.
        run.Find(c.pressed)->GetComponent<eng::Button>()->OnClick();
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level) << "button " << c.pressed;
    }
}

// The two waits bracket the scene change: it must not have happened after 3.8 seconds and must
// have happened after 4.3. The level is fixed by the first press, so the later press on "4" leaves
// it at 3.
TEST(LevelGrid, PickingALevelLoadsGameplayAfterTheLoadingSequence) {
    MenuRun run;
    run.Progress(5);
    OpenLevels(run, GameMode::CAREER);
    run.Click("3");
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    EXPECT_TRUE(run.Active("LoadingScreen"));
    run.Click("4");  // a second press while loading starts nothing new
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    run.Run(3.8);
    EXPECT_EQ(run.ActiveScene(), "LevelSelection");
    run.Run(0.5);
    EXPECT_EQ(run.ActiveScene(), "GamePlay");
}

// A level of 0 means that nothing has been picked. With progress at 2 the press on "7" must leave
// it so and must not start the loading screen either.
TEST(LevelGrid, LockedButtonCannotBePressed) {
    MenuRun run;
    run.Progress(2);
    OpenLevels(run, GameMode::CAREER);
    run.Click("7");
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 0);
    EXPECT_FALSE(run.Active("LoadingScreen"));
}

// The flag is written to the settings at the click, before the scene changes, so it can be checked
// without waiting.
TEST(LevelGrid, BackReturnsToSelectionAndMarksTheGarage) {
    MenuRun run;
    run.Progress(5, 77);
    OpenLevels(run, GameMode::CAREER);
    EXPECT_EQ(run.Find("CoinText")->GetComponent<eng::Text>()->text, "77");
    run.Click("BackButton");
    EXPECT_EQ(run.engine->settings().GetInt("SHOW_GARAGE"), 1);
    run.Run(1.2);
    EXPECT_EQ(run.ActiveScene(), "PlayerSelection");
}

TEST(LevelGrid, ALevelWhoseFileDoesNotLoadStaysLockedWithItsReason) {
    MenuRun run;
    run.Progress(3).GtStuntsModeLevel = 3;
    KZT_SaveLoad::SaveProgress();
    // Both modes go through the same steps, so the lock by file is checked for two separate button
    // lists. The trace adds the mode's number to a failure message.
    for (GameMode mode : {GameMode::CAREER, GameMode::GT_STUNTS}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto* sel = OpenLevels(run, mode);
        // Refers to the component's own list, so after LevelsInit the same name shows the new
        // state. Only the snapshot from Read has to be taken again.
        auto& list = mode == GameMode::GT_STUNTS ? sel->gtLevelButtonslist : sel->LevelButtons;
        // Every shipped file loads: nothing is locked for it.
        ASSERT_TRUE(sel->LevelProblemText);
        EXPECT_EQ(sel->LevelProblemText->text, "");
        EXPECT_TRUE(Read(list).open[1]);

        // Replaces the check for level files with one that reports a reason for level 2 in any
        // mode and none for the others.
        sel->LevelProblem = [](GameMode, int n) {
            return n == 2 ? std::string("levels/career/02.json: not valid JSON at line 1, column 1")
                          : std::string();
        };
        // The grid was already set up with the original check when the scene opened, so the
        // replacement only takes effect once this is called again.
        sel->LevelsInit();
        const GridState s = Read(list);
        EXPECT_TRUE(s.open[0]);
        EXPECT_FALSE(s.open[1]);  // unlocked by progress, locked by its file
        EXPECT_EQ(s.labels[1], "Locked");
        EXPECT_TRUE(s.open[2]);
        EXPECT_EQ(sel->LevelProblemText->text,
                  "Level 2 is locked: levels/career/02.json: not valid JSON at line 1, column 1");
    }
}
