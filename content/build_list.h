#pragma once
// The game's build list: which scene sits at which build index. The indices are part of
// the game's contract (level n's geometry at n + 7 for the career family, n + 32 for GT).

#include "engine/scene/scene_manager.h"

namespace content {

inline constexpr int kFirstCareerGeometryIndex = 8;  // career-family level 1
inline constexpr int kFirstGtGeometryIndex = 33;     // GT-stunt level 1
inline constexpr int kCareerLevelCount = 25;
inline constexpr int kGtLevelCount = 10;
inline constexpr int kFirstModeSceneIndex = 43;  // the other modes' scenes follow

void RegisterBuildList(eng::SceneManager& scenes);

}  // namespace content
