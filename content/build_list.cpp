#include "content/build_list.h"

#include <string>

#include "content/gameplay/gameplay_scenes.h"
#include "content/gen2/second_gen_scenes.h"
#include "content/menus/menu_scenes.h"
#include "content/ui/icons.h"

namespace content {

void RegisterBuildList(eng::SceneManager& scenes) {
    icons::RegisterIcons();
    scenes.SetBuildEntry(menu_build::kFirstScene, "FirstScene", BuildFirstScene);
    scenes.SetBuildEntry(menu_build::kConsent, "Consent", BuildConsentScene);
    scenes.SetBuildEntry(menu_build::kSplash, "SplashScreen", BuildSplashScene);
    scenes.SetBuildEntry(menu_build::kMainMenu, "MainMenu", BuildMainMenuScene);
    scenes.SetBuildEntry(menu_build::kPlayerSelection, "PlayerSelection",
                         BuildPlayerSelectionScene);
    scenes.SetBuildEntry(menu_build::kLevelSelection, "LevelSelection", BuildLevelSelectionScene);
    scenes.SetBuildEntry(6, "GamePlay", gameplay::BuildGamePlayScene);
    scenes.SetBuildEntry(menu_build::kLoadingScene, "LoadingScene", BuildLoadingScene);
    for (int n = 1; n <= kCareerLevelCount; ++n)
        scenes.SetBuildEntry(kFirstCareerGeometryIndex + n - 1, "Level" + std::to_string(n),
                             gameplay::LevelGeometrySceneBuilder(gameplay::LevelFamily::Career, n));
    for (int n = 1; n <= kGtLevelCount; ++n)
        scenes.SetBuildEntry(kFirstGtGeometryIndex + n - 1, "GtLevel" + std::to_string(n),
                             gameplay::LevelGeometrySceneBuilder(gameplay::LevelFamily::Gt, n));
    int index = kFirstModeSceneIndex;
    for (const char* mode : {"GT_Level", "Zigzag", "Vandor_Mode"})
        scenes.SetBuildEntry(index++, mode, BuildModeStandInScene(mode));
    scenes.SetBuildEntry(index++, "StartCutScene", gameplay::BuildCutSceneScene);
    index = second_gen_scenes::Register(scenes, index);
}

}  // namespace content
