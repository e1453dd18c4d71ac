// The selection scene: vehicle panel, mode panel with its gates, environment panel.

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/EnvironmentSelection.h"
#include "game/menus/KZT_PlayerSelection.h"
#include "game/menus/ModeSelection.h"
#include "menu_fixture.h"

using menus_test::MenuRun;

namespace {

// Two frames pass before the lookup: Open steps one after the immediate load, and this adds
// another. Saved progress, settings and switches are set before this call, since the tests expect
// the opened scene to reflect them already. The result is null if the scene holds no such
// component, and callers use it unchecked.
KZT_PlayerSelection* OpenSelection(MenuRun& run) {
    run.Open("PlayerSelection");
    run.Frame();
    return run.FindComponent<KZT_PlayerSelection>();
}

// Reads the cover's own active flag rather than its state in the hierarchy, so it also works while
// the panel holding the button is still closed. A missing button or a button without a "Lock"
// child gives false too, the same answer as an open lock.
bool CoverShown(MenuRun& run, const std::string& button) {
    auto* go = run.Find(button);
    auto* cover = go ? go->FindChild("Lock") : nullptr;
    return cover && cover->activeSelf();
}

std::string TextOf(MenuRun& run, const std::string& name) {
    auto* go = run.Find(name);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
}

// Needs a vehicle on display that may be selected. ASSERT_TRUE returns from this helper alone, so
// after a failure here the calling test still runs on to its next statement.
void ToModePanel(MenuRun& run) {
    run.Click("SelectVehicle");
    ASSERT_TRUE(run.Active("ModePanel"));
}

}  // namespace

// The cases sit on the gates and just below two of them: 4 keeps free mode shut and 5 opens it, 14
// keeps GT stunts shut and 15 opens it. Reaching the number is enough.
TEST(ModePanel, CareerGatesAtFiveTenFifteen) {
    const struct {
        int level;
        bool free, timeTrial, gt;
    } cases[] = {{1, false, false, false}, {4, false, false, false}, {5, true, false, false},
                 {10, true, true, false},  {14, true, true, false},  {15, true, true, true}};
    for (const auto& c : cases) {
        // A new run for each case, because its constructor clears the run-wide state and the scene
        // then builds its locks from that case's level alone.
        MenuRun run;
        run.Progress(c.level);
        auto* ps = OpenSelection(run);
        const auto& btns = ps->Selection_UI.ModeSelectionBtns;
        const bool open[] = {c.free, c.timeTrial, c.gt};
        const char* names[] = {"ModeFree", "ModeTimeTrial", "ModeGtStunts"};
        for (int i = 0; i < 3; ++i) {
            // Button 0 has no gate in this table, so the index is shifted by one: i = 0 checks
            // button 1, free mode. The button's state and its cover are checked separately, as one
            // could change without the other.
            EXPECT_EQ(btns[static_cast<size_t>(i + 1)]->interactable, open[i])
                << names[i] << " at " << c.level;
            EXPECT_EQ(CoverShown(run, names[i]), !open[i]) << names[i] << " at " << c.level;
        }
    }
}

// The markers are integers in the engine settings and are compared with 1 exactly. A test for "not
// zero" would wrongly open the modes for 2 and -1, and "at least one" would do so for 2.
TEST(ModePanel, MarkersUnlockOnlyAtExactlyOne) {
    const struct {
        const char* key;
        int value;
        const char* button;
        bool unlocked;
    } cases[] = {{"Monstermod", 1, "ModeMonster", true},
                 {"Monstermod", 2, "ModeMonster", false},
                 {"Monstermod", 0, "ModeMonster", false},
                 {"SuperHeroNew", 1, "ModeSuperHeroTime", true},
                 {"SuperHeroNew", 2, "ModeSuperHeroTime", false},
                 {"ZigZagMode", 1, "ModeZigzag", true},
                 {"ZigZagMode", -1, "ModeZigzag", false}};
    for (const auto& c : cases) {
        MenuRun run;
        // Written before the scene opens, so that the covers are already decided by this value
        // when they are checked.
        run.engine->settings().SetInt(c.key, c.value);
        run.Progress();
        OpenSelection(run);
        EXPECT_EQ(CoverShown(run, c.button), !c.unlocked) << c.key << " = " << c.value;
    }
}

