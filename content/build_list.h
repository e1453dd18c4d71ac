#pragma once
// The game's build list: every scene of the build, its build index and the builder that makes
// it, in one table (build_list.cpp). Indices are part of the game's contract: the first scene
// opens index 1, and the level geometry scenes sit at level + 7 (career family) and level + 32
// (GT stunts). Everything else is opened by name.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_manager.h"

namespace content {

// A scene a mode adds to the list; the list gives it its index.
struct NamedScene {
    std::string name;
    eng::SceneBuilder builder;
};

struct BuildEntry {
    int index = -1;
    std::string name;
    eng::SceneBuilder builder;
};

// The whole list in build-index order.
std::vector<BuildEntry> BuildList();

// Puts every scene of the list at its index.
void RegisterBuildList(eng::SceneManager& scenes);

// Puts another builder under one scene already in `scenes`, at the same index and name (tests
// stand in a scene of their own). Logs an error and changes nothing for a name not in the list.
void ReplaceBuildEntry(eng::SceneManager& scenes, std::string_view sceneName,
                       eng::SceneBuilder builder);

}  // namespace content
