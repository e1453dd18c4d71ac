// The "LaneRunner" scene of the real build list, driven through its START control, its lane
// buttons (and the arrow keys) and its panels: the fuel drain's end with the cracked glass and
// the fail screen, lane changes and the held button's repeats, traffic hits and the hit budget,
// a ramp-truck jump and the lane controls back after it, coins paid into the balance the mode
// shows, refuelling, the magnet, the lifter-truck ride and the endless road.

#include <cmath>
#include <map>
#include <vector>

#include "content/minigames/minigame_scenes.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/device_extras.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/gen2/GameManagernew.h"
#include "game/minigames/EnvironmentRegenerator.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/InputManager.h"
#include "game/minigames/LaneDrive.h"
#include "game/minigames/LanePickup.h"
#include "game/minigames/LaneSpawner.h"
#include "game/minigames/LaneTraffic.h"
#include "game/minigames/PlayerControl.h"
#include "minigame_fixture.h"

namespace {

using minigame_test::MiniGameTest;

struct LaneRunnerTest : MiniGameTest {
    GameplayController* c() { return GameplayController::Instance.get(); }
    eng::GameObject* car() { return c() ? c()->player.get() : nullptr; }
    PlayerControl* control() { return car()->GetComponent<PlayerControl>(); }
    LaneSpawner* spawner(const eng::Ref<eng::GameObject>& go) {
        return go->GetComponent<LaneSpawner>();
    }
    // The run started with the START control; `quiet`: the spawners put nothing on the road.
    void Start(bool quiet) {
        Open("LaneRunner");
        ASSERT_NE(c(), nullptr);
        ASSERT_NE(car(), nullptr);
        for (auto* s : {&c()->TrafficSpawner, &c()->PickUpSpawner, &c()->RampTruckSpawner,
                        &c()->LifterTruckSpawner}) {
            stash[s->get()] = spawner(*s)->templates;
            if (quiet) spawner(*s)->templates.clear();
        }
        ASSERT_TRUE(Shown("StartPanel"));
        Click("StartRun");
        ASSERT_TRUE(c()->_isGameStart);
        EXPECT_FALSE(Shown("StartPanel"));
    }
    // One of a spawner's templates put `ahead` units in front of the car in lane `lane`.
    eng::GameObject* Put(const eng::Ref<eng::GameObject>& spawnerObject, size_t which, float ahead,
                         int lane, float speed) {
        const auto& t = stash.at(spawnerObject.get()).at(which);
        const eng::Vector3 p = car()->transform().position();
        auto* go = engine->world().Instantiate(
            t, {car()->GetComponent<LaneDrive>()->lanes[size_t(lane)], 0, p.z + ahead},
            eng::Quaternion::identity());
        if (auto* mover = go->GetComponent<LaneTraffic>()) mover->speed = speed;
        return go;
    }
    void TapLane(const char* button) {
        input().script().TapButton(engine->clock().realtimeSinceStartup(), button);
        engine->RunFor(0.15);
    }
    double Now() { return engine->clock().realtimeSinceStartup(); }