// The new layout needs both the config and the switch. The third case has the switch on but no
// config, and must fall back to the old order.
TEST(ModePanel, RemoteSwitchPicksTheButtonLayout) {
    const struct {
        bool configExists, switchOn, newLayout;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        MenuRun run;
        if (c.switchOn) run.switchesOn = {"NewModesOrder"};
        // Copied into a local and captured by value, because the function stays stored in the
        // shared services after this loop pass has ended.
        const bool exists = c.configExists;
        // Has to come after MenuRun is built, since its constructor wires ConfigExists to answer
        // true and would overwrite this.
        MenuServices::Get().ConfigExists = [exists] { return exists; };
        run.Progress();
        auto* ps = OpenSelection(run);
        // Equal sizes let one index walk both lists, and the check for a non-empty list keeps the
        // loop below from passing without comparing anything.
        ASSERT_EQ(ps->NewModesOrder.size(), ps->OldModesOrder.size());
        ASSERT_FALSE(ps->NewModesOrder.empty());
        for (size_t i = 0; i < ps->NewModesOrder.size(); ++i) {
            EXPECT_EQ(ps->NewModesOrder[i]->activeSelf(), c.newLayout) << i;
            EXPECT_EQ(ps->OldModesOrder[i]->activeSelf(), !c.newLayout) << i;
        }
    }
}

TEST(ModePanel, LockCoversShowTheirMessage) {
    const struct {
        const char* button;
        const char* message;
    } cases[] = {{"ModeFree", "Clear 5 Levels of Career Mode To Unlock This Mode"},
                 {"ModeTimeTrial", "Clear 10 Levels of Career Mode To Unlock This Mode"},
                 {"ModeGtStunts", "Clear 15 Levels of Career Mode To Unlock This Mode"},
                 {"ModeMonster", "Clear Super Hero Mode To Unlock This Mode"},
                 {"ModeSuperHeroTime", "Clear 3 Levels of Super Hero Mode To Unlock This Mode"},
                 {"ModeZigzag", "Clear 1 Level of Super Hero Mode To Unlock This Mode"}};
    MenuRun run;
    // Level 1 is below all three career gates, and no marker is set, so all six buttons in the
    // table start with their covers on.
    run.Progress(1);
    OpenSelection(run);
    ToModePanel(run);
    for (const auto& c : cases) {
        run.Click(c.button);  // the press lands on the cover on top
        ASSERT_TRUE(run.Active("ModesLockedMessagePanel")) << c.button;
        EXPECT_EQ(TextOf(run, "ModesLockedMessageTxt"), c.message);
        // MOUNTAIN_CLIMB is the mode in place before any choice, so this shows that pressing a
        // locked mode does not select it.
        EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MOUNTAIN_CLIMB) << c.button;
        // Closed again in every pass; otherwise the panel left open by one case would satisfy the
        // next case's check that it opened.
        run.Click("ModesLockedOk");
        EXPECT_FALSE(run.Active("ModesLockedMessagePanel"));
    }
    // A number without a message shows the panel with the text it had.
    run.FindComponent<KZT_PlayerSelection>()->ModesLockedAction(9);
    // The last pass of the loop left the zigzag message in place, so that is the text still
    // expected here.
    EXPECT_EQ(TextOf(run, "ModesLockedMessageTxt"), cases[5].message);
}

