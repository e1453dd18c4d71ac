#include "content/gen2/second_gen_scenes.h"

#include "content/menus/menu_scenes.h"
#include "game/gen2/ExtraModesMenu.h"

namespace second_gen_scenes {

std::vector<content::NamedScene> Scenes() {
    return {
        {ExtraModesMenu::kGameplayScene, BuildModeStandInScene(ExtraModesMenu::kGameplayScene)},
    };
}

}  // namespace second_gen_scenes
