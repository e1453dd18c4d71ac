#pragma once
// The level checks that take a car: the level played in the gameplay scene with the game's
// first vehicle, driven along the level's planned route by the route driver, must reach the
// last goal inside the time limit; and a plain reference car for physics checks.

#include <string>

#include "content/levels/level_file.h"
#include "engine/core/world.h"
#include "engine/kits/vehicle_controller.h"

namespace levels {

// A plain kit car of the first vehicle's size and weight, with no game components on it.
eng::VehicleController* MakeReferenceCar(eng::World& world, eng::Vector3 position,
                                         eng::Quaternion rotation = eng::Quaternion::identity());

// Seconds from "GO!" to the last goal, or a negative number with *why set. Only the game's
// shipped level files can be played (the gameplay scene reads them).
float DriveLevel(const LevelFile& level, std::string* why);

}  // namespace levels
