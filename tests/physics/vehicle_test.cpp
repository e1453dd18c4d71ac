// The car kit driving like a game car: acceleration, steering, brakes, handbrake stops,
// ramps, loops, landings, resets, the AI driver and determinism.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_camera.h"
#include "physics_fixture.h"
#include "support/headless_engine.h"
#include "test_track.h"

namespace physics_test {
namespace {

using eng::Quaternion;

// Each test builds its own ground and car, lets the car drop and rest, then sets inputs and steps
// the engine. SetPlayerInputs takes throttle, brake, steering and handbrake in that order. Its
// values stay in force over later Run calls until they are set again, which several tests rely on.
class VehicleFixture : public PhysicsFixture {
protected:
    // The ground's top is at y = 0 (a 1 m thick box centred at -0.5), so the car starts 0.6 m up
    // and has to fall onto its wheels. Measure nothing that depends on wheel contact before
    // Settle. Each call adds another ground, so call it once per test.
    eng::VehicleController* FlatCar() {
        FlatGround(world());
        return MakeCar(world(), {0, 0.6f, 0});
    }
    // Runs until the car has rested on its wheels.
    void Settle() { Run(1.0); }
};

TEST_F(VehicleFixture, CarRestsOnItsWheels) {
    auto* car = FlatCar();
    engine->Step(1.0 / 60);
    EXPECT_EQ(car->wheels().size(), 4u) << "known from the first frame";
    Settle();
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_LT(car->speed, 1.0f);
    EXPECT_GT(car->transform().up().y, 0.999f);
    float y = car->transform().position().y;
    // The car started at 0.6 m, so a height between 0 and 0.4 shows that it came down onto its
    // suspension and did not sink through the road.
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 0.4f);
    EXPECT_FALSE(car->FindWheel(true, true)->transform().localPosition().x > 0)
        << "front left is on the left";
}

// The corners are told by where each wheel is on the car, however the wheels hang: under a
// plain group, or one turned half round or mirrored (so a wheel's own local x has the other
// sign from its side of the car).
TEST_F(VehicleFixture, EachCornerFindsTheWheelOnThatSideHoweverTheWheelsHang) {
    // A half turn about Y and a scale of -1 along X both negate x: a wheel at x = -1 on the car
    // sits at x = +1 inside such a group. The side must therefore come from the car's space, not
    // from the wheel's own local position.
    const struct {
        const char* name;
        Quaternion rotation;
        eng::Vector3 scale;
        bool flipsLocalX;
    } cases[] = {
        {"under a plain group", Quaternion::identity(), eng::Vector3::one(), false},
        {"under a group turned half round", Quaternion::Euler(0, 180, 0), eng::Vector3::one(),
         true},
        {"under a mirrored group", Quaternion::identity(), {-1, 1, 1}, true},
    };
    FlatGround(world());
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* car = MakeCar(world(), {x, 0.6f, 0});
        // The earlier cars stay in the world, so each new one stands 20 m further along to keep
        // clear of them.
        x += 20;
        auto* group = world().Create("Axles", &car->transform());
        group->transform().SetLocalRotation(c.rotation);
        group->transform().SetLocalScale(c.scale);
        // The wheels are hung anew before the first step, so the kit first runs with them already
        // under the group. The checks below count on the wheels keeping their world positions,
        // which is what changes the sign of their local x.
        for (eng::VehicleWheel* w : car->gameObject().GetComponentsInChildren<eng::VehicleWheel>())
            w->transform().SetParent(&group->transform());
        Settle();
        ASSERT_EQ(car->wheels().size(), 4u);
        std::vector<eng::VehicleWheel*> found;
        for (bool front : {true, false})
            for (bool left : {true, false}) {
                eng::VehicleWheel* w = car->FindWheel(front, left);
                ASSERT_NE(w, nullptr) << "front " << front << " left " << left;
                EXPECT_EQ(w->steer, front);
                const float side =
                    car->transform().InverseTransformPoint(w->transform().position()).x;
                EXPECT_EQ(side < 0, left) << "front " << front << " at x " << side;
                // The two flags act as an exclusive or. For a left wheel in a flipping group, left
                // and flipsLocalX are both true, so the expected local x is not negative.
                EXPECT_EQ(w->transform().localPosition().x < 0, left != c.flipsLocalX);
                found.push_back(w);
            }
        // std::unique only drops neighbouring repeats, hence the sort. If one wheel answered for
        // two corners, the returned end would come before the vector's end.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(std::unique(found.begin(), found.end()), found.end()) << "four different wheels";
    }
}

