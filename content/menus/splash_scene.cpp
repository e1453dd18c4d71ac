// The splash screen: loads the progress once per run, then the main menu.
#include "content/menus/menu_scenes.h"

#include <memory>

#include "content/menus/menu_scene_parts.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_look.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ads/AdConsentScript.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/NativeReview.h"
#include "game/ads/PushMessageHandler.h"
#include "game/ads/WarmHotStartManager.h"
#include "game/core/CP_Handler.h"
#include "game/core/Helper.h"
#include "game/core/KZT_CrossPromotion.h"
#include "game/core/KZT_DailyRewards.h"
#include "game/core/ObjectRotator.h"
#include "game/core/SaveData.h"
#include "game/menus/CoinsRewardOfferwall.h"
#include "game/menus/EnvironmentSelection.h"
#include "game/menus/FirstSceneLoader.h"
#include "game/menus/KZT_LevelSelection.h"
#include "game/menus/KZT_MainMenu.h"
#include "game/menus/KZT_PlayerSelection.h"
#include "game/menus/KZT_SplashScreen.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/menus/ModeStandIn.h"
#include "game/menus/NoFogOnCamera.h"
#include "game/menus/PanelHandler.h"
#include "game/menus/ResolutionHandler.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/SoundsContinuer.h"
#include "game/menus/SpecialRewardOfferWall.h"
#include "game/menus/SplashLoadingScreen.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/ScreenFader.h"

using eng::World;
using namespace menu_ui;
namespace pal = menu_ui::palette;
using namespace menu_scene;

// Lays out a black screen with a picture, the logo and a caption line, then puts two components on
// one "Splash" object. KZT_SplashScreen receives the next scene and the wait time;
// SplashLoadingScreen receives the picture, the caption and the loading sprites. The widgets are
// made first because the second component is given pointers to them.
void BuildSplashScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, eng::Color::black());
    MenuMusic(w);
    auto* canvas = BackdropCanvas(w, eng::Color::black());
    // Starts in the same black as the backdrop, so the empty panel does not stand out before it
    // has a picture. The size of 880 by 495 is a 16:9 shape.
    auto* picture = MakePanel(w, "LoadingImage", canvas, {0, 40}, {880, 495}, eng::Color::black());
    picture->raycastTarget = false;
    // Shares its centre with the picture and is created after it. No pointer is kept, so the logo
    // stays as it is set here.
    MakeLabel(w, "Logo", canvas, {0, 40}, {900, 120}, "SKYVAULTER", 84,
              eng::TextAnchor::MiddleCenter, pal::kText)
        ->fontStyle = eng::FontStyle::Bold;
    // Empty at first; the loading component below gets it as its text line.
    auto* caption = MakeLabel(w, "LoadingText", canvas, {0, -280}, {800, 50}, "", 28);

    auto* splash = w.Create("Splash");
    // Both components share this object, so switching it off or removing it affects the two
    // together.
    auto* s = splash->AddComponent<KZT_SplashScreen>();
    s->NextScene = Scenes::MainMenu;
    s->WaitTime = 3.0f;
    auto* loading = splash->AddComponent<SplashLoadingScreen>();
    loading->LoadingImage = picture;
    loading->LoadingText = caption;
    // Supplies the set of pictures for the LoadingImage panel assigned above.
    loading->LoadingSprites = LoadingPictures();
}
