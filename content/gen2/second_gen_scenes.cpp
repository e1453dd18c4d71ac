#include "content/gen2/second_gen_scenes.h"

#include "content/menus/menu_scenes.h"
#include "game/gen2/ExtraModesMenu.h"

namespace second_gen_scenes {

int Register(eng::SceneManager& scenes, int first) {
    int index = first;
    scenes.SetBuildEntry(index++, ExtraModesMenu::kGameplayScene,
                         BuildModeStandInScene(ExtraModesMenu::kGameplayScene));
    return index;
}

}  // namespace second_gen_scenes
