// Riding the moving platform of career level 9 ("Ferry") again, with real physics in the
// gameplay scene: however the first ride ends (driven off at the far end, the reset button or
// the car kit's reset on the moving deck, thrown off its side into the fail zone), the car comes
// off the deck, stays where the game put it while the deck moves on, and the platform carries it
// again after the game has put it back at the checkpoint before the platform; a car handed from one
// deck to the next stays on the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "game/core/GameManager.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/MovingPlatform.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

// Level 9: a straight run to a 16 m deck at z 100 that carries the car 24 m on (still for
// 3 s, 6 s on the way, still for 3 s, then back the same way); a checkpoint at z 85 puts the
// car back 15 m before the deck; a fail zone far below everything.
constexpr int kLevel = 9;
constexpr float kOnDeck = 106;     // z the car brakes at on the deck at its start, metres
constexpr float kCarried = 23.5f;  // metres the deck moves the car on, at the least
constexpr float kPastDeck = 150;   // z the car brakes at after driving off the far end
const eng::Vector3 kCheckpointMarker{0, 1, 85};

enum class FirstRideEnds {
    DrivenOffTheFarEnd,
    ResetOnTheMovingDeck,
    CarKitResetOnTheMovingDeck,
    ThrownOffIntoTheFailZone,
};

struct PlatformRideTest : ::testing::Test {
    std::filesystem::path dir = ScratchDir();
    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
    eng::InputSystem* input = nullptr;
    eng::VehicleController* car = nullptr;
    MovingPlatform* platform = nullptr;
    eng::Transform* deck = nullptr;
    eng::Vector3 deckStart;

    ~PlatformRideTest() override {
        engine.reset();
        ResetRunState();
        std::filesystem::remove_all(dir);
    }

    // Level 9 in `mode`, counted down to "GO!".
    void Play(GameMode mode) {
        ResetRunState();
        engine = std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
        SaveData::Instance = std::make_unique<SaveData>();
        auto& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = mode;
        gm.CurrentLevel = kLevel;
        engine->scenes().LoadImmediately(engine->scenes().BuildIndexOf("GamePlay"));
        input = engine->GetSystem<eng::InputSystem>();
        ASSERT_TRUE(
            RunUntil([&] { return (car = eng::ActiveVehicle::Get()) && car->canControl; }, 30))
            << "no \"GO!\"";
        auto platforms = engine->world().FindObjectsOfType<MovingPlatform>();
        ASSERT_EQ(platforms.size(), 1u);
        platform = platforms[0];
        deck = platform->transform().parent();
        ASSERT_NE(deck, nullptr);
        deckStart = deck->position();
    }

    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine->Step(1.0 / 60);
        }
        return done();
    }
    float CarZ() const { return car->transform().position().z; }
    float DeckTravel() const { return (deck->position() - deckStart).magnitude(); }
    bool OnTheDeck() const { return car->transform().parent() == &platform->transform(); }
    void Buttons(bool throttle, bool brakes) {
        input->SetVirtualButton("Throttle", throttle);
        input->SetVirtualButton("Brake", brakes);
        input->SetVirtualButton("Handbrake", brakes);
    }
    // On the throttle until the car has passed `z`, then on the brakes.
    bool DriveTo(float z) {
        Buttons(true, false);
        bool there = RunUntil([&] { return CarZ() > z; }, 20);
        Buttons(false, true);
        return there;
    }
    // Waits for the deck at the start of its path, drives onto it and brakes; the platform
    // must take the car and carry it to the far end.
    void Ride() {
        ASSERT_TRUE(RunUntil([&] { return DeckTravel() < 0.05f; }, 30))
            << "the deck never returned";
        ASSERT_TRUE(DriveTo(kOnDeck)) << "car at z " << CarZ();
        EXPECT_EQ(platform->objectCatched.get(), &car->gameObject());
        ASSERT_TRUE(OnTheDeck()) << "the platform did not take the car";
        const float from = CarZ();
        ASSERT_TRUE(RunUntil([&] { return DeckTravel() > kCarried; }, 15));
        EXPECT_GT(CarZ() - from, kCarried - 0.5f) << "the deck left the car behind";
        EXPECT_TRUE(OnTheDeck());
    }
    // The car is off the deck and stays where it is while the deck moves for `seconds`.
    void ExpectLeftBehind(double seconds) {
        EXPECT_EQ(car->transform().parent(), nullptr) << "still the deck's child";
        const eng::Vector3 at = car->transform().position();
        const eng::Vector3 deckAt = deck->position();
        engine->RunFor(seconds);
        EXPECT_GT((deck->position() - deckAt).magnitude(), 1) << "the deck did not move";
        EXPECT_LT(eng::Vector3::Distance(car->transform().position(), at), 0.5f)
            << "the deck dragged the car";
        EXPECT_EQ(car->transform().parent(), nullptr);
    }
    bool AtTheCheckpoint() const {
        return eng::Vector3::Distance(car->transform().position(), kCheckpointMarker) < 2;
    }

    // The first ride, ended as `ends`, then back at the checkpoint for a second ride.
    void RideTwice(GameMode mode, FirstRideEnds ends) {
        Play(mode);
        if (HasFatalFailure()) return;
        Ride();
        if (HasFatalFailure()) return;
        ASSERT_NE(KZT_GameController::lastSpawnPoint(), nullptr);
        auto* controller = KZT_GameController::instance.get();
        ASSERT_NE(controller, nullptr);
        switch (ends) {
            case FirstRideEnds::DrivenOffTheFarEnd:
                ASSERT_TRUE(DriveTo(kPastDeck));
                engine->RunFor(1);
                // The deck goes back for the next ride; the car stays on the track.
                ExpectLeftBehind(8);
                controller->ResetPlayerCar();  // what the reset button does
                engine->RunFor(0.5);
                break;
            case FirstRideEnds::ResetOnTheMovingDeck:
                // The car stayed on: the deck takes it back the way it came.
                ASSERT_TRUE(RunUntil([&] { return DeckTravel() < 20; }, 15));
                ASSERT_TRUE(OnTheDeck());
                controller->ResetPlayerCar();
                engine->RunFor(0.5);
                ASSERT_TRUE(AtTheCheckpoint()) << "car at z " << CarZ();
                ExpectLeftBehind(2);
                break;
            case FirstRideEnds::CarKitResetOnTheMovingDeck:
                // The car kit's own reset (the AI driver's recovery) moves the car, not the
                // level: the car is still the deck's child until it has left the deck.
                ASSERT_TRUE(RunUntil([&] { return DeckTravel() < 20; }, 15));
                car->ResetVehicle(kCheckpointMarker, eng::Quaternion::identity());
                engine->RunFor(0.5);
                ASSERT_TRUE(AtTheCheckpoint()) << "car at z " << CarZ();
                ExpectLeftBehind(2);
                break;
            case FirstRideEnds::ThrownOffIntoTheFailZone:
                ASSERT_TRUE(RunUntil([&] { return DeckTravel() < 20; }, 15));
                car->rigid()->SetVelocity({12, 3, 0});  // a knock off the deck's side
                ASSERT_TRUE(RunUntil([&] { return AtTheCheckpoint(); }, 10))
                    << "car at " << car->transform().position().x << ", "
                    << car->transform().position().y << ", " << CarZ();
                engine->RunFor(0.5);
                ExpectLeftBehind(2);
                break;
        }
        ASSERT_TRUE(AtTheCheckpoint()) << "car at z " << CarZ();
        EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
        Ride();
    }
};