// Free mode goes straight to the level grid. The other three stop at the environment panel first,
// and the "Envbool" advert goes with that panel.
TEST(ModePanel, StandardModesGoThroughTheEnvironmentPanelExceptFree) {
    const struct {
        const char* button;
        GameMode mode;
        bool environmentPanel;
    } cases[] = {{"ModeCareer", GameMode::CAREER, true},
                 {"ModeFree", GameMode::FREE, false},
                 {"ModeTimeTrial", GameMode::TIME_TRIAL, true},
                 {"ModeGtStunts", GameMode::GT_STUNTS, true}};
    for (const auto& c : cases) {
        MenuRun run;
        run.switchesOn = {"Envbool"};
        // Level 20 clears the gates at 5, 10 and 15, so each button in the table can be pressed.
        run.Progress(20);
        OpenSelection(run);
        ToModePanel(run);
        run.Click(c.button);
        EXPECT_EQ(GameManager::Instance().currentGameMode, c.mode);
        bool sawEnvironment = false;
        // Waits for the scene to change instead of assuming a fixed delay. The limit is 300
        // passes, five seconds at one frame each; a pass that presses EnvironmentNext takes three
        // frames, because Click steps two itself. If the limit runs out, the scene check at the
        // end fails.
        for (int f = 0; f < 60 * 5 && run.ActiveScene() == "PlayerSelection"; ++f) {
            // Collected during the wait, because the panel is gone once the next scene has loaded.
            sawEnvironment |= run.Active("EnvironmentPanel");
            if (run.Active("EnvironmentPanel")) run.Click("EnvironmentNext");
            run.Frame();
        }
        EXPECT_EQ(sawEnvironment, c.environmentPanel) << c.button;
        const bool envAdvert =
            std::count(run.log.interstitials.begin(), run.log.interstitials.end(), "Envbool") > 0;
        EXPECT_EQ(envAdvert, c.environmentPanel) << c.button;
        EXPECT_EQ(run.ActiveScene(), "LevelSelection") << c.button;
    }
}

// These modes skip both the environment panel and the level grid. A null markerKey means that the
// mode is open without a marker, even at the default level 1.
TEST(ModePanel, SpecialModesOpenTheirOwnScenes) {
    const struct {
        const char* button;
        GameMode mode;
        const char* scene;
        const char* markerKey;
    } cases[] = {{"ModeSuperHero", GameMode::Superherostunt, "GT_Level", nullptr},
                 {"ModeSuperHeroTime", GameMode::SuperHeroTime, "GT_Level", "SuperHeroNew"},
                 {"ModeZigzag", GameMode::Zigzag, "Zigzag", "ZigZagMode"},
                 {"ModeOpenWorld", GameMode::Vandor_Mode, "Vandor_Mode", nullptr}};
    for (const auto& c : cases) {
        MenuRun run;
        if (c.markerKey) run.engine->settings().SetInt(c.markerKey, 1);
        run.Progress();
        OpenSelection(run);
        ToModePanel(run);
        run.Click(c.button);
        EXPECT_EQ(GameManager::Instance().currentGameMode, c.mode);
        // Click has stepped two frames by now, so the overlay must already be up while the old
        // scene is still waiting to be left.
        EXPECT_TRUE(run.Active("LoadingScreen"));
        // Gives the delayed load time to finish; the scene must have changed within these 1.3
        // seconds.
        run.Run(1.3);
        EXPECT_EQ(run.ActiveScene(), c.scene) << c.button;
    }
}

TEST(ModePanel, EnteringItRemembersTheVehicleAndMayShowAnAdvert) {
    const struct {
        bool advertSwitch;
        double overlaySeconds;  // real time the loading overlay stays up
    } cases[] = {{false, 0}, {true, 3}};
    for (const auto& c : cases) {
        MenuRun run;
        if (c.advertSwitch) run.switchesOn = {"ModeSelection"};
        run.Progress();
        auto* ps = OpenSelection(run);
        // Vehicle 1 starts locked and would offer the buy button. The lock is lifted before
        // NextVehicle, so that the display refreshed by that press offers SelectVehicle instead.
        ps->Players[1].Locked = false;
        run.Click("NextVehicle");
        run.Click("SelectVehicle");
        EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
        EXPECT_TRUE(run.Active("ModePanel"));
        EXPECT_FALSE(run.Active("VehiclePanel"));
        // With the switch off the mode panel opens with no overlay and no advert request; with it
        // on there is exactly one request, and the overlay covers the panel.
        EXPECT_EQ(run.Active("LoadingScreen"), c.advertSwitch);
        EXPECT_EQ(
            std::count(run.log.interstitials.begin(), run.log.interstitials.end(), "ModeSelection"),
            c.advertSwitch ? 1 : 0);
        if (c.advertSwitch) {
            run.engine->clock().SetTimeScale(0);  // an advert pausing the game does not stretch it
            // Runs just past the three seconds, so the overlay must be gone at 3.1 even though
            // scaled time has stood still.
            run.Run(c.overlaySeconds + 0.1);
            EXPECT_FALSE(run.Active("LoadingScreen"));
        }
    }
}