TEST_F(VehicleFixture, FullThrottleReaches80KmhWithin10Seconds) {
    auto* car = FlatCar();
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    float reachedAt = -1;
    // At most 600 steps of 1/60 s, which is 10 s. The -1 stands for "not reached", and i + 1
    // counts the step just taken, so reaching the speed on the first step gives 1/60 s.
    for (int i = 0; i < 600 && reachedAt < 0; ++i) {
        engine->Step(1.0 / 60);
        if (car->speed >= 80) reachedAt = static_cast<float>(i + 1) / 60;
    }
    ASSERT_GT(reachedAt, 0) << "top " << car->speed;
    EXPECT_EQ(car->direction(), eng::VehicleDirection::Forward);
    EXPECT_NEAR(car->transform().position().x, 0, 0.5f) << "drives straight";
    EXPECT_GT(car->transform().position().z, 30);
    // speed is in km/h and bodySpeed in m/s, so 80 km/h matches about 22.2 m/s.
    EXPECT_NEAR(car->bodySpeed() * 3.6f, car->speed, 1.0f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

TEST_F(VehicleFixture, SteeringRightTurnsRightAndLeftTurnsLeft) {
    // Both cars share one world, 200 m apart at the start, and the first keeps driving with its
    // last inputs while the second is tested. The right turn must come first, because only that
    // round creates the ground.
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        auto* car = MakeCar(world(), {steer * 100, 0.6f, 0});
        if (steer > 0) FlatGround(world());
        Settle();
        car->SetPlayerInputs(0.6f, 0, 0, 0);
        Run(3.0);
        float yaw0 = car->transform().eulerAngles().y;
        car->SetPlayerInputs(0.6f, 0, steer, 0);
        Run(1.5);
        // DeltaAngle takes the short way round, so passing 0 degrees does no harm: a left turn
        // from 0 to 330 gives -30, and times the steering of -1 that is 30, above the limit of 20.
        float turned = eng::DeltaAngle(yaw0, car->transform().eulerAngles().y);
        EXPECT_GT(turned * steer, 20) << "yaw went the way of the steering";
        EXPECT_GT(car->transform().up().y, 0.95f) << "stays on its wheels";
    }
}

TEST_F(VehicleFixture, BrakingStopsTheCarThenHoldingBrakeReverses) {
    auto* car = FlatCar();
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(6.0);
    ASSERT_GT(car->speed, 60);
    car->SetPlayerInputs(0, 1, 0, 0);
    float stoppedAfter = -1;
    for (int i = 0; i < 600 && stoppedAfter < 0; ++i) {
        engine->Step(1.0 / 60);
        if (car->speed < 1) stoppedAfter = static_cast<float>(i + 1) / 60;
    }
    ASSERT_GT(stoppedAfter, 0);
    EXPECT_LT(stoppedAfter, 5.0f);
    // The brake input is left at 1 on purpose: the same held pedal that stopped the car now has to
    // send it backwards.
    Run(2.0);
    EXPECT_EQ(car->direction(), eng::VehicleDirection::Reverse);
    // speed stays positive in reverse, as the last checks show, so the direction of travel is read
    // from the velocity along the car's forward axis.
    EXPECT_LT(eng::Vector3::Dot(car->rigid()->velocity(), car->transform().forward()), -1.0f);
    // Held on, reverse stays a manoeuvring speed.
    Run(10.0);
    EXPECT_LE(car->speed, 32.0f);
    EXPECT_GT(car->speed, 15.0f);
}

// The finish target's stop: externally controlled, brake, steering and handbrake at 1 and a
// linear drag of 1 on the body; the player's full throttle is ignored.
TEST_F(VehicleFixture, FinishStopHaltsTheCarWithinAFewSeconds) {
    auto* car = FlatCar();
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(6.0);
    ASSERT_GT(car->speed, 60);
    // The inputs below are written straight to the fields, with the player's control switched off
    // first. The full throttle set earlier is never cleared by a new SetPlayerInputs call, so the
    // car stops only if that input no longer counts.
    car->canControl = false;
    car->externallyControlled = true;
    car->brakeInput = 1;
    car->steerInput = 1;
    car->handbrakeInput = 1;
    car->throttleInput = 0;
    car->rigid()->SetDrag(1);
    Run(4.0);
    EXPECT_LT(car->speed, 1.0f);
    // For the player, a held brake turns into reverse after the stop. Two more seconds show that
    // this does not happen under external control.
    Run(2.0);
    EXPECT_LT(car->speed, 1.0f) << "and it stays stopped, no reversing away";
    EXPECT_GT(car->transform().up().y, 0.9f);
}

TEST_F(VehicleFixture, HandbrakeInACornerMakesTheTailSlide) {
    auto* car = FlatCar();
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(4.0);
    car->SetPlayerInputs(0.3f, 0, 1, 1);
    float maxSlip = 0;
    // The angle is sampled after every step for one second and the largest kept, since a slide may
    // be over by the end.
    for (int i = 0; i < 60; ++i) {
        engine->Step(1.0 / 60);
        auto v = car->rigid()->velocity();
        // Near standstill the direction of the velocity means little, so slower samples are
        // skipped.
        if (v.magnitude() > 3) {
            // Rounding can take the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp. A dot product of 0.978 is about 12 degrees, the slip the test
            // asks for.
            float slip = std::acos(std::clamp(
                eng::Vector3::Dot(v.normalized(), car->transform().forward()), -1.0f, 1.0f));
            maxSlip = std::max(maxSlip, slip * eng::kRad2Deg);
        }
    }
    EXPECT_GT(maxSlip, 12) << "degrees between heading and travel";
    EXPECT_GT(car->transform().up().y, 0.9f) << "drifts without rolling over";
}

TEST_F(VehicleFixture, PlayerInputIsIgnoredWithoutControlAndEngine) {
    auto* car = FlatCar();
    Settle();
    car->canControl = false;
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(2.0);
    EXPECT_LT(car->speed, 1.0f) << "no control: the car holds still";
    // Control comes back and the engine stops with no step in between, so the throttle set above
    // cannot move the car yet. It is still held when StartEngine is called, and the car then pulls
    // away without new input.
    car->canControl = true;
    car->KillEngine();
    Run(2.0);
    EXPECT_LT(car->speed, 1.0f) << "engine off";
    EXPECT_EQ(car->engineSoundVolume(), 0);
    car->StartEngine();
    Run(2.0);
    EXPECT_GT(car->speed, 20);
    car->maxEngineSoundVolume = 0;
    EXPECT_EQ(car->engineSoundVolume(), 0);
}

TEST_F(VehicleFixture, TopSpeedAndTorqueSettingsApply) {
    auto* car = FlatCar();
    car->maxspeed = 60;
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(10.0);
    EXPECT_NEAR(car->speed, 60, 4);
    // The limit and the torque change on a moving car that is already at its old top speed with
    // the throttle held. A gain of 15 km/h in one second means an average of over 4 m/s².
    car->maxspeed = 500;  // the boosted super-hero level
    car->engineTorque = 10000;
    float before = car->speed;
    Run(1.0);
    EXPECT_GT(car->speed, before + 15);
}

TEST_F(VehicleFixture, JumpFromARampLandsOnItsWheels) {
    FlatGround(world());
    // The ramp's lip is at z = 60 + 12 = 72 and 3 m up, a slope of about 14 degrees.
    Ramp(world(), 60, 12, 3, 8);
    auto* car = MakeCar(world(), {0, 0.6f, 0});
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    bool airborne = false;
    float maxHeight = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        engine->Step(1.0 / 60);
        // One step with all four wheels off the ground is enough, and the flag then stays set
        // through the landing.
        if (car->groundedWheelCount() == 0) airborne = true;
        maxHeight = std::max(maxHeight, car->transform().position().y);
        // The throttle is held up to the lip and let go only beyond it and above 100 km/h. The
        // loop still runs its full 8 s, so the last checks see the car after the landing.
        if (car->maxspeed > 0 && car->transform().position().z > 72 && car->speed > 100)
            car->SetPlayerInputs(0, 0, 0, 0);
    }
    EXPECT_TRUE(airborne);
    EXPECT_GT(maxHeight, 3.0f);
    EXPECT_GT(car->transform().position().z, 100);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_GT(car->transform().up().y, 0.95f) << "landed on its wheels";
    EXPECT_LT(car->rigid()->angularVelocity().magnitude(), 1.0f);
}

