// Every stage's route is passable by its kind of vehicle: the real kits, started at the
// stage's outermost parked poses, go along the route into the stage's checkpoint (the last
// stage's into the finish) in a sane time, without a reset and without touching the water
// resets unless they float. The car kit drives the car, the monster truck and the boat (its
// route driver at the wheel), the drone-flight kit flies the helicopter and the aeroplane and
// the motorbike kit rides the bike, with small pilots here in the player's place.
#include <algorithm>
#include <functional>
#include <string>

#include "content/vehicles/vehicle_templates.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/boat.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "map_fixture.h"

namespace openworld_test {
namespace {

using eng::Quaternion;

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

// Degrees to turn right (positive) from `t`'s heading to face `target` on the ground plane.
float HeadingError(const eng::Transform& t, Vector3 target) {
    const Vector3 to = target - t.position();
    return eng::DeltaAngle(t.eulerAngles().y, std::atan2(to.x, to.z) * eng::kRad2Deg);
}

float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Steps along a list of waypoints: the next one is taken when this one is within `radius`
// on the ground plane, or once it is behind.
struct Course {
    const std::vector<Vector3>* route = nullptr;
    size_t next = 0;
    Vector3 Target(const eng::Transform& t, float radius) {
        while (next + 1 < route->size()) {
            const Vector3 w = (*route)[next];
            const Vector3 to = w - t.position();
            const Vector3 ahead = t.forward();
            const bool behind =
                to.x * ahead.x + to.z * ahead.z < 0 && FlatDistance(w, t.position()) < 4 * radius;
            if (FlatDistance(w, t.position()) > radius && !behind) break;
            ++next;
        }
        return (*route)[next];
    }
};

// A helicopter pilot: holds the height of the next waypoint, turns to face it and tilts
// ahead at a speed that falls off near it, cancelling drift sideways.
void FlyHelicopter(eng::DroneController& d, Course& c) {
    const eng::Transform& t = d.transform();
    const Vector3 target = c.Target(t, 12);
    const Vector3 to = target - t.position();
    const Vector3 v = d.rigid()->velocity();
    const Vector3 ahead = Vector3(t.forward().x, 0, t.forward().z).normalized();
    const Vector3 right = Vector3(t.right().x, 0, t.right().z).normalized();
    const float err = HeadingError(t, target), dist = FlatDistance(target, t.position());
    eng::DroneInputs in;
    in.vertical = Clamp(to.y / 4, -1, 1);
    in.yaw = dist > 4 ? Clamp(err / 25, -1, 1) : 0;
    float want = std::min(22.0f, dist * 0.35f);
    if (std::fabs(err) > 30 || to.y > 15) want = 0;  // face it and climb first
    in.forward = Clamp((want - Vector3::Dot(v, ahead)) / 6, -1, 1);
    in.side = Clamp(-Vector3::Dot(v, right) / 4, -1, 1);
    d.SetInputs(in);
}

// An aeroplane pilot: full throttle and the rudder along the runway, rotating at take-off
// speed; in the air it holds about 36 m/s on the throttle, asks the stick for the attitude
// that puts its flight path on the next waypoint and banks towards it.
void FlyAeroplane(eng::DroneController& d, Course& c) {
    const eng::Transform& t = d.transform();
    const Vector3 target = c.Target(t, 40);
    const Vector3 to = target - t.position();
    const Vector3 v = d.rigid()->velocity();
    const float err = HeadingError(t, target);
    eng::DroneInputs in;
    if (d.grounded()) {
        in.vertical = 1;
        in.yaw = Clamp(err / 8, -1, 1);
        in.pitch = d.speed() > d.takeOffSpeed * 1.05f ? 0.5f : 0;
    } else {
        const float dist = std::max(FlatDistance(target, t.position()), 1.0f);
        const float wantPath = Clamp(std::atan2(to.y, dist) * eng::kRad2Deg, -8, 12);
        const float path =
            std::asin(Clamp(v.y / std::max(v.magnitude(), 1.0f), -1, 1)) * eng::kRad2Deg;
        in.vertical = Clamp((36 - d.speed()) / 4, -1, 1);
        in.pitch = Clamp((wantPath + (wantPath - path) * 1.5f) / 20, -1, 1);
        in.roll = Clamp(err * 1.5f, -30, 30) / 50;
        in.yaw = Clamp(err / 20, -0.5f, 0.5f);
    }
    d.SetInputs(in);
}

// A motorbike rider: leans towards the next waypoint and holds 60 km/h, less into a turn.
void RideBike(eng::Motorbike& bike, Course& c) {
    const eng::Transform& t = bike.transform();
    const Vector3 target = c.Target(t, 8);
    const float err = HeadingError(t, target);
    const float want = std::fabs(err) > 20 ? 30.0f : 60.0f;
    bike.externallyControlled = true;
    bike.steerInput = Clamp(err / 30, -1, 1);
    bike.throttleInput = bike.speedKmh() < want ? 1.0f : 0.0f;
    bike.brakeInput = bike.speedKmh() > want + 10 ? 0.5f : 0.0f;
}

struct Ride {
    eng::GameObject* body = nullptr;
    std::function<void()> control;  // once per frame, before the step
    std::function<int()> resets;    // help the kit needed on the way
};

class RouteFixture : public MapFixture {
protected:
    Quaternion Facing(const MapPose& p) { return Quaternion::Euler(0, p.yaw, 0); }

