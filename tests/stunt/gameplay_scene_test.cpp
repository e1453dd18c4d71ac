// The "GamePlay" scene with real physics: career level 1 loads its geometry additively, the
// vehicle waits for "GO!", drives to the finish on the throttle button and the level pays;
// every mode opens its level; a car carried by a moving platform still counts at the pieces it
// passes; the monster-truck driver walks, boards, delivers three trucks and drives a fourth to
// the finish.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "content/autoplay/level_validator.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/gameplay/gameplay_scenes.h"
#include "content/levels/level_geometry.h"
#include "engine/anim/animation_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "game/stunt/CheckPoint.h"
#include "game/stunt/MovingPlatform.h"
#include "game/stunt/OnFootWalker.h"
#include "game/stunt/Pickup.h"
#include "game/stunt/RaceStartCountDown.h"
#include "game/stunt/finaltriger.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

struct GamePlaySceneTest : ::testing::Test {
    std::filesystem::path dir = ScratchDir();
    std::unique_ptr<eng::Engine> engine;

    GamePlaySceneTest() {
        ResetRunState();
        engine = std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
        SaveData::Instance = std::make_unique<SaveData>();
        GameManager::Instance().Initialized = true;
    }
    void OpenGamePlay() {
        engine->scenes().LoadImmediately(engine->scenes().BuildIndexOf("GamePlay"));
    }
    // Career level n, played on to past "GO!" when `toGo`.
    void OpenCareerLevel(int n, bool toGo) {
        auto& gm = GameManager::Instance();
        gm.currentGameMode = GameMode::CAREER;
        gm.CurrentLevel = n;
        OpenGamePlay();
        if (!toGo) return;
        engine->RunFor(12);
        auto* car = eng::ActiveVehicle::Get();
        ASSERT_TRUE(car && car->canControl) << "past \"GO!\"";
    }
    ~GamePlaySceneTest() override {
        engine.reset();
        ResetRunState();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(GamePlaySceneTest, CareerLevelOnePlaysFromCountdownToPaidFinish) {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    gm.CurrentPlayer = 0;
    OpenGamePlay();
    engine->RunFor(0.15);
    auto* c = engine->world().FindObjectOfType<KZT_GameController>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Game_Elements.LoadingScreen->activeSelf());  // while the level loads
    EXPECT_EQ(c->Game_Elements.tipTextOnLoading->text.rfind("Tip: ", 0), 0u);
    engine->RunFor(0.45);
    EXPECT_FALSE(c->Game_Elements.LoadingScreen->activeSelf());
    EXPECT_TRUE(engine->scenes().IsLoaded(8));
    ASSERT_TRUE(c->player);
    EXPECT_EQ(c->player->tag, "Player");
    EXPECT_EQ(c->player->layer(), 8);
    auto* car = c->player->GetComponent<eng::VehicleController>();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(c->StartCountDown->activeSelf());
    EXPECT_EQ(gm.Objectives, 1);
    EXPECT_TRUE(c->Levels[0].LevelObject->activeSelf());
    EXPECT_FALSE(c->Levels[1].LevelObject->activeSelf());

    auto* input = engine->GetSystem<eng::InputSystem>();
    input->SetVirtualButton("Throttle", true);
    engine->RunFor(5);
    EXPECT_LT(car->speed, 1);  // no input before "GO!"
    engine->RunFor(6);
    EXPECT_TRUE(car->canControl);
    double t = 0;
    while (t < 60 && !c->Game_Elements.careerLevelComplete->activeSelf()) {
        engine->RunFor(0.5);
        t += 0.5;
    }
    EXPECT_TRUE(c->Game_Elements.careerLevelComplete->activeSelf())
        << "car at z " << c->player->transform().position().z;
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_FALSE(car->canControl);  // the finish took the controls
    EXPECT_EQ(SaveData::Instance->Coins, 100);
    EXPECT_EQ(SaveData::Instance->Level, 2);
}

// The opening fly-by's camera covers the whole frame over the player's camera: that one is
// left undrawn (its picture would never show) until "GO!" hands the view back to it.
TEST_F(GamePlaySceneTest, OpeningFlyByPaintsOverThePlayerCameraUntilGo) {
    OpenCareerLevel(7, false);
    auto* rs = engine->GetSystem<eng::RenderSystem>();
    auto record = [&](const std::string& prefix) -> const eng::CameraRenderRecord* {
        for (const auto& r : rs->lastFrame().cameras)
            if (r.cameraName.rfind(prefix, 0) == 0) return &r;
        return nullptr;
    };
    engine->RunFor(3);
    const auto* player = record("MainCamera");
    const auto* flyBy = record("CountdownCam");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(flyBy, nullptr);
    EXPECT_TRUE(player->paintedOver);
    EXPECT_FALSE(flyBy->paintedOver);
    engine->RunFor(12);
    auto* car = eng::ActiveVehicle::Get();
    ASSERT_TRUE(car && car->canControl) << "past \"GO!\"";
    player = record("MainCamera");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->paintedOver);
    EXPECT_EQ(record("CountdownCam"), nullptr);
}

