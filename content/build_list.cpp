#include "content/build_list.h"

#include "content/gameplay/gameplay_scenes.h"
#include "content/gen2/second_gen_scenes.h"
#include "content/levels/level_file.h"
#include "content/menus/menu_scenes.h"
#include "content/minigames/minigame_scenes.h"
#include "content/openworld/vandor_mode_scene.h"
#include "content/superhero/gt_level_scene.h"
#include "content/ui/icons.h"
#include "content/zigzag/zigzag_scene.h"
#include "engine/platform/log.h"
#include "game/core/Scenes.h"

namespace content {

namespace {

constexpr int kFirstCareerLevelScene = 8;  // career-family level n at n + 7
constexpr int kFirstGtLevelScene = 33;     // GT-stunt level n at n + 32
constexpr int kFirstModeScene = 43;        // the modes' scenes follow the level ranges

}  // namespace

std::vector<BuildEntry> BuildList() {
    // Index 1 is what the first scene opens: the consent scene, which ends in "SplashScreen".
    std::vector<BuildEntry> list = {
        {0, "FirstScene", BuildFirstScene},
        {1, "Consent", BuildConsentScene},
        {2, "SplashScreen", BuildSplashScene},
        {3, "MainMenu", BuildMainMenuScene},
        {4, "PlayerSelection", BuildPlayerSelectionScene},
        {5, "LevelSelection", BuildLevelSelectionScene},
        {6, "GamePlay", gameplay::BuildGamePlayScene},
        {7, "LoadingScene", BuildLoadingScene},
    };
    for (int n = 1; n <= levels::kCareerLevelCount; ++n)
        list.push_back({kFirstCareerLevelScene + n - 1, LevelSceneName(false, n),
                        gameplay::LevelGeometrySceneBuilder(gameplay::LevelFamily::Career, n)});
    for (int n = 1; n <= levels::kGtLevelCount; ++n)
        list.push_back({kFirstGtLevelScene + n - 1, LevelSceneName(true, n),
                        gameplay::LevelGeometrySceneBuilder(gameplay::LevelFamily::Gt, n)});

    // The modes' scenes, opened by name, take the indices from 43 on in this order. A mode
    // that is not built yet has a stand-in under its scene's name; the mode's issue replaces
    // the stand-in's builder here. A mode with scenes of its own ("LoadingBtwScenes",
    // "ClearTheLot", "LaneRunner", ...) appends them, or a group of them from its content
    // folder (as the second generation's), at the end, so no index already given moves.
    const std::vector<NamedScene> modeScenes[] = {
        {
            {"GT_Level", superhero::BuildGtLevelScene},
            {"Zigzag", zigzag::BuildZigzagScene},
            {"Vandor_Mode", openworld::BuildVandorModeScene},
            {"StartCutScene", gameplay::BuildCutSceneScene},
        },
        second_gen_scenes::Scenes(),
        minigames::Scenes(),
    };
    int index = kFirstModeScene;
    for (const auto& group : modeScenes)
        for (const auto& [name, builder] : group) list.push_back({index++, name, builder});
    return list;
}

void RegisterBuildList(eng::SceneManager& scenes) {
    icons::RegisterIcons();
    for (auto& entry : BuildList())
        scenes.SetBuildEntry(entry.index, std::move(entry.name), std::move(entry.builder));
}

void ReplaceBuildEntry(eng::SceneManager& scenes, std::string_view sceneName,
                       eng::SceneBuilder builder) {
    int index = scenes.BuildIndexOf(sceneName);
    if (index < 0) {
        eng::LogError("No scene '" + std::string(sceneName) + "' in the build list to replace");
        return;
    }
    scenes.SetBuildEntry(index, std::string(sceneName), std::move(builder));
}

}  // namespace content
