// The consent scene and the game's own consent panel.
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

// The script object is made after the dialog, because it needs the veil, and before the buttons,
// because their clicks call it.
void BuildConsentScene(eng::SceneBuild& b) {
    World& w = b.world();
    // Camera and canvas get the same colour; change both together.
    MenuCamera(w, pal::kBackdrop);
    auto* canvas = BackdropCanvas(w, pal::kBackdrop);
    MakeLabel(w, "Notice", canvas, {0, 200}, {900, 80}, "SKYVAULTER", 64,
              eng::TextAnchor::MiddleCenter, pal::kAccent)
        ->fontStyle = eng::FontStyle::Bold;
    // The game's own consent panel, shown when the consent form cannot decide.
    auto [veil, box] = Dialog(w, canvas, "LocalConsent",
                              "We use your data to show adverts and improve the game.", {760, 380});
    auto* consent = w.Create("AdConsent")->AddComponent<AdConsentScript>();
    // The script gets the veil, which stands for the whole dialog, while the buttons below are
    // placed inside the box.
    consent->localConsent = veil;
    // A plain string, so the compiler will not notice if the scene is renamed.
    consent->SplashScreen = "SplashScreen";
    // The page addresses are set on the script, since the buttons call it without arguments.
    consent->privacyUrl = "https://skyvaulter.example/privacy";
    consent->termsAndConditionsUrl = "https://skyvaulter.example/terms";
    // The clicks run long after this function has returned, so each lambda keeps its own copy of
    // this reference and tests it before the call.
    eng::Ref<AdConsentScript> c(consent);
    // Offsets count from the middle of the box. Two 220 wide buttons at -130 and 130 leave a gap
    // of 40 between them.
    MakeButton(
        w, "ConsentPrivacy", box, {-130, -60}, {220, 56}, "PRIVACY", pal::kNeutral,
        [c] {
            if (c) c->PrivacyPolicy();
        },
        22);
    MakeButton(
        w, "ConsentTerms", box, {130, -60}, {220, 56}, "TERMS", pal::kNeutral,
        [c] {
            if (c) c->TermsAndConditions();
        },
        22);
    // At y = -140 and 70 high it ends at -175, which is 15 above the lower edge of the 380 high
    // box. A taller button needs a taller box.
    auto* accept = MakeButton(
        w, "ConsentAccept", box, {0, -140}, {300, 70}, "ACCEPT", pal::kGo,
        [c] {
            if (c) c->Accept();
        },
        30);
    // The focus needs an existing button, so this comes last. Accept is the one handed over, and
    // no back button is given.
    AddPanelFocus(veil, accept);
}