    // One of the stunt levels' vehicles (the car kit) at a pose, ready to be driven.
    eng::VehicleController* Car(int index, const MapPose& pose) {
        const auto& desc = vehicles::StuntVehicleDescs()[index];
        return world()
            .Instantiate(vehicles::StuntVehicleTemplate(desc), pose.position + Vector3(0, 0.6f, 0),
                         Facing(pose))
            ->GetComponent<eng::VehicleController>();
    }

    Ride Start(const openworld::MapStage& s, const MapPose& pose) {
        Ride r;
        switch (s.vehicle) {
            case Kind::Car:
            case Kind::MonsterTruck:
            case Kind::Boat: {
                eng::VehicleController* car = nullptr;
                if (s.vehicle == Kind::Boat) {
                    car = eng::MakeBoat(world(), eng::BoatDesc{},
                                        pose.position + Vector3(0, 0.3f, 0), Facing(pose))
                              ->controller();
                } else {
                    car = Car(s.vehicle == Kind::MonsterTruck ? vehicles::kMonsterTruckIndex : 0,
                              pose);
                }
                car->canControl = true;
                auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
                ai->waypoints = s.route;
                ai->targetSpeed = s.vehicle == Kind::Car ? 80 : 50;
                ai->waypointRadius = 8;
                r.body = &car->gameObject();
                r.resets = [ai] { return ai->resets(); };
                break;
            }
            case Kind::Helicopter:
            case Kind::Aeroplane: {
                eng::DroneDesc d;
                const bool heli = s.vehicle == Kind::Helicopter;
                d.model = heli ? eng::FlightModel::Helicopter : eng::FlightModel::Aeroplane;
                d.name = heli ? "Helicopter" : "Aeroplane";
                auto* drone =
                    eng::MakeDrone(world(), d, pose.position + Vector3(0, 0.05f, 0), Facing(pose));
                drone->engineOn = true;
                auto course = std::make_shared<Course>(Course{&s.route});
                r.body = &drone->gameObject();
                r.control = [drone, course, heli] {
                    heli ? FlyHelicopter(*drone, *course) : FlyAeroplane(*drone, *course);
                };
                r.resets = [] { return 0; };
                break;
            }
            case Kind::Bike: {
                auto* bike = eng::MakeMotorbike(world(), eng::MotorbikeDesc{},
                                                pose.position + Vector3(0, 0.2f, 0), Facing(pose));
                auto course = std::make_shared<Course>(Course{&s.route});
                r.body = &bike->gameObject();
                r.control = [bike, course] { RideBike(*bike, *course); };
                r.resets = [bike] { return bike->crash ? 1 : 0; };
                break;
            }
        }
        return r;
    }
};

struct StageCase {
    int stage;
    double limit;  // seconds of game time the stage may take
};

class StageRoutes : public RouteFixture, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageRoutes, TheKitGoesFromTheOutermostParkedPosesIntoTheCheckpoint) {
    const StageCase sc = GetParam();
    ASSERT_EQ(map.stages.size(), 6u);
    const openworld::MapStage& s = map.stages[sc.stage];
    const MapVolume goal = sc.stage == 5 ? map.finish : s.checkpoint;
    for (size_t p : {size_t{0}, s.parked.size() - 1}) {
        SCOPED_TRACE("parked pose " + std::to_string(p));
        Ride r = Start(s, s.parked[p]);
        bool reached = false, wet = false;
        double t = 0;
        float lowest = 1e9f, highest = -1e9f;
        for (; t < sc.limit && !reached; t += 1.0 / 60) {
            if (r.control) r.control();
            engine->Step(1.0 / 60);
            const Vector3 at = r.body->transform().position();
            reached = Inside(goal, at, 1.5f);
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
            if (s.vehicle != Kind::Boat && InWaterReset(at)) wet = true;
        }
        const Vector3 at = r.body->transform().position();
        EXPECT_TRUE(reached) << "stopped at " << at.x << ", " << at.y << ", " << at.z << " after "
                             << t << " s";
        EXPECT_EQ(r.resets(), 0) << "needed help";
        EXPECT_FALSE(wet) << "went into the lake";
        if (s.vehicle == Kind::MonsterTruck) {
            EXPECT_GT(highest, 8) << "over the hills, not round them";
        }
        if (s.vehicle == Kind::Boat) {
            EXPECT_GT(lowest, map.waterLevel - 1.5f) << "sank";
        }
        world().Destroy(r.body);
        engine->Step(1.0 / 60);
    }
}

// Every ramp is a jump: the car kit, driven at it from 60 m back at 60 km/h, leaves the ground
// off its lip, lands upright and drives on.
TEST_F(RouteFixture, EveryRampLaunchesTheCarAndItLandsOnItsWheels) {
    ASSERT_FALSE(map.ramps.empty());
    for (size_t i = 0; i < map.ramps.size(); ++i) {
        SCOPED_TRACE("ramp " + std::to_string(i));
        const openworld::MapRamp& ramp = map.ramps[i];
        const Vector3 ahead = Quaternion::Euler(0, ramp.foot.yaw, 0) * Vector3::forward();
        const Vector3 foot = ramp.foot.position;
        auto* car = Car(0, {foot - ahead * 60, ramp.foot.yaw});
        car->canControl = true;
        auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
        ai->waypoints = {foot - ahead * 20, foot + ahead * ramp.size.z,
                         foot + ahead * (ramp.size.z + 60)};
        ai->waypointSpeeds = {60, 60, 40};
        ai->targetSpeed = 60;
        float highest = -1e9f, air = 0, longestAir = 0;
        for (int f = 0; f < 60 * 20 && !ai->finished(); ++f) {
            engine->Step(1.0 / 60);
            highest = std::max(highest, car->transform().position().y);
            air = car->groundedWheelCount() == 0 ? air + 1.0f / 60 : 0;
            longestAir = std::max(longestAir, air);
        }
        EXPECT_TRUE(ai->finished()) << "stopped at waypoint " << ai->currentWaypoint();
        EXPECT_EQ(ai->resets(), 0);
        EXPECT_GT(highest, foot.y + ramp.size.y) << "up to the lip, not round it";
        EXPECT_GT(longestAir, 0.4f) << "seconds off the ground";
        EXPECT_GT(car->transform().up().y, 0.9f) << "on its wheels";
        world().Destroy(&car->gameObject());
        engine->Step(1.0 / 60);
    }
}

// Every loop goes round: the car kit, run up to 110 km/h along the shoulder, holds the loop
// on its wheels upside down at the top and leaves it on the exit lane.
TEST_F(RouteFixture, EveryLoopTakesTheCarRoundOnItsWheels) {
    ASSERT_FALSE(map.loops.empty());
    for (size_t i = 0; i < map.loops.size(); ++i) {
        SCOPED_TRACE("loop " + std::to_string(i));
        const openworld::MapLoop& loop = map.loops[i];
        const Quaternion facing = Quaternion::Euler(0, loop.entry.yaw, 0);
        const Vector3 ahead = facing * Vector3::forward(), right = facing * Vector3::right();
        const Vector3 entry = loop.entry.position;
        auto* car = Car(0, {entry - ahead * 250, loop.entry.yaw});
        car->canControl = true;
        auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
        ai->waypoints = {entry - ahead * 100, entry - ahead * 10};
        for (int k = 1; k < 12; ++k) {  // round the loop, half a metre in from the road
            const float th = eng::kPi * 2 * static_cast<float>(k) / 12;
            const float r = loop.radius - 0.5f;
            ai->waypoints.push_back(entry + right * (loop.shift * static_cast<float>(k) / 12) +
                                    Vector3::up() * (loop.radius - r * std::cos(th)) +
                                    ahead * (r * std::sin(th)));
        }
        for (float d : {40.0f, 90.0f})
            ai->waypoints.push_back(entry + right * loop.shift + ahead * d);
        ai->waypointSpeeds.assign(ai->waypoints.size(), 110);
        ai->waypointSpeeds.back() = 50;
        float highest = -1e9f;
        bool upsideDownOnWheels = false;
        for (int f = 0; f < 60 * 40 && !ai->finished(); ++f) {
            engine->Step(1.0 / 60);
            highest = std::max(highest, car->transform().position().y);
            if (car->transform().up().y < -0.5f && car->groundedWheelCount() >= 2)
                upsideDownOnWheels = true;
        }
        const Vector3 at = car->transform().position();
        EXPECT_TRUE(ai->finished()) << "stopped at waypoint " << ai->currentWaypoint() << " at "
                                    << at.x << ", " << at.y << ", " << at.z;
        EXPECT_EQ(ai->resets(), 0);
        EXPECT_GT(highest, entry.y + 2 * loop.radius - 3) << "over the top";
        EXPECT_TRUE(upsideDownOnWheels);
        EXPECT_NEAR(Vector3::Dot(at - entry, right), loop.shift, 2) << "on the exit lane";
        world().Destroy(&car->gameObject());
        engine->Step(1.0 / 60);
    }
}

std::string StageName(const ::testing::TestParamInfo<StageCase>& info) {
    static const char* const names[] = {"Car",        "MonsterTruck", "Boat",
                                        "Helicopter", "Aeroplane",    "Bike"};
    return names[info.param.stage];
}

INSTANTIATE_TEST_SUITE_P(Map, StageRoutes,
                         ::testing::Values(StageCase{0, 90}, StageCase{1, 100}, StageCase{2, 60},
                                           StageCase{3, 120}, StageCase{4, 120}, StageCase{5, 150}),
                         StageName);

}  // namespace
}  // namespace openworld_test
