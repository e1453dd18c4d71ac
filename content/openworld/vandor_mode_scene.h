#pragma once
// "Vandor_Mode": the open-world vehicle mode's scene, on the open-world map: the hero
// carousel, six heroes and their riders, at every stage one parked vehicle per round with its
// entry volume and the drivable vehicle that takes its place, the checkpoints, spawn points,
// water resets and the finish, each kind's camera and controls, and the mode's panels.

#include "engine/scene/scene_manager.h"

namespace openworld {

void BuildVandorModeScene(eng::SceneBuild& b);

}  // namespace openworld
