// Scene-level pieces: the environment switcher, the opening cut-scene's endings, the
// monster-truck delivery target, the deep-fall watcher, and the gameplay pieces every level
// geometry scene carries.

#include <gtest/gtest.h>

#include <set>

#include "content/game_setup.h"
#include "content/gameplay/gameplay_scenes.h"
#include "content/levels/level_file.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/menus/SkyboxSwitcher.h"
#include "game/stunt/CameraAngleChanger.h"
#include "game/stunt/CheckPoint.h"
#include "game/stunt/DeepFallWatcher.h"
#include "game/stunt/LevelFailTrigger.h"
#include "game/stunt/NitroTriggerer.h"
#include "game/stunt/Pickup.h"
#include "game/stunt/StartCutSceneTriggerHandler.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

// Checks stunt scene components by building a small "GamePlay" scene in code, running frames and
// reading what came out. The fixture tests hand Load a builder that fills the world and passes out
// pointers, then let a frame or a short run start the components. Triggers are called by hand,
// since the recording physics moves and collides nothing, and results are read from the objects,
// the render settings and the recorded bodies and adverts. The last test stands apart: it boots
// its own engine and loads the real career geometry scenes, which the fixture would replace with
// empty ones.
struct ScenePiecesTest : StuntTest, ::testing::Test {};

// Builds a switcher with one box for each environment value 1 to 5, told apart by the number in
// the names. The suns start visible and the props hidden, so a switch has to hide four suns and
// show one set of props before the checks hold. The world owns the component; the pointer is good
// only while that scene is loaded.
SkyboxSwitcher* FiveSkies(eng::World& w) {
    auto* s = w.Create("Sky")->AddComponent<SkyboxSwitcher>();
    for (int v = 1; v <= 5; ++v) {
        GameplaySkybox box;
        box.environment = static_cast<EnvironmentEnum>(v);
        box.Sky.name = "Sky" + std::to_string(v);
        box.Light = Obj(w, "Sun" + std::to_string(v));
        box.Light->AddComponent<eng::Light>();
        // Box 5 alone goes without fog, so the setting has to come from the picked box. The test
        // below counts on MOUNTAINS having the value 5.
        box.enableFog = v != 5;
        box.objectsToEnable = {Obj(w, "Props" + std::to_string(v), false)};
        s->skyboxs.push_back(box);
    }
    return s;
}

TEST_F(ScenePiecesTest, SkyFollowsThePickedEnvironment) {
    const EnvironmentEnum picks[] = {EnvironmentEnum::SUNNY, EnvironmentEnum::NIGHT,
                                     EnvironmentEnum::MOUNTAINS, EnvironmentEnum::CITY};
    for (auto env : picks) {
        SCOPED_TRACE(int(env));
        // Mode and environment go in before Load, so they are in place when the switcher starts.
        GameManager::Instance().currentGameMode = GameMode::CAREER;
        GameManager::Instance().currentSelectedEnvironment = env;
        SkyboxSwitcher* s = nullptr;
        Load([&](eng::SceneBuild& b) { s = FiveSkies(b.world()); });
        Frame();
        auto& settings = eng::RenderSettings::Current();
        EXPECT_EQ(settings.skybox.name, "Sky" + std::to_string(int(env)));
        EXPECT_EQ(settings.fog, env != EnvironmentEnum::MOUNTAINS);
        // All the boxes are checked, not just the picked one: with value 5 picked, sun 5 and props
        // 5 are on and the other four pairs are off.
        for (auto& box : s->skyboxs) {
            EXPECT_EQ(box.Light->activeSelf(), box.environment == env);
            EXPECT_EQ(box.objectsToEnable[0]->activeSelf(), box.environment == env);
        }
        // The boxes were pushed from value 1 up, so environment v sits at index v - 1: value 5 is
        // skyboxs[4].
        EXPECT_EQ(settings.sun.get(),
                  s->skyboxs[size_t(int(env) - 1)].Light->GetComponent<eng::Light>());
    }
}

