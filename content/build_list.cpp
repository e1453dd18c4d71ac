#include "content/build_list.h"

#include <string>

#include "content/menus/menu_scenes.h"

namespace content {

void RegisterBuildList(eng::SceneManager& scenes) {
    scenes.SetBuildEntry(menu_build::kFirstScene, "FirstScene", BuildFirstScene);
    scenes.SetBuildEntry(menu_build::kConsent, "Consent", BuildConsentScene);
    scenes.SetBuildEntry(menu_build::kSplash, "SplashScreen", BuildSplashScene);
    scenes.SetBuildEntry(menu_build::kMainMenu, "MainMenu", BuildMainMenuScene);
    scenes.SetBuildEntry(menu_build::kPlayerSelection, "PlayerSelection", BuildPlayerSelectionScene);
    scenes.SetBuildEntry(menu_build::kLevelSelection, "LevelSelection", BuildLevelSelectionScene);
    scenes.SetBuildEntry(6, "GamePlay", BuildModeStandInScene("GamePlay"));
    scenes.SetBuildEntry(menu_build::kLoadingScene, "LoadingScene", BuildLoadingScene);
    int index = kFirstModeSceneIndex;
    for (const char* mode : {"GT_Level", "Zigzag", "Vandor_Mode"})
        scenes.SetBuildEntry(index++, mode, BuildModeStandInScene(mode));
}

}  // namespace content