struct Case {
    const char* name;
    GameMode mode;
    FirstRideEnds ends;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

struct PlatformRideAgain : PlatformRideTest, ::testing::WithParamInterface<Case> {};

TEST_P(PlatformRideAgain, TheCarLeavesTheDeckCleanlyAndRidesAgainAfterAReset) {
    RideTwice(GetParam().mode, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    FirstRide, PlatformRideAgain,
    ::testing::Values(Case{"DrivenOffTheFarEndThenTheResetButton", GameMode::CAREER,
                           FirstRideEnds::DrivenOffTheFarEnd},
                      Case{"TheResetButtonOnTheMovingDeck", GameMode::CAREER,
                           FirstRideEnds::ResetOnTheMovingDeck},
                      Case{"TheCarKitsResetOnTheMovingDeck", GameMode::CAREER,
                           FirstRideEnds::CarKitResetOnTheMovingDeck},
                      Case{"ThrownOffTheMovingDeckIntoTheFailZoneOfFreeMode", GameMode::FREE,
                           FirstRideEnds::ThrownOffIntoTheFailZone}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Two platforms side by side hand the car over; someone else on the vehicle layer (the
// monster-truck driver on foot) leaving a deck does not drop the car it carries.
TEST(PlatformHandOver, OnlyTheCarriedCarsOwnLeavingLetsItGo) {
    StuntTest t;
    auto& w = t.world();
    auto* level = Obj(w, "LevelGeometry");
    auto* first = Obj(w, "First", true, level)->AddComponent<MovingPlatform>();
    auto* second = Obj(w, "Second", true, level)->AddComponent<MovingPlatform>();
    auto* car = Obj(w, "Car");
    car->tag = "Player";
    car->SetLayer(MovingPlatform::kVehicleLayer);
    t.physics.Add(*car);
    auto* body = Obj(w, "Body", true, car);
    body->SetLayer(MovingPlatform::kVehicleLayer);
    auto* walker = Obj(w, "Driver");
    walker->SetLayer(MovingPlatform::kVehicleLayer);
    t.Frame();

    first->TriggerEntered(*body);
    first->TriggerEntered(*walker);
    first->TriggerExited(*walker);
    EXPECT_EQ(car->transform().parent(), &first->transform()) << "dropped for the walker";
    second->TriggerEntered(*body);
    ASSERT_EQ(car->transform().parent(), &second->transform());
    first->TriggerExited(*body);
    EXPECT_EQ(car->transform().parent(), &second->transform()) << "taken off the next deck";
    EXPECT_FALSE(first->objectCatched);
    second->TriggerExited(*body);
    EXPECT_EQ(car->transform().parent(), nullptr);
    EXPECT_FALSE(second->objectCatched);
}

}  // namespace