// The validator's render budget over the real scene: level 7 as shipped stays within it; a
// prop of too many triangles, or too many pieces, is reported by what is over.
TEST_F(GamePlaySceneTest, RenderBudgetHoldsForLevelSevenAndNamesWhatIsOver) {
    OpenCareerLevel(7, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(levels::RenderBudgetProblem(engine->world()), "");
    auto heavy = std::make_shared<eng::Mesh>();
    for (uint32_t i = 0; i < 3 * levels::kTriangleBudget; ++i) {
        heavy->vertices.push_back({static_cast<float>(i % 7), static_cast<float>(i % 5), 0});
        heavy->indices.push_back(i);
    }
    auto* prop = engine->world().Create("HeavyProp");
    prop->AddComponent<eng::MeshRenderer>()->mesh = heavy;
    std::string over = levels::RenderBudgetProblem(engine->world());
    EXPECT_NE(over.find("triangles in view (budget 20000)"), std::string::npos) << over;
    EXPECT_EQ(over.find("mesh renderers"), std::string::npos) << over;
    prop->SetActive(false);
    EXPECT_EQ(levels::RenderBudgetProblem(engine->world()), "") << "hidden pieces do not count";
    auto box = eng::Primitives::Box({1, 1, 1});
    for (size_t i = 0; i < levels::kRendererBudget; ++i)
        engine->world().Create("Crate")->AddComponent<eng::MeshRenderer>()->mesh = box;
    over = levels::RenderBudgetProblem(engine->world());
    EXPECT_NE(over.find("mesh renderers (budget 400)"), std::string::npos) << over;
}

// The pieces a level places many times over (coins, trees, wheels) draw from one mesh per
// shape, made once in the run: the next level reuses them, and nothing in a level edits them.
TEST_F(GamePlaySceneTest, RepeatedPiecesShareOneFrozenMeshAcrossLevels) {
    GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::SUNNY;
    std::map<std::string, std::set<const eng::Mesh*>> first;
    for (int level : {7, 8}) {
        SCOPED_TRACE("career level " + std::to_string(level));
        OpenCareerLevel(level, false);
        engine->RunFor(0.5);
        std::map<std::string, std::set<const eng::Mesh*>> pieces;
        for (auto* r : engine->world().FindObjectsOfType<eng::MeshRenderer>(true)) {
            const eng::GameObject& go = r->gameObject();
            pieces[go.CompareTag(levels::kCoinTag) ? "coin" : go.name].insert(r->mesh.get());
        }
        for (const char* piece : {"coin", "Trunk", "Crown", "Tyre", "Hub", "Spoke"}) {
            SCOPED_TRACE(piece);
            ASSERT_EQ(pieces[piece].size(), 1u) << "one mesh for every copy";
            EXPECT_TRUE((*pieces[piece].begin())->frozen());
            if (!first.empty()) {
                EXPECT_EQ(pieces[piece], first[piece]) << "made once";
            }
        }
        first = pieces;
    }
}

TEST_F(GamePlaySceneTest, EscapePausesAndResumesAndRPutsTheCarBack) {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    OpenGamePlay();
    engine->RunFor(12);  // loaded, counted down, "GO!"
    auto* c = engine->world().FindObjectOfType<KZT_GameController>();
    ASSERT_TRUE(c && c->player);
    auto* car = c->player->GetComponent<eng::VehicleController>();
    ASSERT_TRUE(car && car->canControl);
    auto* input = engine->GetSystem<eng::InputSystem>();
    auto tap = [&](eng::KeyCode k) {
        input->QueueKey(k, true);
        engine->RunFor(0.05);
        input->QueueKey(k, false);
        engine->RunFor(0.05);
    };
    eng::Vector3 start = c->player->transform().position();
    input->SetVirtualButton("Throttle", true);
    engine->RunFor(3);
    input->SetVirtualButton("Throttle", false);
    ASSERT_GT(eng::Vector3::Distance(c->player->transform().position(), start), 10);

    tap(eng::KeyCode::Escape);
    EXPECT_TRUE(c->Game_Elements.PauseMenu->activeSelf());
    EXPECT_EQ(engine->clock().timeScale(), 0);
    tap(eng::KeyCode::R);
    tap(eng::KeyCode::Escape);
    EXPECT_FALSE(c->Game_Elements.PauseMenu->activeSelf());
    EXPECT_EQ(engine->clock().timeScale(), 1);
    eng::Vector3 before = c->player->transform().position();
    EXPECT_GT(eng::Vector3::Distance(before, start), 10) << "R does nothing while paused";

    tap(eng::KeyCode::R);
    engine->RunFor(0.5);
    EXPECT_LT(eng::Vector3::Distance(c->player->transform().position(), start), 5)
        << "back at the level's start, the only checkpoint passed";
}

// A trigger volume on the pieces' layer, at `z` across the platform's way.
eng::GameObject* Volume(eng::World& w, const char* name, float z) {
    auto* go = w.Create(name);
    go->SetLayer(levels::kTriggerLayer);
    go->transform().SetPosition({200, 7, z});
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = {8, 4, 2};
    box->isTrigger = true;
    return go;
}

TEST_F(GamePlaySceneTest, CarCarriedByAMovingPlatformCountsAtCheckpointPickupConfettiAndFinish) {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    OpenGamePlay();
    engine->RunFor(1);
    auto* c = engine->world().FindObjectOfType<KZT_GameController>();
    ASSERT_TRUE(c && c->player);
    auto& w = engine->world();
    // Off to the side of the course: a deck that carries what it catches 50 m along +z.
    auto* anchor = w.Create("Platform");
    anchor->transform().SetPosition({200, 5, 0});
    auto* deck = w.Create("Deck", &anchor->transform());
    const eng::Vector3 rest{0, -0.25f, 4};
    deck->transform().SetLocalPosition(rest);
    deck->AddComponent<eng::BoxCollider>()->size = {6, 0.5f, 8};
    auto* body = deck->AddComponent<eng::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* catcher = w.Create("Catcher", &deck->transform());
    catcher->SetLayer(levels::kTriggerLayer);
    catcher->transform().SetLocalPosition({0, 1.25f, 0});
    auto* catchBox = catcher->AddComponent<eng::BoxCollider>();
    catchBox->size = {6, 2, 8};
    catchBox->isTrigger = true;
    auto* anim = anchor->AddComponent<eng::AnimationPlayer>();
    anim->AddState("Move", 5).Position({{0, rest}, {5, rest + eng::Vector3(0, 0, 50)}}, "Deck");
    anim->defaultState = "Move";
    anim->SetEnabled(false);
    auto* platform = catcher->AddComponent<MovingPlatform>();

    auto* cp = Volume(w, "CheckPoint", 20)->AddComponent<CheckPoint>();
    cp->playerSpawnPosition = w.Create("SpawnPosition", &cp->transform());
    auto* coin = Volume(w, "Coin", 30)->AddComponent<Pickup>();
    coin->pickupType = PickupType::Coin;
    coin->pickupValue = 5;
    auto* confetti = Volume(w, "Confetti", 38);
    auto* cheer = confetti->AddComponent<eng::AudioSource>();
    cheer->clip = eng::clips::Beep();
    cheer->loop = true;
    confetti->AddComponent<finaltriger>()->confittisnd = cheer;
    Volume(w, "Finish", 45)->AddComponent<Target>()->pointer = 3;

    c->player->transform().SetPosition({200, 5.3f, 4});
    c->player->transform().SetRotation(eng::Quaternion::identity());
    engine->RunFor(7);
    EXPECT_EQ(platform->objectCatched.get(), c->player.get());
    EXPECT_GT(c->player->transform().position().z, 40) << "the deck carried the car";
    EXPECT_EQ(KZT_GameController::lastSpawnPoint(), cp->playerSpawnPosition.get());
    EXPECT_EQ(c->collectedCoins, 5);
    EXPECT_TRUE(cheer->isPlaying());
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_TRUE(c->Game_Elements.careerLevelComplete->activeSelf());
}

TEST_F(GamePlaySceneTest, EveryModeOpensItsLevel) {
    struct Case {
        GameMode mode;
        int level;
        int buildIndex;
        const char* vehicle;  // the spawned template's name
    };
    const Case cases[] = {{GameMode::FREE, 2, 9, "Red Arrow"},
                          {GameMode::TIME_TRIAL, 3, 10, "Red Arrow"},
                          {GameMode::GT_STUNTS, 2, 34, "Red Arrow"},
                          {GameMode::Monster_Truck, 1, 8, "Driver"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.mode));
        auto& gm = GameManager::Instance();
        gm.currentGameMode = k.mode;
        gm.CurrentLevel = k.level;
        gm.CurrentPlayer = 1;
        gm.GameStatus.reset();
        OpenGamePlay();
        engine->RunFor(1);
        auto* c = engine->world().FindObjectOfType<KZT_GameController>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(engine->scenes().IsLoaded(k.buildIndex));
        ASSERT_TRUE(c->player);
        EXPECT_EQ(c->player->name, k.vehicle);
        EXPECT_EQ(c->Game_Elements.Timer->activeSelf(), k.mode == GameMode::TIME_TRIAL);
        // The time-trial clock waits for "GO!" (10.5 s of countdown) and shows the whole
        // limit until then; from "GO!" it counts.
        const float limit = float(c->Levels[2].Minutes * 60 + c->Levels[2].Seconds);
        engine->RunFor(9);
        if (k.mode == GameMode::TIME_TRIAL) {
            EXPECT_EQ(c->LevelTime, limit);
            EXPECT_EQ(c->Game_Elements.Timer_txt->text, "00:" + std::to_string(int(limit)));
        }
        engine->RunFor(4.5);
        if (k.mode == GameMode::TIME_TRIAL) {
            EXPECT_LT(c->LevelTime, limit);
            EXPECT_GE(c->LevelTime, limit - 4);
        }
        EXPECT_FALSE(gm.GameStatus.has_value());
    }
}

}  // namespace