    std::map<const eng::GameObject*, std::vector<eng::Template>> stash;  // the spawners' own
};

TEST_F(LaneRunnerTest, WithNoSteeringAndNoTrafficTheTankRunsDryAtEightySecondsBehindCrackedGlass) {
    Start(/*quiet=*/true);
    const double started = Now();
    const int vibrations = eng::DeviceExtras::VibrationsAsked();
    const float x = car()->transform().position().x;
    ASSERT_TRUE(RunUntil([&] { return c()->isFailed; }, 90));
    const double emptyAt = Now() - started;
    // 0.0025 of the tank every 0.2 s: 400 read-outs.
    EXPECT_NEAR(emptyAt, 80.0, 0.5);
    EXPECT_LE(c()->PetrolFiller->fillAmount, 0.0f);
    EXPECT_TRUE(Shown("GlassCrackImg"));
    EXPECT_EQ(eng::DeviceExtras::VibrationsAsked(), vibrations + 1);
    EXPECT_TRUE(GameManagernew::Instance().Crash);
    EXPECT_FALSE(Shown("LevelFailed")) << "the fail screen follows a second later";
    ASSERT_TRUE(RunUntil([&] { return Shown("LevelFailed"); }, 1.5));
    EXPECT_FALSE(car()->activeSelf());
    EXPECT_EQ(c()->hit, 3);
    // Straight down its lane all the way, on the road the patches kept laying ahead.
    EXPECT_NEAR(car()->transform().position().x, x, 0.05f);
    EXPECT_NEAR(car()->transform().position().y, 0.0f, 0.2f);
    EXPECT_GT(c()->totalDistanceCovered, 1500.0f);
    Click("Retry");
    ASSERT_TRUE(RunUntil([&] { return c() && !c()->isFailed && Shown("StartPanel"); }, 3));
    engine->RunFor(0.1);
    EXPECT_FALSE(GameManagernew::Instance().Crash);
}

TEST_F(LaneRunnerTest, LaneButtonsAndArrowKeysMoveTheCarOneLaneAPressAndAHeldButtonRepeats) {
    Start(true);
    engine->RunFor(2);
    auto* drive = car()->GetComponent<LaneDrive>();
    ASSERT_EQ(drive->targetLane(), 1);
    TapLane("RIGHT");
    EXPECT_EQ(drive->targetLane(), 2);
    EXPECT_EQ(control()->laneSwitching, LaneSwitching::RIGHT);
    engine->RunFor(1);
    EXPECT_NEAR(car()->transform().position().x, drive->lanes[2], 0.1f) << "within a second";
    // A desktop's arrow keys work too.
    input().script().TapKey(Now(), eng::KeyCode::LeftArrow);
    engine->RunFor(0.15);
    EXPECT_EQ(drive->targetLane(), 1);
    EXPECT_EQ(control()->laneSwitching, LaneSwitching::LEFT);
    // Held for a second: the press, then a repeat every 0.2 s.
    int requests = 0;
    input().script().PressButton(Now(), "LEFT");
    for (int i = 0; i < 60; ++i) {
        engine->Step(1.0 / 60);
        requests += InputManager::Instance->left;
    }
    input().script().ReleaseButton(Now(), "LEFT");
    engine->Step(1.0 / 60);
    EXPECT_GE(requests, 5);
    EXPECT_LE(requests, 6);
    EXPECT_EQ(drive->targetLane(), 0) << "no lane past the leftmost";
}

TEST_F(LaneRunnerTest, TrafficHitsCostTheBudgetAndTheFourthEndsTheRunButNotUnderBooster) {
    Start(true);
    engine->RunFor(6);  // up to speed
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const int before = c()->hit;
        const float speed = control()->currentSpeed;
        auto* parked = Put(c()->TrafficSpawner, 0, 30, 1, 0);
        ASSERT_TRUE(RunUntil([&] { return c()->hit != before || c()->isFailed; }, 5));
        EXPECT_EQ(c()->hit, std::max(0, 3 - n));
        // Run into from behind: a third of the speed, once within the cool-down.
        EXPECT_NEAR(control()->currentSpeed, speed / 3, speed * 0.1f);
        engine->world().Destroy(parked);
        engine->RunFor(5);
    }
    EXPECT_TRUE(c()->isFailed);
    EXPECT_EQ(c()->HitCount->text, "0");
}

TEST_F(LaneRunnerTest, UnderTheBoosterAHitCostsNothing) {
    Start(true);
    engine->RunFor(6);
    c()->AddBoosterLifeTime(5);
    Put(c()->TrafficSpawner, 0, 30, 1, 0);
    engine->RunFor(3);
    EXPECT_EQ(c()->hit, 3);
    EXPECT_FALSE(c()->isFailed);
}

