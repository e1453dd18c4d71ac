#pragma once
// The stunt gameplay scenes: "GamePlay" (the level controller with every level's record and
// the objects those records reference, the HUD, the level panels and the driving controls),
// each level's geometry scene (loaded additively by build index: career-family level n at
// n + 7, GT level n at n + 32) and the opening cut-scene.

#include <string>

#include "engine/scene/scene_manager.h"
#include "game/core/GameMode.h"

namespace levels {
struct LevelFile;
}

namespace gameplay {

enum class LevelFamily { Career, Gt };

// Level n of a family as read from its shipped file for this run's scenes; nullptr for a
// number past the family's levels.
const levels::LevelFile* ShippedLevel(LevelFamily family, int n);

// The level records are read from the shipped level files once per run.
void BuildGamePlayScene(eng::SceneBuild& b);
// Level n's geometry with its gameplay pieces (checkpoints, fail zones, pickups, pads, zones,
// props, confetti, monster-truck targets). An unplayable slot builds an empty scene.
void BuildLevelGeometryScene(eng::SceneBuild& b, LevelFamily family, int n);
// Why level n of a stunt mode (the career family and GT stunts) cannot be played: its file's
// error with the path and member; empty when it loads, or when the mode has no level files.
std::string StuntLevelProblem(GameMode mode, int n);
eng::SceneBuilder LevelGeometrySceneBuilder(LevelFamily family, int n);
// The opening drive that ends in "SplashScreen".
void BuildCutSceneScene(eng::SceneBuild& b);

}  // namespace gameplay
