// The test grounds a player opens with --kit-test: each opens with its kit, camera and
// controls, and the keyboard and on-screen buttons move the kit as a player expects.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/game_setup.h"
#include "content/kits/kit_test_ground.h"
#include "engine/anim/ragdoll.h"
#include "engine/input/input_system.h"
#include "engine/kits/boat.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "support/headless_engine.h"

namespace kits_test {
namespace {

using eng::KeyCode;
using kits::KitTest;

// Each test opens one kit's ground in a new engine and then drives it through the input system, by
// keys or named virtual buttons, instead of calling the controller. What is measured therefore
// covers the whole way from input to movement.
class KitGroundFixture : public ::testing::Test {
protected:
    // Results are left in the engine and player fields, because gtest's fatal assertions can be
    // used only in functions that return void. The other helpers need the engine made here, so
    // this comes first in each test.
    void Open(KitTest kit) {
        engine = std::make_unique<eng::Engine>(
            content::OfflineHeadlessOptions(test_support::FreshDir("kitground")));
        content::GameSetup setup;
        content::InstallSystems(*engine, setup);
        kits::StartKitTest(*engine, kit);
        engine->RunFor(0.5);
        player = kits::KitTestPlayer(engine->world());
        ASSERT_NE(player, nullptr);
        ASSERT_NE(engine->world().FindWithTag("MainCamera"), nullptr);
    }
    eng::InputSystem& input() { return *engine->GetSystem<eng::InputSystem>(); }
    // The extra frame after the release lets the key-up be processed before the test reads
    // anything or presses the next key. Other keys and buttons keep their state, so inputs can be
    // combined by setting one down before holding another.
    void Hold(KeyCode k, double seconds) {
        input().QueueKey(k, true);
        engine->RunFor(seconds);
        input().QueueKey(k, false);
        engine->RunFor(1.0 / 60);
    }
    void HoldButton(const char* name, double seconds) {
        input().SetVirtualButton(name, true);
        engine->RunFor(seconds);
        input().SetVirtualButton(name, false);
        engine->RunFor(1.0 / 60);
    }
    // Two frames' worth at 60 Hz, followed by the release frame from Hold, which suits switches
    // such as flying or the engine.
    void Tap(KeyCode k) { Hold(k, 1.0 / 30); }
    void TearDown() override { engine.reset(); }
    std::unique_ptr<eng::Engine> engine;
    // Borrowed from the world, so it is valid only while the engine lives.
    eng::GameObject* player = nullptr;
};

TEST_F(KitGroundFixture, BikeRidesOnTheArrowsAndOnTheGasButton) {
    Open(KitTest::Bike);
    auto* bike = player->GetComponent<eng::Motorbike>();
    ASSERT_NE(bike, nullptr);
    Hold(KeyCode::UpArrow, 5);
    EXPECT_GT(bike->speedKmh(), 40);
    EXPECT_GT(bike->transform().up().y, 0.95f);
    Hold(KeyCode::DownArrow, 4);
    EXPECT_LT(bike->speedKmh(), 10);
    HoldButton("BikeThrottle", 3);
    EXPECT_GT(bike->speedKmh(), 25) << "the on-screen GAS";
    const float yaw = bike->transform().eulerAngles().y;
    // The throttle is set directly and left down, so the bike turns under power while HoldButton
    // works the steering.
    input().SetVirtualButton("BikeThrottle", true);
    HoldButton("BikeRight", 1.5);
    // The signed difference copes with the wrap at 360 degrees: from 350 to 5 it gives 15, a turn
    // to the right.
    EXPECT_GT(eng::DeltaAngle(yaw, bike->transform().eulerAngles().y), 10) << "the on-screen >";
}

// On the bike's test ground, a head-on hit at some 45 km/h throws the rider, who lies beside
// the bike for the rest, moved by the physics alone (the grips' IK, still set from the ride,
// pulled its hands and feet about at some 20 m/s), and then rides again. Its contacts kept
// while bodies rest are the same as read again.
TEST_F(KitGroundFixture, ARiderThrownOnTheBikeGroundLiesStillThenRidesAgain) {
    Open(KitTest::Bike);
    auto* bike = player->GetComponent<eng::Motorbike>();
    ASSERT_NE(bike, nullptr);
    auto& physics = *engine->GetSystem<eng::PhysicsSystem>();
    // Switched on before the ride, so contacts kept through the crash and the rest are compared
    // too. The count of differing manifolds is read at the end and must be zero.
    eng::PhysicsAccess::CrossCheckRestingContacts(physics, true);
    eng::Transform* mount = bike->riderMount();
    ASSERT_NE(mount, nullptr);
    ASSERT_GT(mount->childCount(), 0);
    // The reference is taken while the rider is still seated, because the throw clears its parent
    // and it could no longer be reached through the mount.
    eng::Transform& rider = mount->GetChild(0);
    auto* ragdoll = rider.gameObject().GetComponent<eng::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    auto* wall = engine->world().Create("Wall");
    // The wall stands square to the bike's heading. Its centre is 45 m ahead and 1 m up, so with a
    // size of 8 by 2 by 1 its near face is 44.5 m away and it reaches from the bike's own height
    // to 2 m above it.
    wall->transform().SetPositionAndRotation(
        bike->transform().position() + bike->transform().forward() * 45 + eng::Vector3(0, 1, 0),
        bike->transform().rotation());
    wall->AddComponent<eng::BoxCollider>()->size = {8, 2, 1};
    input().QueueKey(KeyCode::UpArrow, true);
    bool crashed = false;
    // Gives the bike at most 12 s to reach the wall and stops on the frame of the crash, so the
    // timing below counts from the impact.
    for (int i = 0; i < 60 * 12 && !crashed; ++i) {
        engine->Step(1.0 / 60);
        // Letting go above 45 km/h makes the bike coast into the wall near that speed instead of
        // gaining more.
        if (bike->speedKmh() > 45) input().QueueKey(KeyCode::UpArrow, false);
        crashed = bike->crash;
    }
    // Covers a crash below 45 km/h, where the key would still be down while the rider lies there.
    input().QueueKey(KeyCode::UpArrow, false);
    ASSERT_TRUE(crashed);
    EXPECT_EQ(rider.parent(), nullptr) << "thrown off";
    float fastest = 0;
    for (int i = 0; i < 60 * 2; ++i) {
        engine->Step(1.0 / 60);
        // The first 90 frames, 1.5 s of tumbling, are skipped. The fastest limb is then taken over
        // frames 90 to 119, the last half second of this loop.
        if (i >= 90) fastest = std::max(fastest, ragdoll->maxLimbSpeed());  // from 3.5 s on
    }
    EXPECT_LT(fastest, 2.0f) << "lying by the bike, m/s";
    // With the 2 s already stepped this makes 6 s since the crash, one more than the rest.
    engine->RunFor(4.0);  // the rest is 5 s
    EXPECT_EQ(rider.parent(), mount) << "on the bike again after the rest";
    EXPECT_EQ(eng::PhysicsAccess::Resting(physics).differingManifolds, 0u);
}

TEST_F(KitGroundFixture, HeroWalksOnTheKeysAndFliesOnF) {
    Open(KitTest::Hero);
    auto* hero = player->GetComponent<eng::HeroController>();
    ASSERT_NE(hero, nullptr);
    const eng::Vector3 a = hero->transform().position();
    Hold(KeyCode::W, 2);
    // The two seconds include starting from a stand, so the limit lies below the 3 m that a steady
    // 1.5 m/s would cover.
    EXPECT_GT((hero->transform().position() - a).magnitude(), 2.5f);
    Tap(KeyCode::F);
    engine->RunFor(1);
    EXPECT_TRUE(hero->isFlying());
    HoldButton("HeroJump", 1);  // climbs while flying
    EXPECT_GT(hero->transform().position().y, 3);
    Tap(KeyCode::F);
    engine->RunFor(3);
    EXPECT_TRUE(hero->isGrounded());
}

TEST_F(KitGroundFixture, HelicopterStartsOnTheEngineButtonAndClimbs) {
    Open(KitTest::Helicopter);
    auto* heli = player->GetComponent<eng::DroneController>();
    ASSERT_NE(heli, nullptr);
    const float y0 = heli->transform().position().y;
    // The climb key is held with the engine off first, so the later climb can be put down to the
    // engine button.
    Hold(KeyCode::Space, 2);
    EXPECT_NEAR(heli->transform().position().y, y0, 0.05f) << "engine off";
    HoldButton("DroneEngine", 0.1);
    Hold(KeyCode::Space, 3);
    EXPECT_GT(heli->transform().position().y, y0 + 8);
    auto* alt = engine->world().Find("AltitudeText")->GetComponent<eng::Text>();
    EXPECT_NE(alt->text, "00 Altitude");
}

TEST_F(KitGroundFixture, AeroplaneRollsDownTheRunwayOnThrottle) {
    Open(KitTest::Aeroplane);
    auto* plane = player->GetComponent<eng::DroneController>();
    ASSERT_NE(plane, nullptr);
    Tap(KeyCode::G);  // the engine
    Hold(KeyCode::Space, 16);
    // Read one frame after the throttle is let go. The next hold pulls the stick back with no
    // throttle key down, so the plane has to lift off on the speed it has gathered.
    EXPECT_GT(plane->speed(), 0.9f * plane->takeOffSpeed);
    Hold(KeyCode::DownArrow, 6);  // stick back
    EXPECT_GT(plane->transform().position().y, 10) << "flying";
}

TEST_F(KitGroundFixture, BoatRunsOnTheLakeOnGas) {
    Open(KitTest::Boat);
    auto* boat = player->GetComponent<eng::Boat>();
    ASSERT_NE(boat, nullptr);
    EXPECT_TRUE(boat->inWater());
    HoldButton("Throttle", 8);
    EXPECT_GT(boat->controller()->speed, 30);
    // The lower bound on height catches a boat that gathers speed but sinks.
    EXPECT_GT(boat->transform().position().y, -1.0f);
}

}  // namespace
}  // namespace kits_test