TEST_F(LaneRunnerTest, ARampTruckLaunchesTheCarAndItSteersAgainOnceLanded) {
    Start(true);
    engine->RunFor(5);
    Put(c()->RampTruckSpawner, 0, 40, 1, 12);
    ASSERT_TRUE(RunUntil([&] { return c()->Jump; }, 6));
    EXPECT_FALSE(control()->enabled());
    EXPECT_TRUE(c()->IsBoosterActive());
    EXPECT_GT(car()->transform().position().y, 3.0f);
    ASSERT_TRUE(RunUntil([&] { return !c()->Jump; }, 5)) << "the jump ends on the road";
    EXPECT_TRUE(control()->enabled());
    EXPECT_EQ(c()->hit, 3);
    engine->RunFor(0.5);
    auto* drive = car()->GetComponent<LaneDrive>();
    const int lane = drive->targetLane();
    TapLane(lane > 0 ? "LEFT" : "RIGHT");
    engine->RunFor(1);
    EXPECT_NE(drive->targetLane(), lane);
    EXPECT_NEAR(car()->transform().position().x, drive->lanes[size_t(drive->targetLane())], 0.2f);
    // Hits count again after the landing.
    c()->boosterLifeTime = 0;
    const int before = c()->hit;
    Put(c()->TrafficSpawner, 0, 30, drive->targetLane(), 0);
    ASSERT_TRUE(RunUntil([&] { return c()->hit != before; }, 5));
}

TEST_F(LaneRunnerTest, CoinsArePaidIntoTheSavedBalanceAndTheMagnetFetchesTheNextLanesToo) {
    Start(true);
    const int coinsBefore = SaveData::Instance->Coins;
    engine->RunFor(2);
    Put(c()->PickUpSpawner, 0, 30, 1, 0);  // a row of five coins in the car's lane
    Put(c()->PickUpSpawner, 0, 30, 0, 0);  // and five in the next lane
    engine->RunFor(5);
    EXPECT_EQ(SaveData::Instance->Coins, coinsBefore + 5);
    EXPECT_EQ(c()->totalCoinsText->text, std::to_string(coinsBefore + 5));
    // With the magnet on, the next lane's row comes to the car.
    Put(c()->PickUpSpawner, 6, 20, 1, 0);  // the magnet pickup
    engine->RunFor(1.5);
    ASSERT_TRUE(c()->IsMagnetActive());
    Put(c()->PickUpSpawner, 0, 40, 0, 0);
    engine->RunFor(4);
    EXPECT_EQ(SaveData::Instance->Coins, coinsBefore + 10);
    // The balance is in the save file, as the game loads it.
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, coinsBefore + 10);
}

TEST_F(LaneRunnerTest, AFuelCanRefillsTheTankUntilFull) {
    Start(true);
    engine->RunFor(30);
    const float low = c()->PetrolFiller->fillAmount;
    ASSERT_LT(low, 0.95f);
    Put(c()->PickUpSpawner, 3, 40, 1, 0);  // a fuel can
    ASSERT_TRUE(RunUntil([] { return GameManagernew::Instance().PetrolFilling; }, 4));
    ASSERT_TRUE(RunUntil([&] { return !GameManagernew::Instance().PetrolFilling; }, 4));
    EXPECT_EQ(c()->PetrolFiller->fillAmount, 1.0f);
    engine->RunFor(1);
    EXPECT_LT(c()->PetrolFiller->fillAmount, 1.0f) << "and drains again";
}

TEST_F(LaneRunnerTest, ALifterRideAddsItsBoosterAndPausesPickupsAndRampTrucksUntilItEnds) {
    Start(true);
    engine->RunFor(1);
    c()->boosterLifeTime = 2;
    c()->LoadTruck();
    EXPECT_FLOAT_EQ(c()->boosterLifeTime, 5);
    EXPECT_FLOAT_EQ(c()->maxBoosterLifeTime, 5);
    EXPECT_FALSE(c()->PickUpSpawner->activeSelf());
    EXPECT_FALSE(c()->RampTruckSpawner->activeSelf());
    engine->RunFor(4.5);
    EXPECT_FALSE(c()->PickUpSpawner->activeSelf());
    engine->RunFor(1);
    EXPECT_TRUE(c()->PickUpSpawner->activeSelf());
    EXPECT_TRUE(c()->RampTruckSpawner->activeSelf());
    EXPECT_FALSE(c()->LifterTruckSpawner->activeSelf());
    EXPECT_FALSE(c()->_LifterTruck);
}

}  // namespace
