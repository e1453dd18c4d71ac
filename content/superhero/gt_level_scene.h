#pragma once
// "GT_Level": the super-hero stunt scene both super-hero modes play in.

#include "engine/scene/scene_manager.h"

namespace superhero {

// Seconds of the opening cut-scene's flight over the courses.
inline constexpr float kCutSceneSeconds = 6;

void BuildGtLevelScene(eng::SceneBuild& b);

}  // namespace superhero