// Covers both mismatches: a longer saved list is read by position and kept whole, while a shorter
// one is dropped in favour of the scene's own states.
TEST(VehiclePanel, SavedListLongerOrShorterThanTheScenes) {
    const std::vector<bool> longSave = {false, false, true, false, true, true, false, false};
    MenuRun run;
    SaveData& save = run.Progress();
    // The names match no vehicle of the scene, so the locks can only have been matched by
    // position.
    for (size_t i = 0; i < longSave.size(); ++i)
        save.players.push_back({"Saved " + std::to_string(i), longSave[i]});
    auto* ps = OpenSelection(run);
    ASSERT_EQ(ps->Players.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ps->Players[i].Locked, longSave[i]) << i;  // by position
    EXPECT_EQ(SaveData::Instance->players.size(), 8u);       // loaded, not rewritten

    // Building a second run clears the state shared by both, and Progress then replaces
    // SaveData::Instance. The reference held in save is dead from here on, and the first run
    // should not be used further.
    MenuRun shorter;
    SaveData& s2 = shorter.Progress();
    // Both flags are the reverse of the scene's own. Although the names match, the checks below
    // expect the scene's values, which shows that a list of two entries for six vehicles is not
    // applied even in part.
    s2.players = {{"Street Comet", true}, {"Red Arrow", false}};
    auto* ps2 = OpenSelection(shorter);
    ASSERT_EQ(SaveData::Instance->players.size(), 6u);  // replaced by the scene's states
    EXPECT_FALSE(ps2->Players[0].Locked);
    EXPECT_TRUE(ps2->Players[1].Locked);
    EXPECT_EQ(SaveData::Instance->players[1].Name, "Red Arrow");
    EXPECT_TRUE(SaveData::Instance->players[1].Locked);
}

// The price is 500. With 499 the purchase is refused and nothing is taken, 500 is just enough and
// leaves 0, and 750 leaves 250.
TEST(VehiclePanel, BuyingWithCoinsAtTheEdgeOfThePrice) {
    const struct {
        int coins;
        bool bought;
    } cases[] = {{499, false}, {500, true}, {0, false}, {750, true}};
    for (const auto& c : cases) {
        MenuRun run;
        run.Progress(1, c.coins);
        auto* ps = OpenSelection(run);
        run.Click("NextVehicle");  // "Red Arrow", 500 coins
        ASSERT_EQ(ps->current, 1);
        ASSERT_TRUE(run.Active("BuyVehicle"));
        EXPECT_FALSE(run.Active("SelectVehicle"));
        EXPECT_EQ(
            ps->Selection_UI.buyBtn->gameObject().GetComponentInChildren<eng::Text>(true)->text,
            "500");
        run.Click("BuyVehicle");
        ASSERT_TRUE(run.Active("BuyDialog"));
        run.Click("BuyYes");
        EXPECT_EQ(SaveData::Instance->Coins, c.bought ? c.coins - 500 : c.coins) << c.coins;
        EXPECT_EQ(ps->Players[1].Locked, !c.bought) << c.coins;
        // A refusal puts the message up with the dialog still open and the vehicle controls
        // hidden; a purchase closes the dialog and brings the controls back.
        EXPECT_EQ(run.Active("NotEnoughCoins"), !c.bought) << c.coins;
        EXPECT_EQ(run.Active("VehicleControls"), c.bought) << c.coins;
        EXPECT_EQ(run.Active("BuyDialog"), !c.bought) << c.coins;
        // The data in memory is thrown away and read back from disk, so the next two checks prove
        // that the result was saved and not just changed in memory.
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
        EXPECT_EQ(SaveData::Instance->Coins, c.bought ? c.coins - 500 : c.coins);
        EXPECT_EQ(SaveData::Instance->players.at(1).Locked, !c.bought);
        if (c.bought) {
            EXPECT_TRUE(run.Active("SelectVehicle"));
            EXPECT_FALSE(run.Active("BuyVehicle"));
        } else {
            run.Click("NotEnoughOk");
            EXPECT_TRUE(run.Active("VehicleControls"));
        }
    }
}

