// "LoadingBtwScenes": the loading screen on the way from a mini-game back to the menus.
#include "content/menus/menu_scene_parts.h"
#include "content/minigames/minigame_scenes.h"
#include "content/ui/menu_widgets.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/menus/SplashLoadingScreen.h"
#include "game/minigames/LoadingBtwScenesHandler.h"

namespace minigames {

void BuildLoadingBtwScenesScene(eng::SceneBuild& b) {
    eng::World& w = b.world();
    namespace pal = menu_ui::palette;
    // The camera and the full panel share one backdrop colour, so whatever the panel leaves
    // uncovered shows the same shade.
    menu_scene::MenuCamera(w, pal::kBackdrop);
    auto* canvas = menu_ui::MakeCanvas(w, "Canvas");
    menu_ui::MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop);
    menu_ui::MakeLabel(w, "LoadingTitle", canvas, {0, 30}, {800, 90}, "LOADING...", 56)->fontStyle =
        eng::FontStyle::Bold;
    // Starts empty and is kept in a variable, because SplashLoadingScreen receives it below as its
    // LoadingText.
    auto* caption = menu_ui::MakeLabel(w, "LoadingText", canvas, {0, -60}, {800, 50}, "", 28);
    auto* go = w.Create("LoadingBtwScenesHandler");
    go->AddComponent<LoadingBtwScenesHandler>();
    go->AddComponent<SplashLoadingScreen>()->LoadingText = caption;
}

std::vector<content::NamedScene> Scenes() {
    // IsMiniGameScene compares scene names against these same strings; a scene renamed here alone
    // would no longer be recognised there.
    return {
        {"ClearTheLot", BuildClearTheLotScene},
        {"LoadingBtwScenes", BuildLoadingBtwScenesScene},
        {"LaneRunner", BuildLaneRunnerScene},
    };
}

}  // namespace minigames
