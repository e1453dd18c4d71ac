#pragma once
// The second-generation scenes of the build list: the gameplay scene that hosts the level
// controller and the level scene manager ("GamePlaynew"), then every level scene it loads
// additively by name: "Carrer 01".., "Skyvault 01".., "Multiplayer01"...

#include <vector>

#include "content/build_list.h"

namespace second_gen_scenes {

// The scenes in build order; the build list puts them after the first generation's.
std::vector<content::NamedScene> Scenes();

}  // namespace second_gen_scenes