TEST_F(VehicleFixture, DropFromAHeightDoesNotExplode) {
    FlatGround(world());
    auto* car = MakeCar(world(), {0, 25, 0}, Quaternion::Euler(15, 0, 10));
    Run(5.0);
    auto p = car->transform().position();
    // An unstable solver shows up as infinite or NaN coordinates, so these are checked before the
    // ranges.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(p.y, 1.0f);
    EXPECT_LT(car->speed, 3.0f);
    EXPECT_LT(std::fabs(p.x) + std::fabs(p.z), 5.0f) << "no bounce away";
}

TEST_F(VehicleFixture, ResetPutsTheCarBackOnItsWheelsAtRest) {
    auto* car = FlatCar();
    Settle();
    car->SetPlayerInputs(1, 0, 1, 0);
    Run(3.0);
    // Upside down somewhere, then reset.
    car->transform().SetRotation(Quaternion::Euler(0, 0, 180));
    Run(1.0);
    car->ResetVehicle({20, 0.6f, 20}, Quaternion::Euler(0, 90, 0));
    // Full throttle and steering were still held through the roll and the reset. They are cleared
    // before the next step, or the car would drive away from the spot it was put on.
    car->SetPlayerInputs(0, 0, 0, 0);
    Run(1.5);
    EXPECT_NEAR(car->transform().position().x, 20, 0.3f);
    EXPECT_NEAR(car->transform().position().z, 20, 0.3f);
    EXPECT_NEAR(eng::DeltaAngle(car->transform().eulerAngles().y, 90), 0, 2);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_LT(car->speed, 1.0f);
}