// The lock opens at level 10: 9 is still locked and 10 is not. The 100000 coins rule out a lack of
// money as the reason for a missing buy button.
TEST(VehiclePanel, LevelLockedVehicleFollowsCareerProgress) {
    const struct {
        int level;
        bool locked;
    } cases[] = {{9, true}, {10, false}, {1, true}, {25, false}};
    for (const auto& c : cases) {
        MenuRun run;
        run.Progress(c.level, 100000);
        auto* ps = OpenSelection(run);
        // The display starts at vehicle 0, so four presses bring up index 4, the vehicle checked
        // below.
        for (int i = 0; i < 4; ++i) run.Click("NextVehicle");
        ASSERT_EQ(ps->Players[4].Name, "Mountain Beast");
        EXPECT_EQ(ps->Players[4].Locked, c.locked) << c.level;
        EXPECT_FALSE(run.Active("BuyVehicle")) << "never sold";
        EXPECT_EQ(run.Active("SelectVehicle"), !c.locked);
        EXPECT_EQ(run.Active("LockedIndicator"), c.locked);
        EXPECT_EQ(TextOf(run, "VehicleInfo"), c.locked ? ps->Players[4].Info : "");
        // Called directly, since the buy button is hidden here. Even then no coins may be taken,
        // whether the vehicle is locked or already open.
        ps->BuyCurrentPlayerWithCashPrice(run.Find("NotEnoughCoins"));
        EXPECT_EQ(SaveData::Instance->Coins, 100000);
    }
}

TEST(VehiclePanel, PreviousAndNextShownOnlyWhereTheyLead) {
    MenuRun run;
    run.Progress();
    auto* ps = OpenSelection(run);
    const size_t last = ps->Players.size() - 1;
    EXPECT_FALSE(run.Active("PrevVehicle"));
    EXPECT_TRUE(run.Active("NextVehicle"));
    for (size_t i = 1; i <= last; ++i) {
        run.Click("NextVehicle");
        EXPECT_TRUE(run.Active("PrevVehicle")) << i;
        EXPECT_EQ(run.Active("NextVehicle"), i != last) << i;
        // Exactly one vehicle model may be switched on at a time, so each step has to hide the
        // previous one as well as show the new one.
        for (size_t k = 0; k < ps->Players.size(); ++k)
            EXPECT_EQ(ps->Players[k].PlayerObject->activeSelf(), k == i);
        EXPECT_EQ(TextOf(run, "VehicleName"), ps->Players[i].Name);
    }
    // Keys pressed past the end keep the last vehicle on display.
    ps->Next();
    // Next stops at the end of the list instead of wrapping round to the first vehicle or running
    // past the last.
    EXPECT_EQ(ps->current, static_cast<int>(last));
    auto* bar = run.Find("SPEEDBar")->GetComponent<eng::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount, ps->Players[last].Speed / 360.0f);

    // A list of one vehicle hides both.
    ps->Players.resize(1);
    // The index still points at the old last vehicle, which no longer exists in the shortened
    // list, so it is put back before the refresh reads it.
    ps->current = 0;
    // The list and index were changed by hand, without a button press, so the refresh has to be
    // asked for.
    ps->UpdateUI();
    EXPECT_FALSE(run.Active("PrevVehicle"));
    EXPECT_FALSE(run.Active("NextVehicle"));
}