namespace {

// Walks the driver towards `to` on the walk buttons until `done` holds (at most `limit`
// simulated seconds).
template <class Done>
bool WalkTo(eng::Engine& engine, OnFootWalker& walker, eng::Vector3 to, Done done,
            double limit = 15) {
    auto* input = engine.GetSystem<eng::InputSystem>();
    auto release = [input] {
        for (const char* b : {"WalkForward", "WalkBack", "WalkLeft", "WalkRight"})
            input->SetVirtualButton(b, false);
    };
    for (double t = 0; t < limit; t += 0.1) {
        if (done()) break;
        eng::Vector3 d = to - walker.transform().position();
        d.y = 0;
        float near = 0.4f * d.magnitude();
        input->SetVirtualButton("WalkRight", d.x > near);
        input->SetVirtualButton("WalkLeft", d.x < -near);
        input->SetVirtualButton("WalkForward", d.z > near);
        input->SetVirtualButton("WalkBack", d.z < -near);
        engine.RunFor(0.1);
    }
    release();
    return done();
}

TEST_F(GamePlaySceneTest, MonsterTruckLevelDeliversThreeTrucksThenDrivesToTheFinish) {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::Monster_Truck;
    gm.CurrentLevel = 1;
    OpenGamePlay();
    auto* input = engine->GetSystem<eng::InputSystem>();
    input->SetVirtualButton("WalkForward", true);
    engine->RunFor(5);  // loading, then the countdown
    auto* c = engine->world().FindObjectOfType<KZT_GameController>();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->Humanplayer);
    ASSERT_EQ(c->MonsterTruck.size(), 4u);  // three to deliver, one for the finish
    auto* walker = c->Humanplayer->GetComponent<OnFootWalker>();
    ASSERT_NE(walker, nullptr);
    const eng::Vector3 spawn = c->Humanplayer->transform().position();
    EXPECT_FALSE(c->humanplayer_controller->activeSelf());
    engine->RunFor(5);
    EXPECT_LT(eng::Vector3::Distance(c->Humanplayer->transform().position(), spawn), 0.5f)
        << "the driver waits for \"GO!\"";
    EXPECT_FALSE(c->humanplayer_controller->activeSelf());
    input->SetVirtualButton("WalkForward", false);
    engine->RunFor(1.5);
    // "GO!": the walk controls come up, and the driver's own camera shows the way.
    EXPECT_TRUE(c->humanplayer_controller->activeSelf());
    ASSERT_TRUE(walker->followCamera);
    EXPECT_TRUE(walker->followCamera->activeInHierarchy());
    auto* complete = c->Game_Elements.careerLevelComplete.get();
    for (size_t i = 0; i < c->MonsterTruck.size(); ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        const bool last = i + 1 == c->MonsterTruck.size();
        eng::GameObject* zone = c->Triggerpos[i].get();
        ASSERT_TRUE(zone->activeSelf());
        eng::GameObject* truck = c->MonsterTruck[i].get();
        // Round the parked trucks' backs, then up to the zone beside the truck.
        eng::Vector3 to = zone->transform().position();
        auto boarded = [&] { return c->player.get() == truck; };
        const eng::Vector3 via{to.x, 0, std::min(to.z, spawn.z + 4)};
        WalkTo(*engine, *walker, via, [&] {
            eng::Vector3 d = walker->transform().position() - via;
            return boarded() || std::hypot(d.x, d.z) < 0.5f;
        });
        ASSERT_TRUE(WalkTo(*engine, *walker, to, boarded))
            << "walker at " << walker->transform().position().x << ", "
            << walker->transform().position().z;
        EXPECT_TRUE(truck->activeSelf());
        EXPECT_FALSE(c->Humanplayer->activeSelf());
        // Steer onto the track's centre line (x = 0) and follow it, damped by the turn rate.
        float lastYaw = 0;
        auto driving = [&] { return last ? !complete->activeSelf() : c->player.get() == truck; };
        for (double t = 0; t < 60 && driving() && gm.GameStatus != "Loose"; t += 0.02) {
            auto& tr = truck->transform();
            eng::Vector3 to = eng::Vector3(0, 0, tr.position().z + 12) - tr.position();
            float want = std::atan2(to.x, to.z) * 57.29578f;
            float yaw = tr.eulerAngles().y;
            if (yaw > 180) yaw -= 360;
            float rate = t > 0 ? (yaw - lastYaw) / 0.02f : 0;  // degrees per second
            lastYaw = yaw;
            float u = want - yaw - 0.35f * rate;
            input->SetVirtualButton("SteerRight", u > 2);
            input->SetVirtualButton("SteerLeft", u < -2);
            // An easy pace: the deliveries and the finish are on the first road.
            auto* vc = truck->GetComponent<eng::VehicleController>();
            input->SetVirtualButton("Throttle", vc->speed < 40);
            engine->RunFor(0.02);
        }
        input->SetVirtualButton("SteerRight", false);
        input->SetVirtualButton("SteerLeft", false);
        input->SetVirtualButton("Throttle", false);
        std::ostringstream where;
        where << "truck at " << truck->transform().position().x << ", "
              << truck->transform().position().y << ", " << truck->transform().position().z
              << (gm.GameStatus == "Loose" ? " lost" : "");
        if (last) {
            ASSERT_TRUE(complete->activeSelf()) << where.str();
            break;
        }
        ASSERT_EQ(c->player.get(), c->Humanplayer.get()) << where.str();
        EXPECT_FALSE(truck->activeSelf());  // delivered
        EXPECT_EQ(c->TrucksDelivered(), int(i) + 1);
        EXPECT_EQ(gm.Objectives, 1);  // a delivery is not the finish
        engine->RunFor(0.5);
    }
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(gm.GameStatus, "Complete");
    EXPECT_EQ(SaveData::Instance->Coins, 100);
    EXPECT_EQ(SaveData::Instance->timelvl, 2);  // monster-truck wins raise the time-trial counter
}

}  // namespace