TEST_F(ScenePiecesTest, FreeModePicksOneOfTheSkiesAtRandom) {
    GameManager::Instance().currentGameMode = GameMode::FREE;
    SkyboxSwitcher* s = nullptr;
    Load([&](eng::SceneBuild& b) { s = FiveSkies(b.world()); });
    Frame();
    std::set<std::string> seen;
    // With five equally likely skies, the chance that a given one never comes in 200 draws is 0.8
    // to the power 200, about 4e-20. The sets must match exactly, so a name outside the five fails
    // as well.
    for (int i = 0; i < 200; ++i) {
        s->RandomSwitch();
        seen.insert(eng::RenderSettings::Current().skybox.name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Sky1", "Sky2", "Sky3", "Sky4", "Sky5"}));
}

TEST_F(ScenePiecesTest, CutSceneEndsInTheSplashScreen) {
    struct Case {
        const char* tag;
        double logoAt, loadingAt;  // seconds after the touch
    };
    // A crash shows the logo at once and the loading panel 3 s later; the finish runs the same gap
    // from 3 s to 6 s.
    for (const auto& k : {Case{"Crash", 0, 3}, Case{"Finish", 3, 6}}) {
        SCOPED_TRACE(k.tag);
        // A nearly empty scene takes the splash screen's place, so the cut-scene's last step can
        // load it without the real one's contents.
        content::ReplaceBuildEntry(engine->scenes(), "SplashScreen",
                                   [](eng::SceneBuild& b) { b.world().Create("Splash"); });
        StartCutSceneTriggerHandler* h = nullptr;
        eng::GameObject* wall = nullptr;
        Load([&](eng::SceneBuild& b) {
            auto& w = b.world();
            auto* car = w.Create("CutSceneCar");
            // Without a recorded body the physics setters would do nothing, and the checks on the
            // car would see only default values.
            physics.Add(*car);
            h = car->AddComponent<StartCutSceneTriggerHandler>();
            h->Logo = Obj(w, "Logo", false);
            h->HUD = Obj(w, "HUD");
            h->LoadingPanel = Obj(w, "LoadingPanel", false);
            wall = Obj(w, "Wall");
            wall->tag = k.tag;
        });
        Frame();
        h->Touched(*wall);
        h->Touched(*wall);  // once only
        auto& body = physics.bodies[&h->gameObject()];
        EXPECT_FALSE(body.canControl);
        EXPECT_FALSE(h->HUD->activeSelf());
        // Only the crash freezes the car and hides the object it hit; touching the finish leaves
        // both as they were.
        EXPECT_EQ(body.frozen, std::string(k.tag) == "Crash");
        EXPECT_EQ(wall->activeSelf(), std::string(k.tag) != "Crash");
        RunFor(k.logoAt + 0.1);
        EXPECT_TRUE(h->Logo->activeSelf());
        // Stops 0.1 s short of the panel's time: 0.1 + 2.8 = 2.9 s for Crash, 3.1 + 2.8 = 5.9 s
        // for Finish.
        RunFor(k.loadingAt - k.logoAt - 0.2);
        EXPECT_FALSE(h->LoadingPanel->activeSelf());
        // Held in a Ref of its own because the scene change takes the handler with it, after which
        // h->LoadingPanel can't be read. The Ref turns false once its object is gone, which ends
        // the loop and fails the assertion after it.
        eng::Ref<eng::GameObject> loading = h->LoadingPanel;
        // Due 0.2 s from here: stop at the frame it shows, before the scene changes.
        for (int i = 0; i < 16 && loading && !loading->activeSelf(); ++i) Frame();
        ASSERT_TRUE(loading);
        EXPECT_TRUE(loading->activeSelf());
        RunFor(0.5);
        EXPECT_EQ(engine->scenes().GetActiveScene().name, "SplashScreen");
    }
}

// Follows one delivery by the clock: the touch brakes the truck at once, by 1.1 s the advert has
// been shown with the truck still the player, and by 2.2 s the driver on foot has taken over and
// the truck is hidden.
TEST_F(ScenePiecesTest, DeliveredTruckPutsTheDriverBackOnFoot) {
    GameManager::Instance().currentGameMode = GameMode::Monster_Truck;
    GameManager::Instance().CurrentLevel = 1;
    KZT_GameController* c = nullptr;
    Load([&](eng::SceneBuild& b) {
        auto& w = b.world();
        c = MakeController(*this, w, 6, {.objectives = 3});
        c->HumanplayerTemplate = {"Walker", [](eng::GameObject& g) { g.tag = "Player"; }};
        // The three lists are filled in step, so one index reaches the entries of the same truck
        // in each.
        for (int i = 0; i < 3; ++i) {
            auto* truck = Obj(w, "Truck" + std::to_string(i));
            truck->tag = "Player";
            physics.Add(*truck);
            c->MonsterTruck.push_back(truck);
            c->DummyTruck.push_back(Obj(w, "Parked" + std::to_string(i)));
            c->Triggerpos.push_back(Obj(w, "Board" + std::to_string(i), false));
        }
    });
    RunFor(0.5);
    auto* target = world().Create("Delivery")->AddComponent<Target>();
    // A target answers only the truck whose turn number equals its pointer, here the first.
    target->pointer = 0;
    Frame();
    c->Activetruck();
    // Kept apart from c->player, which moves on to the driver during the delivery.
    auto* truck = c->player.get();
    target->TriggerEntered(*truck);
    EXPECT_EQ(physics.bodies[truck].brake, 1);
    EXPECT_EQ(physics.bodies[truck].drag, 1);
    EXPECT_EQ(GameManager::Instance().Objectives, 3);  // a delivery is not the finish
    RunFor(1.1);
    EXPECT_EQ(ads.interstitials, std::vector<std::string>{"Gameplay"});
    EXPECT_EQ(c->player.get(), truck);
    RunFor(1.1);
    EXPECT_EQ(c->player.get(), c->Humanplayer.get());
    EXPECT_FALSE(truck->activeSelf());
    // The next truck drives past the used target on its way to its own.
    c->currTruck = 1;
    c->Activetruck();
    target->TriggerEntered(*c->player);
    RunFor(2.2);
    EXPECT_EQ(c->player.get(), c->MonsterTruck[1].get());
    EXPECT_EQ(physics.bodies[c->MonsterTruck[1].get()].brake, 0);
}

// Target p counts only truck p, and only in its turn: 0 to 2 are deliveries, while 3 is the finish
// and takes the single objective of the default recipe.
TEST_F(ScenePiecesTest, MonsterTruckTargetsTakeTheTrucksInTurnThenTheFinish) {
    GameManager::Instance().currentGameMode = GameMode::Monster_Truck;
    GameManager::Instance().CurrentLevel = 1;
    KZT_GameController* c = nullptr;
    Load([&](eng::SceneBuild& b) {
        auto& w = b.world();
        c = MakeController(*this, w, 6);
        c->HumanplayerTemplate = {"Walker", [](eng::GameObject& g) { g.tag = "Player"; }};
        for (int i = 0; i < 4; ++i) {
            auto* truck = Obj(w, "Truck" + std::to_string(i));
            truck->tag = "Player";
            physics.Add(*truck);
            c->MonsterTruck.push_back(truck);
            c->DummyTruck.push_back(Obj(w, "Parked" + std::to_string(i)));
            c->Triggerpos.push_back(Obj(w, "Board" + std::to_string(i), false));
        }
    });
    RunFor(0.5);
    std::vector<Target*> targets;
    for (int p = 0; p < 4; ++p) {
        targets.push_back(world().Create("Target " + std::to_string(p))->AddComponent<Target>());
        targets.back()->pointer = p;
    }
    Frame();
    auto& gm = GameManager::Instance();
    // The driver on foot walks through every target.
    for (auto* t : targets) t->TriggerEntered(*c->Humanplayer);
    // As long as a whole delivery takes, so one started by the walk would have ended and would
    // show in the checks.
    RunFor(2.2);
    EXPECT_EQ(c->TrucksDelivered(), 0);
    EXPECT_EQ(c->player.get(), c->Humanplayer.get());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        c->currTruck = i;
        c->Activetruck();
        eng::GameObject* truck = c->player.get();
        ASSERT_EQ(truck, c->MonsterTruck[size_t(i)].get());
        // Passing the targets out of turn, and the finish before the deliveries, counts for
        // nothing: the truck drives on.
        for (int p = 3; p >= 0; --p)
            if (p != i) targets[size_t(p)]->TriggerEntered(*truck);
        // For truck 1 this comes after targets 3, 2 and 0: the count stays at 1, no brake is on
        // and the objective is still open.
        EXPECT_EQ(c->TrucksDelivered(), i);
        EXPECT_EQ(physics.bodies[truck].brake, 0);
        EXPECT_EQ(gm.Objectives, 1);
        targets[size_t(i)]->TriggerEntered(*truck);
        // The last truck's target is the finish, checked after the loop, and there is no
        // targets[4] for the step that follows.
        if (i == 3) break;
        EXPECT_EQ(c->TrucksDelivered(), i + 1);
        // Still rolling into the next target while it is being delivered: no second delivery.
        targets[size_t(i + 1)]->TriggerEntered(*truck);
        // The count rose at the touch itself; the handover to the driver and the hiding of the
        // truck need this wait.
        RunFor(2.2);
        EXPECT_EQ(c->TrucksDelivered(), i + 1);
        EXPECT_EQ(c->player.get(), c->Humanplayer.get());
        EXPECT_FALSE(truck->activeSelf());
    }
    EXPECT_EQ(gm.Objectives, 0);  // the fourth truck reached the finish
    EXPECT_EQ(physics.bodies[c->MonsterTruck[3].get()].brake, 1);
    EXPECT_FALSE(physics.bodies[c->MonsterTruck[3].get()].canControl);
}

TEST_F(ScenePiecesTest, DeepFallLosesOrOffersTheReviveOnce) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().CurrentLevel = 1;
    KZT_GameController* c = nullptr;
    Load([&](eng::SceneBuild& b) {
        c = MakeController(*this, b.world(), 6);
        b.world().Create("Watcher")->AddComponent<DeepFallWatcher>();
    });
    // Gives the controller time to put the player in the scene; c->player is used right after.
    RunFor(0.5);
    c->player->transform().SetPosition({0, -20, 0});
    Frame();
    EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());  // 21 m down: still falling
    // From the spawn height of 1 this is 51 m down, so the limit the watcher applies lies between
    // 21 m and 51 m.
    c->player->transform().SetPosition({0, -50, 0});
    Frame();
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");  // no revive offer in this scene
}

