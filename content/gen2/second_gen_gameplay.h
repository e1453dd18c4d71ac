#pragma once
// "GamePlaynew": the second-generation gameplay scene. It holds the level controller with the
// records of the sub-mode's levels (SaveDatanew::ModeNo), the vehicles, the level scene
// manager with its driving camera, HUD, two control layouts, countdown, tutorial and end
// cut-scene, and the result panels; the level's own scene ("Carrer 01", ...) is loaded beside
// it. For the endless run (ModeNo 4) it holds the endless road, its traffic, rewards and the
// run's cars instead.

#include "engine/scene/scene_manager.h"

namespace second_gen_gameplay {

void BuildGamePlaynewScene(eng::SceneBuild& b);

// The loss reasons, by the index GameLoose takes.
inline constexpr int kReasonClock = 0;
inline constexpr int kReasonFall = 1;  // the endless run: a crash into the traffic
inline constexpr int kReasonRival = 2;

}  // namespace second_gen_gameplay