// The level files the scenes are built from, read once in the run (the autoplay plans its
// routes on them too); nothing before the first level or past a family's last.
TEST(ShippedLevelTest, EachFamilysFilesReadOnceAndNothingPastThem) {
    using gameplay::LevelFamily;
    struct Case {
        LevelFamily family;
        int n;
        const char* file;  // nullptr: no level
    };
    const Case cases[] = {{LevelFamily::Career, 1, "career/01.json"},
                          {LevelFamily::Career, levels::kCareerLevelCount, "career/25.json"},
                          {LevelFamily::Gt, 1, "gt/01.json"},
                          {LevelFamily::Gt, levels::kGtLevelCount, "gt/10.json"},
                          {LevelFamily::Career, 0, nullptr},
                          {LevelFamily::Career, levels::kCareerLevelCount + 1, nullptr},
                          {LevelFamily::Gt, levels::kGtLevelCount + 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + (c.file ? c.file : " none"));
        const levels::LevelFile* level = gameplay::ShippedLevel(c.family, c.n);
        if (!c.file) {
            EXPECT_EQ(level, nullptr);
            continue;
        }
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->playable) << level->error;
        const std::string path = level->path, tail = c.file;
        ASSERT_GE(path.size(), tail.size());
        EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
        const levels::LevelFile fresh = levels::LoadLevelFile(level->path);
        EXPECT_EQ(level->record.Objectives.size(), fresh.record.Objectives.size());
        EXPECT_EQ(level->geometry.pieces.size(), fresh.geometry.pieces.size());
        EXPECT_EQ(gameplay::ShippedLevel(c.family, c.n), level);
    }
}
