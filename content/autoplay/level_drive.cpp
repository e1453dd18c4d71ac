/*
 * Builds a plain four-wheel car for physics checks, and turns a played level into a single number
 * of seconds. The driving itself happens in PlayLevel; DriveLevel finds the level's slot, passes
 * it on and maps a failed run to -1 with its reason.
 */
#include "content/autoplay/level_drive.h"

#include "content/autoplay/level_validator.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace levels {

eng::VehicleController* MakeReferenceCar(eng::World& world, eng::Vector3 position,
                                         eng::Quaternion rotation) {
    auto* car = world.Create("Car");
    car->tag = "Player";
    car->transform().SetPositionAndRotation(position, rotation);
    auto* rb = car->AddComponent<eng::Rigidbody>();
    rb->SetMass(1200);
    rb->SetCenterOfMass({0, 0.3f, 0});
    auto* body = world.Create("Body", &car->transform());
    body->transform().SetLocalPosition({0, 0.75f, 0});
    // Centred 0.75 m up and 0.7 m high, the box spans 0.4 to 1.1 m above the car's origin, which
    // keeps it above the centre of mass at 0.3 m.
    body->AddComponent<eng::BoxCollider>()->size = {1.8f, 0.7f, 4.2f};
    struct W {
        const char* name;
        float x, z;
        bool front;
    };
    // Front is +z: the front pair steers, the rear pair takes the handbrake, and the four of them
    // drive.
    for (W w : {W{"FL", -0.8f, 1.35f, true}, W{"FR", 0.8f, 1.35f, true},
                W{"RL", -0.8f, -1.35f, false}, W{"RR", 0.8f, -1.35f, false}}) {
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

// The level played as the game plays it, in the gameplay scene with its pieces (see
// PlayLevel): the seconds from "GO!" to the finish, or a negative number and the reason.
float DriveLevel(const LevelFile& level, std::string* why) {
    // The scene is picked by family and number, so a level without a slot is refused before an
    // engine is started. *why is written on failure and left as it was on success.
    auto slot = ShippedSlot(level);
    if (!slot) {
        *why = "not a shipped level file: " + level.path;
        return -1;
    }
    LevelRun run = PlayLevel(level, slot->gt, slot->number);
    if (!run.won) {
        *why = run.why;
        return -1;
    }
    return run.seconds;
}

}  // namespace levels