TEST(LevelGeometryScenes, CareerLevelsCarryTheirGameplayPieces) {
    // The run state is shared by the whole process, so it is cleared here and again at the end to
    // keep tests from affecting each other.
    ResetRunState();
    eng::Engine engine(test_support::HeadlessOptions(ScratchDir()));
    content::InstallSystems(engine, content::GameSetup{});
    content::RegisterBuildList(engine.scenes());
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    int checkpoints = 0, fails = 0, pickups = 0, pads = 0, zones = 0;
    for (int n = 1; n <= levels::kCareerLevelCount; ++n) {
        // false asks for the career scene name, and level numbers start at 1.
        engine.scenes().LoadImmediately(engine.scenes().BuildIndexOf(LevelSceneName(false, n)));
        auto& w = engine.world();
        for (auto* cp : w.FindObjectsOfType<CheckPoint>()) {
            ++checkpoints;
            EXPECT_TRUE(cp->playerSpawnPosition) << "level " << n;
        }
        fails += int(w.FindObjectsOfType<LevelFailTrigger>().size());
        pickups += int(w.FindObjectsOfType<Pickup>().size());
        pads += int(w.FindObjectsOfType<NitroTriggerer>().size());
        for (auto* z : w.FindObjectsOfType<CameraAngleChanger>()) {
            ++zones;
            EXPECT_FALSE(z->cameraPositionsToReach.empty()) << "level " << n;
        }
        // The finish points live in the gameplay scene, not in the geometry.
        EXPECT_EQ(w.FindObjectsOfType<Target>().size(), 0u) << "level " << n;
    }
    // The totals cover all career levels, so a single level may lack a kind of piece. They are
    // needed because the loops above check nothing when a search comes back empty.
    EXPECT_GT(checkpoints, 0);
    EXPECT_GT(fails, 0);
    EXPECT_GT(pickups, 0);
    EXPECT_GT(pads, 0);
    EXPECT_GT(zones, 0);
    ResetRunState();
}

}  // namespace
