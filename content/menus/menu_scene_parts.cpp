#include "content/menus/menu_scene_parts.h"

#include <memory>

#include "content/game_setup.h"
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

using eng::GameObject;
using eng::Vector2;
using eng::World;
using namespace menu_ui;
namespace pal = menu_ui::palette;

namespace menu_scene {

// Bridges the widget makers, which return components, and calls such as SetActive or parenting,
// which need the object. The component is dereferenced at once, so it must not be null.
GameObject* Go(eng::Component* c) {
    return &c->gameObject();
}

// A caption stretched over a button (added after a lock cover, so the cover stays first).
eng::Text* Caption(World& w, GameObject* button, const std::string& text, int size, Vector2 pos) {
    // The zero size is a placeholder, since Stretch fits the label to the button. The position is
    // set again after Stretch, so pos holds as an offset from the stretched place: {0, -20} lowers
    // the caption by 20 units.
    auto* t = MakeLabel(w, "Text", button, pos, {0, 0}, text, size);
    t->GetComponent<eng::RectTransform>()->Stretch();
    t->GetComponent<eng::RectTransform>()->anchoredPosition = pos;
    t->fontStyle = eng::FontStyle::Bold;
    return t;
}

// Adds a new PanelHandler at each call, so a panel should be passed once. A null back is allowed
// and leaves cancelBtn unset, but first must be a real component because Go dereferences it.
// Passing the same button twice makes it both the default and the way back.
void AddPanelFocus(GameObject* panel, eng::Component* first, eng::Component* back) {
    auto* handler = panel->AddComponent<PanelHandler>();
    handler->defaultSelectedBtn = Go(first);
    if (back) handler->cancelBtn = Go(back);
}

void MenuCamera(World& w, eng::Color background) {
    auto* cam = w.Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<eng::Camera>();
    // The background colour shows because the camera clears to a solid colour; the two settings
    // belong together.
    c->clearFlags = eng::CameraClearFlags::SolidColor;
    c->backgroundColor = background;
}

GameObject* BackdropCanvas(World& w, eng::Color color, bool catchesClicks) {
    auto* canvas = menu_ui::MakeCanvas(w, "Canvas");
    menu_ui::MakeFullPanel(w, "Backdrop", canvas, color)->raycastTarget = catchesClicks;
    return canvas;
}

// The menu music: the first copy of the run keeps playing; gameplay stops it.
void MenuMusic(World& w) {
    auto* go = w.Create("MenuMusic");
    auto* src = go->AddComponent<eng::AudioSource>();
    src->clip = eng::clips::MenuMusic();
    src->loop = true;
    src->playOnAwake = true;
    // The level comes from SoundsContinuer, which also sits on this object, so the source and the
    // component that manages it start from the same number.
    src->volume = SoundsContinuer::kMenuVolume;
    go->AddComponent<SoundsContinuer>()->sceneInWhichObjIsToBeDestroyed = Scenes::GamePlay;
}

// A heading across the top of a screen, with the coin balance on the right.
eng::Text* TopBar(World& w, GameObject* canvas, const std::string& title) {
    // The coin label is the one part handed back, and it reads "0" until the caller fills it in.
    // The title spans -350 to 350 and the badge 410 to 630, so a long title has 60 units before it
    // meets the balance. The panels ignore raycasts, which lets callers put buttons at the same
    // height.
    MakePanel(w, "TopBar", canvas, {0, 320}, {1280, 80}, pal::kPanelDark)->raycastTarget = false;
    MakeLabel(w, "Title", canvas, {0, 320}, {700, 70}, title, 40)->fontStyle = eng::FontStyle::Bold;
    auto* badge = MakePanel(w, "CoinBadge", canvas, {520, 320}, {220, 54}, pal::kPanel);
    badge->raycastTarget = false;
    MakeLabel(w, "CoinIcon", Go(badge), {-80, 0}, {40, 40}, "$", 30, eng::TextAnchor::MiddleCenter,
              pal::kGold);
    return MakeLabel(w, "CoinText", Go(badge), {20, 0}, {150, 44}, "0", 28,
                     eng::TextAnchor::MiddleRight, pal::kGold);
}

// A dark veil with a centred dialog box; returns the veil (inactive) and its box.
std::pair<GameObject*, GameObject*> Dialog(World& w, GameObject* canvas, const std::string& name,
                                           const std::string& message, Vector2 size) {
    auto* veil = MakeFullPanel(w, name, canvas, pal::kShade);
    // The box is a child of the veil, so switching the veil on or off handles the whole dialog.
    auto* box = MakePanel(w, name + "Box", Go(veil), {0, 0}, size, pal::kPanel);
    // The message hangs from the top edge whatever the size. For a height of 320 its centre is 160
    // - 90 = 70, and with a height of 120 it reaches from 10 to 130, 30 below the edge. The width
    // leaves 30 on each side.
    MakeLabel(w, name + "Message", Go(box), {0, size.y / 2 - 90}, {size.x - 60, 120}, message, 30);
    Go(veil)->SetActive(false);
    return {Go(veil), Go(box)};
}

// The components that live for the whole run; each marks itself to survive scene loads and
// later copies step aside. Banner stand-ins and panels they show ride along as children.
void PlaceLikeTheBanner(eng::RectTransform* rt, eng::AdPosition position, eng::AdSize size) {
    // Both axes start in the middle, where 0 is left or bottom and 1 is right or top. The cases
    // therefore set just the axes that leave the centre: Top changes ay alone, and Center changes
    // nothing.
    float ax = 0.5f, ay = 0.5f;
    switch (position) {
        case eng::AdPosition::Top:
            ay = 1;
            break;
        case eng::AdPosition::Bottom:
            ay = 0;
            break;
        case eng::AdPosition::TopLeft:
            ax = 0, ay = 1;
            break;
        case eng::AdPosition::TopRight:
            ax = 1, ay = 1;
            break;
        case eng::AdPosition::BottomLeft:
            ax = 0, ay = 0;
            break;
        case eng::AdPosition::BottomRight:
            ax = 1, ay = 0;
            break;
        case eng::AdPosition::Center:
            break;
    }
    // With equal minimum and maximum anchors the rectangle hangs from one point, so sizeDelta is
    // its actual size. The matching pivot puts its own edge on the screen's edge: at BottomLeft, a
    // 300 by 250 banner covers 0 to 300 across and 0 to 250 up, with no offset needed.
    rt->anchorMin = rt->anchorMax = rt->pivot = {ax, ay};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {static_cast<float>(size.width), static_cast<float>(size.height)};
}

void AddRunWideComponents(World& w) {
    w.Create("AdsConfigManager")->AddComponent<AdsConfigManager>();

    auto* adsGo = w.Create("AdsManager");
    auto* ads = adsGo->AddComponent<MyAdsManagernew>();
    // The shipped game runs on the live units, whose formats follow the device's memory class;
    // --ads-test-mode switches to the network's test units.
    ads->adType = content::AdsTestMode() ? AdType::TestAds : AdType::LiveAds;
    // The ids come in pairs, one for each memory class. The partner of rewardedVideoId_Two_Gb is
    // the plain rewardedVideoId, which lacks the suffix the other pairs have.
    ads->bannerId_Two_Gb = "skyvaulter/banner-2gb";
    ads->bannerId_Three_Gb = "skyvaulter/banner";
    ads->adaptiveBannerId_Two_Gb = "skyvaulter/banner-300x250-2gb";
    ads->adaptiveBannerId_Three_Gb = "skyvaulter/banner-300x250";
    ads->interstitialId_Two_Gb = "skyvaulter/interstitial-2gb";
    ads->interstitialId_Three_Gb = "skyvaulter/interstitial";
    ads->rewardedVideoId_Two_Gb = "skyvaulter/rewarded-2gb";
    ads->rewardedVideoId = "skyvaulter/rewarded";
    ads->rewardedInterstitialId_Two_Gb = "skyvaulter/rewarded-interstitial-2gb";
    ads->rewardedInterstitialId_Three_Gb = "skyvaulter/rewarded-interstitial";
    ads->appOpenId_Two_Gb = "skyvaulter/app-open-2gb";
    ads->appOpenId_Three_Gb = "skyvaulter/app-open";
    // Canvases with a higher sorting order draw on top. The advert overlay at 20000 lies below the
    // warm-start canvas at 25000, so the loading panel covers the banners.
    auto* adsCanvas = MakeCanvas(w, "AdsCanvas", 20000);
    adsCanvas->transform().SetParent(&adsGo->transform(), false);
    // The banners' stand-ins where the network places them: the standard banner's strip at
    // the bottom centre, the 300 x 250 banner in the bottom-left corner. Screens keep their
    // buttons clear of both (the 300 x 250 shows only on the panels that ask for it).
    ads->bannerPosition = eng::AdPosition::Bottom;
    ads->adaptiveBannerPosition = eng::AdPosition::BottomLeft;
    // Position and size are left at zero because PlaceLikeTheBanner sets both. It reads
    // bannerPosition, so the two positions above have to be assigned first.
    auto* banner = MakePanel(w, "SimpleBanner", adsCanvas, {0, 0}, {0, 0},
                             eng::Color::FromBytes(235, 235, 235));
    PlaceLikeTheBanner(banner->GetComponent<eng::RectTransform>(), ads->bannerPosition,
                       eng::AdSize::Banner());
    banner->raycastTarget = false;
    MakeLabel(w, "SimpleBannerText", Go(banner), {0, 0}, {300, 40}, "ADVERTISEMENT", 20,
              eng::TextAnchor::MiddleCenter, eng::Color::FromBytes(60, 60, 60));
    auto* rect = MakePanel(w, "AdaptiveBannerScreen", adsCanvas, {0, 0}, {0, 0},
                           eng::Color::FromBytes(235, 235, 235));
    PlaceLikeTheBanner(rect->GetComponent<eng::RectTransform>(), ads->adaptiveBannerPosition,
                       eng::AdSize{300, 250});
    auto* offline = MakePanel(w, "NoInternetPanel", adsCanvas, {0, 0}, {520, 160}, pal::kPanel);
    MakeLabel(w, "NoInternetText", Go(offline), {0, 0}, {500, 120}, "No internet connection", 28);
    auto* splashHandler = MakeStretched(w, "SplashHandler", adsCanvas);
    // All four overlays are hidden before the ads manager receives them, so none shows until
    // something activates it.
    for (GameObject* go : {Go(banner), Go(rect), Go(offline), splashHandler}) go->SetActive(false);
    ads->simpleBanner = Go(banner);
    ads->adaptiveBannerScreen = Go(rect);
    ads->noInternetPanel = Go(offline);
    ads->SplashHandler = splashHandler;

    auto* warmGo = w.Create("WarmHotStartManager");
    auto* warm = warmGo->AddComponent<WarmHotStartManager>();
    auto* warmCanvas = MakeCanvas(w, "WarmStartCanvas", 25000);
    warmCanvas->transform().SetParent(&warmGo->transform(), false);
    warm->loadingPanel = MakeLoadingOverlay(w, warmCanvas, nullptr);

    w.Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
    auto* faderCanvas = MakeCanvas(w, "ScreenFaderCanvas", ScreenFader::kOverlaySortingOrder);
    auto* fader = MakeFullPanel(w, "ScreenFader", faderCanvas, eng::Color::black());
    // The black image covers the whole screen on its own overlay. It has to start fully
    // transparent and ignore raycasts, or it would black out the menus and swallow their presses.
    fader->color.a = 0;
    fader->raycastTarget = false;
    Go(fader)->AddComponent<ScreenFader>();
    w.Create("NativeReview")->AddComponent<NativeReview>();
    w.Create("PushMessageHandler")->AddComponent<PushMessageHandler>();
}

}  // namespace menu_scene