// The level's wheel rays must not land on trigger volumes (a checkpoint under the road).
TEST_F(VehicleFixture, CarDrivingThroughATriggerGetsOneEnterAndOneExit) {
    auto* car = FlatCar();
    // The volume reaches from y = -1 to 3 and from z = 39 to 41, so it lies both below and above
    // the road surface where the wheels pass.
    auto* gate = Box("Checkpoint", {0, 1, 40}, {10, 4, 2}, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    auto* carLog = car->gameObject().AddComponent<ContactLog>();
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(6.0);
    // The car must be well past the far side at z = 41 before the exit can be expected.
    ASSERT_GT(car->transform().position().z, 60);
    // The whole log is compared, so a second enter from another part of the car, or any other
    // line, fails the test.
    EXPECT_EQ(gateLog->lines, (std::vector<std::string>{"TriggerEnter:Body", "TriggerExit:Body"}));
    EXPECT_EQ(carLog->lines,
              (std::vector<std::string>{"TriggerEnter:Checkpoint", "TriggerExit:Checkpoint"}));
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

// The moving platform of the stunt levels carries the car by making it a child of the
// platform, whose animation moves its transform.
TEST_F(VehicleFixture, CarParentedToAMovingPlatformIsCarried) {
    auto* platform = Box("Platform", {0, -0.25f, 0}, {8, 0.5f, 10});
    platform->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    auto* car = MakeCar(world(), {0, 0.6f, 0});
    Settle();
    ASSERT_EQ(car->groundedWheelCount(), 4);
    // The car becomes a child only once it rests on the platform. Its local height is then
    // measured from the platform's centre, 0.25 m below the top.
    car->transform().SetParent(&platform->transform());
    for (int i = 0; i < 120; ++i) {  // 2 s at 3 m/s along x, 1 m/s up
        // The platform moves before each step, so the physics sees its new place in that same
        // step. 120 steps of 3/60 m add up to the 6 m expected along x.
        platform->transform().Translate({3.0f / 60, 1.0f / 60, 0}, eng::Space::World);
        engine->Step(1.0 / 60);
    }
    EXPECT_NEAR(car->transform().position().x, 6, 0.3f);
    EXPECT_NEAR(car->transform().position().y - platform->transform().position().y,
                car->transform().localPosition().y, 1e-3f);
    EXPECT_GT(car->transform().localPosition().y, 0.0f) << "still on the platform's top";
    EXPECT_LT(car->transform().localPosition().y, 0.6f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    car->transform().SetParent(nullptr);
    Run(1.0);
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

// Level code may strip a car (a wheel knocked off, the body removed for a cut-scene): the
// kit carries on with what is left and never touches what is gone.
TEST_F(VehicleFixture, RemovingWheelsOrTheBodyLeavesAWorkingCar) {
    auto* car = FlatCar();
    Settle();
    car->SetPlayerInputs(1, 0, 0, 0);
    Run(1.0);
    world().Destroy(&car->FindWheel(true, true)->gameObject());
    Run(1.0);
    EXPECT_EQ(car->wheels().size(), 3u);
    world().Destroy(car->rigid());
    Run(0.5);
    // The reset has to work without a body too. It leaves the car 2 m up, from where the new body
    // added below lets it fall onto its remaining wheels.
    car->ResetVehicle({0, 2, 0}, Quaternion::identity());
    Run(0.5);
    EXPECT_EQ(car->groundedWheelCount(), 0) << "no body: no wheel contact";
    auto* rb = car->gameObject().AddComponent<eng::Rigidbody>();
    rb->SetMass(1200);
    Run(1.5);
    EXPECT_EQ(car->wheels().size(), 3u);
    // With one front wheel gone the car may tip, so two of the three wheels on the ground are
    // enough.
    EXPECT_GE(car->groundedWheelCount(), 2) << "a new body: the car drives on it";
}

TEST_F(VehicleFixture, ActiveVehicleRegistryForgetsADestroyedCar) {
    auto* car = FlatCar();
    eng::ActiveVehicle::Set(car);
    EXPECT_EQ(eng::ActiveVehicle::Get(), car);
    // The registry is not cleared by hand: it must give null by itself once the car's object is
    // gone, not a dangling pointer.
    world().Destroy(&car->gameObject());
    Run(0.1);
    EXPECT_EQ(eng::ActiveVehicle::Get(), nullptr);
}

TEST_F(VehicleFixture, CameraFollowsHoldsFieldOfViewAndMovesItsPivot) {
    auto* car = FlatCar();
    auto* rig = world().Create("CarCamera");
    auto* cam = rig->AddComponent<eng::VehicleCamera>();
    cam->SetTarget(car);
    Settle();
    // In the car's own space the camera should sit at minus its distance along z and at its height
    // along y, whichever way the car points.
    auto behind = car->transform().InverseTransformPoint(rig->transform().position());
    EXPECT_NEAR(behind.z, -cam->distance, 0.2f);
    EXPECT_NEAR(behind.y, cam->height, 0.2f);
    car->SetPlayerInputs(1, 0, 0.3f, 0);
    Run(5.0);
    float d = eng::Vector3::Distance(rig->transform().position(), car->transform().position());
    EXPECT_LT(d, cam->distance + 6) << "keeps up with the car";
    EXPECT_GT(d, 3);

    cam->SetFixedFieldOfView(70);
    Run(2.0);
    EXPECT_NEAR(cam->currentFieldOfView(), 70, 0.5f);
    cam->ReleaseFieldOfView();
    Run(2.0);
    EXPECT_NEAR(cam->currentFieldOfView(), cam->fieldOfView, 0.5f);

    cam->SetPivot({2, 1, 3}, Quaternion::Euler(0, 45, 0));
    // No step runs between setting the pivot and reading it, so both SetPivot and ResetPivot have
    // to act at once.
    EXPECT_EQ(cam->pivot->transform().localPosition(), eng::Vector3(2, 1, 3));
    cam->ResetPivot();
    EXPECT_EQ(cam->pivot->transform().localPosition(), eng::Vector3::zero());
    EXPECT_EQ(cam->pivot->transform().localRotation(), Quaternion::identity());
}

// The test track: a straight, a ramp jump, a landing, a loop and the run-out.
struct StuntTrack {
    // The two lists run in parallel: speeds[i] belongs to waypoints[i], so every point added needs
    // a speed added with it.
    std::vector<eng::Vector3> waypoints;
    std::vector<float> speeds;
    eng::Vector3 end;
};

StuntTrack BuildStuntTrack(eng::World& world) {
    StuntTrack t;
    FlatGround(world);
    Ramp(world, 60, 12, 2.5f, 8);
    // The loop has a radius of 11 m, is 6 m wide and shifts 8 m along X. With the default 64
    // segments its centreline has 15 points, and the top one is at y = 22 - 0.5 = 21.5.
    LoopTrack loop = Loop(world, 220, 11, 6, 8);
    for (float z : {20.0f, 50.0f, 70.0f, 110.0f, 150.0f, 190.0f, 210.0f}) {
        t.waypoints.push_back({0, 0.5f, z});
        // The four points up to z = 110 cover the ramp and landing at 75; the three after them
        // raise the speed to 110 for the loop.
        t.speeds.push_back(z < 130 ? 75.0f : 110.0f);
    }
    for (auto& p : loop.centreline) {
        t.waypoints.push_back(p);
        t.speeds.push_back(110);
    }
    for (float z : {240.0f, 280.0f, 320.0f}) {
        // The run-out follows the lane on which the loop ends, x = 8, not the lane of the start.
        t.waypoints.push_back({loop.exitX, 0.5f, z});
        t.speeds.push_back(70);
    }
    t.end = t.waypoints.back();
    return t;
}

TEST_F(VehicleFixture, AIDriverCompletesARampAndLoopTrack) {
    StuntTrack track = BuildStuntTrack(world());
    auto* car = MakeCar(world(), {0, 0.6f, 0});
    auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
    ai->waypoints = track.waypoints;
    ai->waypointSpeeds = track.speeds;
    float maxHeight = 0;
    bool upsideDownInLoop = false;
    for (int i = 0; i < 60 * 40 && !ai->finished(); ++i) {
        engine->Step(1.0 / 60);
        maxHeight = std::max(maxHeight, car->transform().position().y);
        // An up.y below -0.5 means more than 120 degrees from upright. Asking for two wheels in
        // contact at the same moment tells driving round the loop from falling out of it.
        if (car->transform().up().y < -0.5f && car->groundedWheelCount() >= 2)
            upsideDownInLoop = true;
    }
    EXPECT_TRUE(ai->finished()) << "stuck at waypoint " << ai->currentWaypoint() << " at "
                                << car->transform().position().z;
    // The driver can reset its car, so finishing alone would not show that the track was driven
    // without a break.
    EXPECT_EQ(ai->resets(), 0) << "no help needed";
    EXPECT_GT(maxHeight, 20) << "went over the top of the loop";
    EXPECT_TRUE(upsideDownInLoop) << "held the loop on its wheels";
    Run(4.0);
    EXPECT_LT(car->speed, 2) << "stops at the end";
    EXPECT_NEAR(car->transform().position().x, track.end.x, 3);

    ai->Restart();
    EXPECT_EQ(ai->currentWaypoint(), 0);
    EXPECT_FALSE(ai->finished());
}

TEST_F(VehicleFixture, AIDriverPlansSlowerSpeedsForTightCorners) {
    FlatGround(world());
    auto* car = MakeCar(world(), {0, 0.6f, 0});
    auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
    ai->targetSpeed = 100;
    // The route runs straight through point 1 and bends at point 2, from +Z to the direction (10,
    // 5), about 63 degrees, into a leg of only 11 m. No waypointSpeeds are given, so the straight
    // point gets the full targetSpeed.
    ai->waypoints = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {10, 0, 205}, {10, 0, 300}};
    Run(0.1);
    EXPECT_FLOAT_EQ(ai->PlannedSpeed(1), 100);
    EXPECT_LT(ai->PlannedSpeed(2), 50) << "a right-angle corner";
    EXPECT_GT(ai->PlannedSpeed(1), ai->PlannedSpeed(2));
}

// Same inputs, same world: the same final pose, bit for bit.
TEST(VehicleDeterminism, SameRunTwiceGivesTheSameFinalPose) {
    auto run = [] {
        eng::Engine e(test_support::HeadlessOptions(FreshDir("det")));
        e.AddSystem<eng::PhysicsSystem>();
        StuntTrack track;
        eng::VehicleController* car = nullptr;
        // The builder fills track and car by reference when the scene loads, so both must outlive
        // that call.
        e.scenes().SetBuildEntry(0, "Det", [&](eng::SceneBuild& b) {
            track = BuildStuntTrack(b.world());
            car = MakeCar(b.world(), {0, 0.6f, 0});
            auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
            ai->waypoints = track.waypoints;
            ai->waypointSpeeds = track.speeds;
        });
        e.scenes().LoadImmediately(0);
        e.RunFor(15.0);
        auto p = car->transform().position();
        auto q = car->transform().rotation();
        // The engine and its car end with this lambda, so the pose is copied out as plain floats.
        return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes allows no tolerance and even tells 0.0 from -0.0. The sizes are checked
    // first so that memcmp stays inside both vectors.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // a[2] is the final z. Beyond 150 the car has passed the ramp, so two cars that never moved
    // cannot pass as equal.
    EXPECT_GT(a[2], 150) << "the run went somewhere";
}

}  // namespace
}  // namespace physics_test
