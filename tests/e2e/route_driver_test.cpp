// The route driver in the real gameplay scene: it stops on a moving platform and holds the
// brakes while the platform carries the car, going on only once the platform has arrived;
// after the game puts the car back at a checkpoint it takes the route up from there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "content/autoplay/route_driver.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/levels/level_file.h"
#include "engine/anim/animation_player.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LoopNitroHint.h"
#include "game/stunt/MovingPlatform.h"
#include "game/stunt/NitroManager.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

// Career level n in the gameplay scene, counted down, with a route driver on the car.
struct RouteLevel : ::testing::Test {
    fs::path dir = test_support::FreshDir("route");
    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
    eng::VehicleController* car = nullptr;
    content::RouteDriver* driver = nullptr;

    void Play(int n, bool withDriver = true) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        content::StartFreshRun();
        engine = std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = GameMode::CAREER;
        gm.CurrentLevel = n;
        engine->scenes().LoadImmediately(engine->scenes().BuildIndexOf("GamePlay"));
        for (int i = 0; i < 60 * 30 && !(car && car->canControl); ++i) {
            engine->Step(1.0 / 60);
            car = eng::ActiveVehicle::Get();
        }
        ASSERT_TRUE(car && car->canControl) << "no \"GO!\"";
        char name[16];
        std::snprintf(name, sizeof name, "%02d.json", n);
        levels::LevelFile level =
            levels::LoadLevelFile(fs::path(SKV_DATA_DIR) / "levels" / "career" / name);
        ASSERT_TRUE(level.playable) << level.error;
        if (!withDriver) return;
        driver = content::RouteDriver::Attach(*car, level);
        driver->allowResets = false;
    }
    ~RouteLevel() override {
        engine.reset();
        content::StartFreshRun();
        fs::remove_all(dir);
    }

    bool Won() {
        auto* c = KZT_GameController::instance.get();
        return c && c->Game_Elements.careerLevelComplete &&
               c->Game_Elements.careerLevelComplete->activeSelf();
    }
    // Steps frames until `done` or `seconds` of game time have passed; true if done.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine->Step(1.0 / 60);
        }
        return done();
    }
};

TEST_F(RouteLevel, WaitsOnTheMovingPlatformWithTheBrakesOnAndGoesOnWhenItHasArrived) {
    Play(9);  // a platform that carries the car 24 m on
    ASSERT_EQ(driver->legCount(), 2u);
    ASSERT_TRUE(RunUntil([&] { return driver->riding(); }, 30));
    auto platforms = engine->world().FindObjectsOfType<MovingPlatform>();
    ASSERT_EQ(platforms.size(), 1u);
    eng::Transform* deck = platforms[0]->transform().parent();
    ASSERT_NE(deck, nullptr);
    const eng::Vector3 deckStart = deck->position();
    const eng::Vector3 carStart = car->transform().position();

    // The platform, not the driver, carries the car: the car is the platform's child and
    // the driver only holds the brakes until the deck stands at the end of its path.
    eng::Vector3 deckBefore = deck->position();
    float deckStill = 0;  // seconds the deck stood still at its far end
    ASSERT_TRUE(RunUntil(
        [&] {
            if (driver->leg() != 0) return true;
            EXPECT_TRUE(driver->riding());
            EXPECT_EQ(car->brakeInput, 1);
            EXPECT_EQ(car->throttleInput, 0);
            bool moved = (deck->position() - deckBefore).magnitude() > 1e-3f;
            deckStill = !moved && (deck->position() - deckStart).magnitude() > 20
                            ? deckStill + 1.0f / 60
                            : 0;
            deckBefore = deck->position();
            return false;
        },
        30));
    EXPECT_GT((deck->position() - deckStart).magnitude(), 23.5f);
    EXPECT_GT((car->transform().position() - carStart).magnitude(), 23);
    EXPECT_LT(deckStill, 0.5f) << "the driver waited past the platform's arrival";
    EXPECT_FALSE(driver->riding());
    EXPECT_TRUE(RunUntil([&] { return Won(); }, 40))
        << "car at z " << car->transform().position().z;
}

TEST_F(RouteLevel, AfterTheGamePutsTheCarBackAtACheckpointTheRouteGoesOnFromThere) {
    Play(2);
    ASSERT_TRUE(RunUntil([&] { return KZT_GameController::lastSpawnPoint() != nullptr; }, 30));
    engine->RunFor(1.5);
    const eng::Vector3 marker = KZT_GameController::lastSpawnPoint()->transform().position();
    const int before = driver->ai()->waypointCount();
    KZT_GameController::instance->ResetPlayerCar();  // what the reset button does
    engine->RunFor(0.5);
    EXPECT_EQ(driver->replans(), 1);
    EXPECT_LT(eng::Vector3::Distance(car->transform().position(), marker), 2);
    // The new route starts at the checkpoint, not back at the spawn or where the car was.
    ASSERT_GT(driver->ai()->waypointCount(), 0);
    EXPECT_LT(driver->ai()->waypointCount(), before);
    EXPECT_LT(eng::Vector3::Distance(driver->ai()->waypoints.front(), marker), 12);
    EXPECT_TRUE(RunUntil([&] { return Won(); }, 40))
        << "car at z " << car->transform().position().z;
    EXPECT_EQ(driver->replans(), 1);
}

