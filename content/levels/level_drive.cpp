/*
 * Drives a car through a level to see whether its last goal can be reached in time. DriveLevel
 * starts a headless engine, builds the level's geometry into an empty scene, sets down the car
 * from MakeReferenceCar and takes the planned legs in order. An AIDriver steers within a leg;
 * between legs the car stands braked while a moving platform carries it. Time advances through the
 * step lambda, so driving and riding draw on the same limit.
 */
#include "content/levels/level_drive.h"

#include <unistd.h>

#include <filesystem>
#include <variant>

#include "content/levels/level_geometry.h"
#include "content/levels/level_route.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace fs = std::filesystem;

namespace levels {

eng::VehicleController* MakeReferenceCar(eng::World& world, eng::Vector3 position, eng::Quaternion rotation) {
    auto* car = world.Create("Car");
    car->tag = "Player";
    car->transform().SetPositionAndRotation(position, rotation);
    auto* rb = car->AddComponent<eng::Rigidbody>();
    rb->SetMass(1200);
    // Below the wheel objects at 0.5 m and the body box, which spans 0.4 to 1.1 m; the low weight
    // helps against rolling over.
    rb->SetCenterOfMass({0, 0.3f, 0});
    auto* body = world.Create("Body", &car->transform());
    body->transform().SetLocalPosition({0, 0.75f, 0});
    body->AddComponent<eng::BoxCollider>()->size = {1.8f, 0.7f, 4.2f};
    struct W {
        const char* name;
        float x, z;
        bool front;
    };
    for (W w : {W{"FL", -0.8f, 1.35f, true}, W{"FR", 0.8f, 1.35f, true}, W{"RL", -0.8f, -1.35f, false},
                W{"RR", 0.8f, -1.35f, false}}) {
        auto* go = world.Create(w.name, &car->transform());
        go->transform().SetLocalPosition({w.x, 0.5f, w.z});
        auto* wheel = go->AddComponent<eng::VehicleWheel>();
        wheel->radius = 0.36f;
        wheel->suspensionDistance = 0.3f;
        wheel->steer = w.front;
        wheel->drive = true;
        wheel->handbrake = !w.front;
    }
    return car->AddComponent<eng::VehicleController>();
}

// Drives `level` from its spawn to its last goal; returns the seconds taken, or a negative
// number and a reason when the car does not get there inside the level's time limit.
float DriveLevel(const LevelFile& level, std::string* why) {
    // The process id keeps parallel runs apart, and clearing the folder first keeps leftovers of
    // an earlier run out.
    fs::path dir = fs::temp_directory_path() / ("skv-level-drive-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = false;
    o.platform.dataDir = dir;
    eng::Engine e(o);
    e.AddSystem<eng::PhysicsSystem>();
    e.AddSystem<eng::TweenSystem>();
    e.scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
    e.scenes().LoadImmediately(0);
    BuiltLevel built = BuildLevelGeometry(e.world(), level);

    const PoseDesc& spawn = level.record.playerSpawnPoint;
    auto* car = MakeReferenceCar(e.world(), spawn.position,
                                      eng::Quaternion::Euler(0, spawn.yaw, 0));
    std::vector<DriveLeg> legs = PlanDriveLegs(level);
    if (level.record.Objectives.empty() || !level.record.Objectives.back().FinishPoint) {
        *why = "no finish point";
        return -1;
    }
    const eng::Vector3 finish = level.record.Objectives.back().FinishPoint->position;
    const float limit = level.record.Minutes * 60.0f + level.record.Seconds;
    float t = 0;
    auto step = [&] {
        e.Step(1.0 / 60);
        t += 1.0f / 60;
    };
    // Leg k ends on moving platform k, except for the last leg, so legs, movingPlatforms and the
    // platform pieces must keep the same order.
    for (size_t leg = 0; leg < legs.size(); ++leg) {
        auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
        ai->waypoints = legs[leg].points;
        ai->waypointSpeeds = legs[leg].speeds;
        ai->targetSpeed = 90;
        ai->resetWhenStuck = false;  // a level that needs rescuing fails
        bool last = leg + 1 == legs.size();
        while (t < limit) {
            step();
            eng::Vector3 p = car->transform().position();
            if (p.y < spawn.position.y - 60) break;  // fell
            if (last && eng::Vector3::Distance(p, finish) < 6) {
                fs::remove_all(dir);
                return t;
            }
            // Reaching the last waypoint isn't enough to start the ride: the car must also have
            // nearly stopped, or it could roll off the deck.
            if (!last && ai->finished() && car->bodySpeed() < 0.5f) break;
        }
        eng::Vector3 p = car->transform().position();
        // The loop also ends on a fall or when time runs out. A last leg that gets here has missed
        // the goal, since reaching it returns from inside the loop.
        if (last || !ai->finished() || t >= limit) {
            *why = "leg " + std::to_string(leg) + " at waypoint " +
                   std::to_string(ai->currentWaypoint()) + " of " +
                   std::to_string(ai->waypointCount()) + ", (" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) + ", " + std::to_string(p.z) + ") after " +
                   std::to_string(t) + " s of " + std::to_string(limit);
            return -1;
        }
        // On the deck: hold the brakes while the platform carries the car across.
        e.world().Destroy(ai);
        car->externallyControlled = true;
        car->throttleInput = 0;
        car->brakeInput = 1;
        eng::GameObject* platform = built.movingPlatforms[leg];
        auto* player = platform->GetComponent<eng::AnimationPlayer>();
        player->SetEnabled(true);
        const MovingPlatformDesc* desc = nullptr;
        // Starts at -1 so that the first platform piece counts as 0; for leg 1 the second one is
        // taken.
        int seen = -1;
        for (const PieceDesc& piece : level.geometry.pieces)
            if (auto* mp = std::get_if<MovingPlatformDesc>(&piece))
                if (++seen == static_cast<int>(leg)) desc = mp;
        // The ride ends 0.3 s after the second-to-last key, so the path needs at least two: keys
        // at 0, 2, 8 and 10 s release the car at 8.3 s.
        float arrive = desc->path[desc->path.size() - 2].time + 0.3f;
        // The car rides along with the deck, as the platform's component carries what it caught.
        eng::Transform* deck = platform->transform().Find("Deck");
        eng::Vector3 was = deck->position();
        while (player->time() < arrive && t < limit) {
            step();
            // Adding the deck's movement per step, not copying its position, keeps the car where
            // it stopped on the deck.
            eng::Vector3 now = deck->position();
            car->transform().SetPosition(car->transform().position() + (now - was));
            was = now;
        }
        car->externallyControlled = false;
        car->brakeInput = 0;
    }
    *why = "no legs";
    return -1;
}

}  // namespace levels