TEST(EnvironmentPanel, LocksByModeAndProgress) {
    // Scene thresholds: CITY career 3 / GT 2 / climb 3; DESERT 6 / 4 / 6; NIGHT 10 / 6 / 10.
    const struct {
        const char* modeButton;
        // Career and time trial cases are judged by level, GT stunts cases by gtLevel. Level also
        // has to pass the mode's own gate, which is why the GT rows use 15 or more: at level 20
        // with gtLevel 1, CITY is still locked because GT needs 2.
        int level, gtLevel;
        const char* env;
        bool locked;
        const char* hint;
    } cases[] = {
        {"ModeCareer", 2, 1, "EnvCITY", true, "Unlocks after Level 3"},
        {"ModeCareer", 3, 1, "EnvCITY", false, ""},
        {"ModeCareer", 5, 1, "EnvDESERT", true, "Unlocks after Level 6"},
        {"ModeGtStunts", 20, 1, "EnvCITY", true, "Unlocks after Level 2"},
        {"ModeGtStunts", 15, 4, "EnvDESERT", false, ""},
        {"ModeGtStunts", 25, 5, "EnvNIGHT", true, "Unlocks after Level 6"},
        {"ModeTimeTrial", 10, 1, "EnvNIGHT", false, ""},
        {"ModeCareer", 1, 1, "EnvSUNNY", false, ""},
    };
    for (const auto& c : cases) {
        MenuRun run;
        SaveData& save = run.Progress(c.level);
        // Changed in memory after Progress has written the file, which is enough because the scene
        // works from SaveData::Instance.
        save.GtStuntsModeLevel = c.gtLevel;
        OpenSelection(run);
        ToModePanel(run);
        run.Click(c.modeButton);
        ASSERT_TRUE(run.Active("EnvironmentPanel")) << c.modeButton;
        auto* btn = run.Find(c.env)->GetComponent<eng::Button>();
        EXPECT_EQ(btn->interactable, !c.locked) << c.env << " " << c.modeButton << " " << c.level;
        EXPECT_EQ(CoverShown(run, c.env), c.locked);
        EXPECT_EQ(run.Find(c.env)->FindChild("TextInfo")->GetComponent<eng::Text>()->text, c.hint);
        // The lock states reach the save file by environment name.
        ASSERT_EQ(SaveData::Instance->environments.size(), 5u);
        // Saved names match the button names once "Env" is put in front, except that the save
        // spells the desert "DESSERT" while its button is "EnvDESERT". Without the second
        // condition the desert cases would compare nothing here.
        for (const auto& e : SaveData::Instance->environments)
            if ("Env" + e.name == c.env ||
                (e.name == "DESSERT" && std::string(c.env) == "EnvDESERT")) {
                EXPECT_EQ(e.locked, c.locked) << e.name;
            }
    }
}

TEST(EnvironmentPanel, PickingHighlightsAndStoresTheEnvironment) {
    MenuRun run;
    // Level 20 is past the career thresholds of both environments used here, 10 for NIGHT and 6
    // for DESERT.
    run.Progress(20);
    OpenSelection(run);
    ToModePanel(run);
    run.Click("ModeCareer");
    run.Click("EnvNIGHT");
    EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::NIGHT);
    // A second pick must replace the first, in the stored choice as well as in the highlight, so
    // that just the new frame is lit.
    run.Click("EnvDESERT");
    EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::DESSERT);
    EXPECT_TRUE(run.Active("EnvFrameDESERT"));
    EXPECT_FALSE(run.Active("EnvFrameNIGHT"));
}

