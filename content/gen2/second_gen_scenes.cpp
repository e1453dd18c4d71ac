/*
 * Builds the named scene list by pairing each level's scene name with a closure that builds that
 * level, after the one gameplay scene.
 */
#include "content/gen2/second_gen_scenes.h"

#include "content/gen2/second_gen_gameplay.h"
#include "content/gen2/second_gen_levels.h"
#include "game/gen2/ExtraModesMenu.h"
#include "game/gen2/SubModes.h"

namespace second_gen_scenes {

std::vector<content::NamedScene> Scenes() {
    std::vector<content::NamedScene> scenes = {
        {ExtraModesMenu::kGameplayScene, second_gen_gameplay::BuildGamePlaynewScene},
    };
    // Each sub-mode's level scenes, level 1 first; the controller opens them by name.
    for (int mode : {sub_modes::kCareer, sub_modes::kRamps, sub_modes::kMultiplayer})
        for (int n = 1; n <= sub_modes::LevelCount(mode); ++n)
            scenes.push_back({sub_modes::LevelSceneName(mode, n), [mode, n](eng::SceneBuild& b) {
                                  // Mode and n are captured by value, because the builder runs
                                  // after these loops have ended.
                                  second_gen_levels::BuildLevelScene(b, mode, n);
                              }});
    return scenes;
}

}  // namespace second_gen_scenes