TEST_F(RouteLevel, OnItsRoofTheCarIsPutBackByTheGamesResetAndTheRouteGoesOn) {
    Play(1);
    driver->allowResets = true;
    engine->RunFor(3);
    // A crash the level did not plan: the car rolled onto its roof.
    eng::Transform& t = car->transform();
    t.SetPositionAndRotation(t.position() + eng::Vector3{0, 1.5f, 0},
                             eng::Quaternion::Euler(0, 0, 180) * t.rotation());
    ASSERT_TRUE(RunUntil([&] { return driver->resets() > 0; }, 10));
    EXPECT_EQ(driver->resets(), 1);
    engine->RunFor(0.5);
    // Back at the spawn (no checkpoint yet), upright, on the route again from there.
    const eng::Vector3 spawn{0, 1, 6};
    EXPECT_LT(eng::Vector3::Distance(car->transform().position(), spawn), 2);
    EXPECT_GT(eng::Vector3::Dot(car->transform().up(), eng::Vector3::up()), 0.9f);
    EXPECT_EQ(driver->replans(), 1);
    EXPECT_TRUE(RunUntil([&] { return Won(); }, 40)) << "car at z " << t.position().z;
}

}  // namespace

// The player holds the brake from "GO!": the car reverses off the back of the start and falls
// (a manoeuvring speed, never a race backwards), and the driving camera stays outside the car
// the whole way; the game's reset then brings the camera straight behind it.
TEST_F(RouteLevel, ReversingOffTheStartKeepsTheCameraOutsideTheCarAndAResetBringsItBack) {
    Play(1, false);
    auto* input = engine->GetSystem<eng::InputSystem>();
    eng::GameObject* cam = engine->world().FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    auto distance = [&] {
        return eng::Vector3::Distance(cam->transform().position(), car->transform().position());
    };
    input->QueueKey(eng::KeyCode::DownArrow, true);
    float closest = 1e9f, fastestOnDeck = 0;
    const float deckY = car->transform().position().y;
    for (int i = 0; i < 6 * 60; ++i) {
        engine->Step(1.0 / 60);
        closest = std::min(closest, distance());
        if (car->transform().position().y > deckY - 0.5f)
            fastestOnDeck = std::max(fastestOnDeck, car->speed);
    }
    input->QueueKey(eng::KeyCode::DownArrow, false);
    EXPECT_LT(car->transform().position().y, deckY - 5) << "it went off the back and fell";
    EXPECT_LE(fastestOnDeck, 32.0f) << "km/h in reverse";
    EXPECT_GT(fastestOnDeck, 15.0f);
    EXPECT_GE(closest, 3.0f) << "metres from the car's centre: outside its body";

    KZT_GameController::instance->ResetPlayerCar();
    ASSERT_TRUE(RunUntil([&] { return car->transform().position().y > deckY - 1; }, 5));
    engine->Step(1.0 / 60);
    // At once behind the car, not still on its way up from where the car fell.
    auto behind = car->transform().InverseTransformPoint(cam->transform().position());
    EXPECT_LT(behind.z, -3.0f) << "behind the car after the reset";
    EXPECT_LT(std::fabs(behind.x), 1.5f);
    EXPECT_LT(distance(), 10.0f);
}

// A car that drives into career level 7's loop slower than the loop needs is told to use its
// nitro while it has some; fast enough, or with the nitro spent, it is not.
TEST_F(RouteLevel, AnUnderspeedCarAtTheLoopIsToldToUseItsNitro) {
    struct Case {
        float kmh;
        float nitro;
        bool hint;
    };
    for (const Case& c : {Case{25, 100, true}, Case{95, 100, false}, Case{25, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, nitro " << c.nitro);
        engine.reset();  // the last case's run ends before the next one starts
        car = nullptr;
        Play(7, false);
        auto hints = engine->world().FindObjectsOfType<LoopNitroHint>();
        ASSERT_EQ(hints.size(), 1u);
        ASSERT_GT(hints[0]->neededSpeedKmh, 40.0f);
        NitroManager::Instance->currentNitroAmount = c.nitro;
        // Set down on the road 6 m before the loop's mouth, heading in at the case's speed.
        const eng::Transform& mouth = hints[0]->transform();
        car->transform().SetPosition(mouth.position() - mouth.forward() * 6 +
                                     eng::Vector3{0, 0.6f, 0});
        car->transform().SetRotation(mouth.rotation());
        car->rigid()->SetVelocity(mouth.forward() * (c.kmh / 3.6f));
        car->rigid()->SetAngularVelocity({});
        bool shown = false;
        RunUntil(
            [&] {
                eng::GameObject* text = nullptr;
                for (auto* t : engine->world().FindObjectsOfType<eng::Text>(true))
                    if (t->gameObject().name == LoopNitroHint::kHintTextName)
                        text = &t->gameObject();
                shown = shown || (text && text->activeInHierarchy() &&
                                  text->GetComponent<eng::Text>()->text == LoopNitroHint::kHint);
                return shown;
            },
            2);
        EXPECT_EQ(shown, c.hint);
    }
}
