#pragma once
// The level checks that take a car: a reference car on the built geometry, steered by the AI
// driver along the level's planned route, must reach the last goal inside the time limit.
// Moving platforms carry the car across (the driver stops on the deck and waits).

#include <string>

#include "content/levels/level_file.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle_controller.h"

namespace levels {

// A plain kit car of the first vehicle's size and weight, with no game components on it.
eng::VehicleController* MakeReferenceCar(eng::World& world, eng::Vector3 position,
                                         eng::Quaternion rotation = eng::Quaternion::identity());

// Seconds from the spawn to the last goal, or a negative number with *why set.
float DriveLevel(const LevelFile& level, std::string* why);

}  // namespace levels