TEST(SelectionByPad, ControllerAloneReachesTheLevelGrid) {
    MenuRun run;
    run.Progress(20);
    OpenSelection(run);
    // Press and release each get a frame of their own, so the input system sees the button go down
    // before it comes up.
    auto press = [&](eng::PadButton b) {
        run.input->QueuePad(b, true);
        run.Frame();
        run.input->QueuePad(b, false);
        run.Frame();
    };
    // Without a selected object a pad has nothing to act on, and the next line would read through
    // a null pointer.
    ASSERT_NE(run.input->ui().selected(), nullptr);
    EXPECT_EQ(run.input->ui().selected()->name, "SelectVehicle");
    press(eng::PadButton::A);
    ASSERT_TRUE(run.Active("ModePanel"));
    EXPECT_EQ(run.input->ui().selected()->name, "ModeCareer");
    press(eng::PadButton::DPadRight);
    EXPECT_EQ(run.input->ui().selected()->name, "ModeFree");
    press(eng::PadButton::A);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::FREE);
    // Free mode has no environment panel to confirm, so waiting is enough to reach the level grid.
    run.Run(1.5);
    EXPECT_EQ(run.ActiveScene(), "LevelSelection");
    EXPECT_EQ(run.input->ui().selected()->name, "1");
    EXPECT_TRUE(run.input->ui().selected()->activeInHierarchy());
}

namespace {

// A scene with one ModeSelection entry of two mechanisms: career level 10 or three videos.
struct ModeFixture {
    // Declared first and so destroyed last: the references below are released while the engine
    // that owns their objects still exists.
    MenuRun run;
    ModeSelection* modes = nullptr;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::GameObject> video;

    // The scene is registered at the spare index past the game's list and opened at once, so the
    // builder has filled modes, button and video before the constructor returns. Progress comes
    // first, so save data exists when the component wakes.
    ModeFixture(GameMode mode = GameMode::CAREER) {
        run.Progress(1);
        run.engine->scenes().SetBuildEntry(
            run.testScene, "Modes", [this, mode](eng::SceneBuild& b) {
                auto& w = b.world();
                modes = w.Create("Modes")->AddComponent<ModeSelection>();
                auto* btnGo = w.Create("ModeButton");
                button = btnGo->AddComponent<eng::Button>();
                w.Create("Lock", &btnGo->transform());
                w.Create("Description", &btnGo->transform())->AddComponent<eng::Text>();
                auto* v = w.Create("Video");
                w.Create("Label", &v->transform())->AddComponent<eng::Text>();
                video = v;
                GameModeEntry e;
                e.mode = mode;
                e.modeBtn = button;
                e.rewardedVideoButton = v;
                e.isLocked = true;
                // The tests reach these by position: index 0 is the level condition with its
                // threshold of 10, and index 1 is the video condition, whose value is the number
                // of videos still to watch. Meeting either one unlocks the entry.
                e.unlockMechanisms = {
                    {ModeUnlockType::LevelPassed, LevelPassedType::MultiplayerModeLevels, 10},
                    {ModeUnlockType::RewardedVideo, LevelPassedType::CareerModeLevels, 3}};
                modes->_gameModes.push_back(e);
            });
        run.Open(run.testScene);
    }
    std::string Description() {
        return button->gameObject().FindChild("Description")->GetComponent<eng::Text>()->text;
    }
    std::string VideoText() { return video->GetComponentInChildren<eng::Text>(true)->text; }
};

}  // namespace

