#pragma once
// The second-generation scenes of the build list: the gameplay scene that hosts the level
// controller and the level scene manager ("GamePlaynew"), then every level scene it loads
// additively by name: "Carrer 01".., "Skyvault 01".., "Multiplayer01"...

#include "engine/scene/scene_manager.h"

namespace second_gen_scenes {

// Puts the scenes at build indices `first`, `first` + 1, ...; returns the next free index.
int Register(eng::SceneManager& scenes, int first);

}  // namespace second_gen_scenes
