#pragma once
// "GT_Level": the super-hero stunt scene both super-hero modes play in.

#include "engine/scene/scene_manager.h"

namespace superhero {

void BuildGtLevelScene(eng::SceneBuild& b);

}  // namespace superhero