// Each reward lowers the stored count, 3 to 2 to 1 to 0, and the lock opens on the one that
// reaches 0.
TEST(ModeSelectionTest, UnlocksAfterThreeVideos) {
    ModeFixture f;
    f.modes->CheckGameModesLockStatus();
    EXPECT_FALSE(f.button->interactable);
    EXPECT_EQ(f.Description(), "Unlocks after\n level 10 of\nCareer Mode");
    EXPECT_EQ(f.VideoText(), "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK");
    const int remaining[] = {2, 1, 0};
    for (int left : remaining) {
        f.modes->ConsumeRewardedVideoForMode(0);
        EXPECT_EQ(f.modes->_gameModes[0].unlockMechanisms[1].value, left);
        EXPECT_EQ(f.modes->_gameModes[0].isLocked, left > 0) << left;
        // The state is saved after each video, and it updates the one entry for the mode instead
        // of adding another, so the size stays 1.
        ASSERT_EQ(SaveData::Instance->gameModes.size(), 1u);
        EXPECT_EQ(SaveData::Instance->gameModes[0].modeName, "CAREER");
        EXPECT_EQ(SaveData::Instance->gameModes[0].rewardedVideosToWatch, left);
        EXPECT_EQ(SaveData::Instance->gameModes[0].isLocked, left > 0);
    }
    // No separate refresh is called after the last video, so consuming it must have updated the
    // button, cover, text and video button itself.
    EXPECT_TRUE(f.button->interactable);
    EXPECT_FALSE(f.button->gameObject().FindChild("Lock")->activeSelf());
    EXPECT_EQ(f.Description(), "");
    EXPECT_FALSE(f.video->activeSelf());
    f.modes->ConsumeRewardedVideoForMode(0);  // unlocked: nothing changes
    // The count stays at 0 and does not drop to -1 on an extra reward.
    EXPECT_EQ(f.modes->_gameModes[0].unlockMechanisms[1].value, 0);
    EXPECT_FALSE(f.modes->_gameModes[0].isLocked);
}

TEST(ModeSelectionTest, UnlocksByCareerLevelWhicheverComesFirst) {
    ModeFixture f;
    // One video brings the count from 3 to 2, which leaves the entry locked and lets the level
    // condition decide.
    f.modes->ConsumeRewardedVideoForMode(0);
    EXPECT_TRUE(f.modes->_gameModes[0].isLocked);
    SaveData::Instance->Level = 9;
    f.modes->CheckGameModesLockStatus();
    EXPECT_TRUE(f.modes->_gameModes[0].isLocked);
    SaveData::Instance->Level = 10;
    f.modes->CheckGameModesLockStatus();
    EXPECT_FALSE(f.modes->_gameModes[0].isLocked);
    // Unlocking by level leaves the video count alone: the two unwatched videos stay in the save.
    EXPECT_EQ(SaveData::Instance->gameModes[0].rewardedVideosToWatch, 2);
    SaveData::Instance->Level = 1;  // nothing locks an entry again
    f.modes->CheckGameModesLockStatus();
    EXPECT_FALSE(f.modes->_gameModes[0].isLocked);
}

TEST(ModeSelectionTest, LoadsSavedStateAndNamesModes) {
    ModeFixture f(GameMode::GT_STUNTS);
    // The save holds two modes and the scene one. The GT_STUNTS record supplies the video count of
    // 1, and the CAREER record must not add an entry to the scene's list.
    SaveData::Instance->gameModes = {{"GT_STUNTS", true, 1}, {"CAREER", false, 0}};
    f.modes->LocalLoadGameModesData();
    EXPECT_EQ(f.modes->_gameModes.size(), 1u);
    EXPECT_EQ(f.modes->_gameModes[0].unlockMechanisms[1].value, 1);
    // Loading replaces the remaining videos but not the level threshold, which stays as the scene
    // set it.
    EXPECT_EQ(f.modes->_gameModes[0].unlockMechanisms[0].value, 10);
    f.modes->UpdateUi();
    // The last line of the text is the display name of the entry's own mode. GT_STUNTS has none,
    // so the text ends at the line break.
    EXPECT_EQ(f.Description(), "Unlocks after\n level 10 of\n");
    const struct {
        GameMode mode;
        const char* name;
    } names[] = {{GameMode::FREE, "Free Mode"},
                 {GameMode::CAREER, "Career Mode"},
                 {GameMode::TIME_TRIAL, "Time Trial Mode"},
                 {GameMode::MULTIPLAYER, "Multiplayer Mode"},
                 {GameMode::GT_STUNTS, ""},
                 {GameMode::Zigzag, ""}};
    // Modes without a display name give an empty string, not their enum name.
    for (const auto& n : names) EXPECT_EQ(ModeSelection::GetDisplayableModeName(n.mode), n.name);
}
