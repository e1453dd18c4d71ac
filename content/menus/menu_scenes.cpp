/*
 * Builds the menu scenes in code, from the boot screen through consent, splash and main menu to
 * vehicle, mode, environment and level selection. A builder takes the World from its SceneBuild,
 * creates a camera and a canvas, adds the scene's controller component and fills that controller's
 * fields with the widgets and scene names it works with. Control flows back through button
 * lambdas, which hold a Ref to the controller and test it before calling. Creation order matters:
 * backdrops come before content, lock covers before captions, and dialogs and loading overlays
 * after the panels they cover. Dialogs and alternative panels are built complete and then
 * deactivated, to be switched on later.
 */
#include "content/menus/menu_scenes.h"

#include <memory>

#include "content/menus/menu_widgets.h"
#include "content/menus/vehicle_look.h"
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
#include "game/core/Helper.h"
#include "game/core/KZT_CrossPromotion.h"
#include "game/core/KZT_DailyRewards.h"
#include "game/core/ObjectRotator.h"
#include "game/core/SaveData.h"
#include "game/ads/AdConsentScript.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/NativeReview.h"
#include "game/ads/PushMessageHandler.h"
#include "game/ads/WarmHotStartManager.h"
#include "game/services/ScreenFader.h"
#include "game/stunt/CP_Handler.h"
#include "game/menus/CoinsRewardOfferwall.h"
#include "game/menus/SpecialRewardOfferWall.h"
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
#include "game/menus/SplashLoadingScreen.h"
#include "game/services/AnalyticsEvents.h"

using eng::GameObject;
using eng::Vector2;
using eng::World;
using namespace menu_ui;
namespace pal = menu_ui::palette;

namespace {

// Shortcut from a component to the object that owns it. It dereferences the pointer at once, so
// the argument must not be null.
GameObject* Go(eng::Component* c) { return &c->gameObject(); }

// A caption stretched over a button (added after a lock cover, so the cover stays first).
eng::Text* Caption(World& w, GameObject* button, const std::string& text, int size,
                   Vector2 pos = {0, 0}) {
    // The label is created with a zero size because Stretch then ties it to the button's own
    // rectangle. The position is written again after Stretch, so the caller's offset is what
    // finally stands: the environment cards pass {0, 60} to lift their names above the middle.
    auto* t = MakeLabel(w, "Text", button, pos, {0, 0}, text, size);
    t->GetComponent<eng::RectTransform>()->Stretch();
    t->GetComponent<eng::RectTransform>()->anchoredPosition = pos;
    t->fontStyle = eng::FontStyle::Bold;
    return t;
}

// Gives a panel the control that is to be selected first. The button must exist before this call,
// so callers make it after building the panel's contents. A null button is not accepted, because
// Go dereferences it.
void AddPanelFocus(GameObject* panel, eng::Component* first) {
    panel->AddComponent<PanelHandler>()->defaultSelectedBtn = Go(first);
}

// The flat camera shared by the menu scenes that show nothing but UI. Vehicle selection sets up
// its own instead, because it needs a position, a viewing direction and fog control.
void MenuCamera(World& w, eng::Color background) {
    auto* cam = w.Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<eng::Camera>();
    c->clearFlags = eng::CameraClearFlags::SolidColor;
    c->backgroundColor = background;
}

// The menu music: the first copy of the run keeps playing; gameplay stops it.
void MenuMusic(World& w) {
    auto* go = w.Create("MenuMusic");
    auto* src = go->AddComponent<eng::AudioSource>();
    src->clip = eng::clips::MenuMusic();
    src->loop = true;
    src->playOnAwake = true;
    src->volume = SoundsContinuer::kMenuVolume;
    go->AddComponent<SoundsContinuer>()->sceneInWhichObjIsToBeDestroyed = Scenes::GamePlay;
}

// A heading across the top of a screen, with the coin balance on the right.
eng::Text* TopBar(World& w, GameObject* canvas, const std::string& title) {
    // The bar is 1280 wide and centred at y 320, so it lies behind the BACK, EXIT, DAILY and coin
    // buttons placed at that height. Turning off its raycastTarget keeps it from taking clicks in
    // that strip.
    MakePanel(w, "TopBar", canvas, {0, 320}, {1280, 80}, pal::kPanelDark)->raycastTarget = false;
    MakeLabel(w, "Title", canvas, {0, 320}, {700, 70}, title, 40)->fontStyle = eng::FontStyle::Bold;
    auto* badge = MakePanel(w, "CoinBadge", canvas, {520, 320}, {220, 54}, pal::kPanel);
    badge->raycastTarget = false;
    MakeLabel(w, "CoinIcon", Go(badge), {-80, 0}, {40, 40}, "$", 30, eng::TextAnchor::MiddleCenter,
              pal::kGold);
    // The returned text is the live balance, starting at "0". Callers store it in their
    // controller, which is the only link to it; this function keeps nothing.
    return MakeLabel(w, "CoinText", Go(badge), {20, 0}, {150, 44}, "0", 28,
                     eng::TextAnchor::MiddleRight, pal::kGold);
}

// A dark veil with a centred dialog box; returns the veil (inactive) and its box.
std::pair<GameObject*, GameObject*> Dialog(World& w, GameObject* canvas, const std::string& name,
                                           const std::string& message, Vector2 size = {620, 320}) {
    // The message hangs from the top edge of the box, so it follows the size: a height of 320 puts
    // its centre at 320 / 2 - 90 = 70, and 560 puts it at 190. Callers that need a label of their
    // own pass an empty message.
    auto* veil = MakeFullPanel(w, name, canvas, pal::kShade);
    auto* box = MakePanel(w, name + "Box", Go(veil), {0, 0}, size, pal::kPanel);
    MakeLabel(w, name + "Message", Go(box), {0, size.y / 2 - 90}, {size.x - 60, 120}, message, 30);
    // The box is a child of the veil, so switching the veil alone shows or hides the whole dialog.
    // Callers go on adding buttons to the box while it is inactive.
    Go(veil)->SetActive(false);
    return {Go(veil), Go(box)};
}


// The components that live for the whole run; each marks itself to survive scene loads and
// later copies step aside. Banner stand-ins and panels they show ride along as children.
void AddRunWideComponents(World& w) {
    // These objects are created by the boot scene alone among the builders here. Later scenes that
    // rely on them therefore need the boot scene to have been built first.
    w.Create("AdsConfigManager")->AddComponent<AdsConfigManager>();

    auto* adsGo = w.Create("AdsManager");
    auto* ads = adsGo->AddComponent<MyAdsManagernew>();
    // The sorting orders rank the overlays that outlive a scene: adverts at 20000 and the
    // warm-start overlay at 25000. Scene canvases made without a number take MakeCanvas's default.
    // A new run-wide canvas has to be fitted into this ranking.
    auto* adsCanvas = MakeCanvas(w, "AdsCanvas", 20000);
    // Parenting the canvas to the manager ties their lifetimes together. Left at the top level it
    // would be an ordinary scene object and would not share the manager's survival across scene
    // loads.
    adsCanvas->transform().SetParent(&adsGo->transform(), false);
    auto* banner = MakePanel(w, "SimpleBanner", adsCanvas, {0, -320}, {728, 80},
                             eng::Color::FromBytes(235, 235, 235));
    banner->raycastTarget = false;
    MakeLabel(w, "SimpleBannerText", Go(banner), {0, 0}, {700, 60}, "ADVERTISEMENT", 24,
              eng::TextAnchor::MiddleCenter, eng::Color::FromBytes(60, 60, 60));
    auto* rect = MakePanel(w, "AdaptiveBannerScreen", adsCanvas, {470, -180}, {300, 250},
                           eng::Color::FromBytes(235, 235, 235));
    rect->raycastTarget = false;
    MakeLabel(w, "AdaptiveBannerText", Go(rect), {0, 0}, {280, 60}, "ADVERTISEMENT", 22,
              eng::TextAnchor::MiddleCenter, eng::Color::FromBytes(60, 60, 60));
    auto* offline = MakePanel(w, "NoInternetPanel", adsCanvas, {0, 0}, {520, 160}, pal::kPanel);
    MakeLabel(w, "NoInternetText", Go(offline), {0, 0}, {500, 120}, "No internet connection", 28);
    auto* splashHandler = MakeStretched(w, "SplashHandler", adsCanvas);
    // All four start hidden, once their labels are in place. The manager receives direct pointers
    // below, so it can switch them on without searching for inactive objects.
    for (GameObject* go : {Go(banner), Go(rect), Go(offline), splashHandler}) go->SetActive(false);
    ads->simpleBanner = Go(banner);
    ads->adaptiveBannerScreen = Go(rect);
    ads->noInternetPanel = Go(offline);
    ads->SplashHandler = splashHandler;

    auto* warmGo = w.Create("WarmHotStartManager");
    auto* warm = warmGo->AddComponent<WarmHotStartManager>();
    auto* warmCanvas = MakeCanvas(w, "WarmStartCanvas", 25000);
    warmCanvas->transform().SetParent(&warmGo->transform(), false);
    // The null argument means that no progress bar is asked for; vehicle selection passes the
    // address of a slider pointer here instead.
    warm->loadingPanel = MakeLoadingOverlay(w, warmCanvas, nullptr);

    w.Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
    auto* faderCanvas = MakeCanvas(w, "ScreenFaderCanvas", ScreenFader::kOverlaySortingOrder);
    auto* fader = MakeFullPanel(w, "ScreenFader", faderCanvas, eng::Color::black());
    // The fader covers the whole screen on its own canvas. It starts fully transparent and ignores
    // raycasts; otherwise an invisible sheet would lie over the menus and take their clicks. Both
    // are set before the ScreenFader component is added.
    fader->color.a = 0;
    fader->raycastTarget = false;
    Go(fader)->AddComponent<ScreenFader>();
    w.Create("NativeReview")->AddComponent<NativeReview>();
    w.Create("PushMessageHandler")->AddComponent<PushMessageHandler>();
}

}  // namespace

// ---------------------------------------------------------------- boot

void BuildFirstScene(eng::SceneBuild& b) {
    // The run-wide components are created before FirstSceneLoader, so they are already in the
    // world when the component that leads on from this scene is added.
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    AddRunWideComponents(w);
    auto* canvas = MakeCanvas(w, "Canvas");
    MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop);
    MakeLabel(w, "Logo", canvas, {0, 20}, {900, 120}, "SKYVAULTER", 84, eng::TextAnchor::MiddleCenter,
              pal::kAccent)->fontStyle = eng::FontStyle::Bold;
    w.Create("FirstSceneLoader")->AddComponent<FirstSceneLoader>();
}

void BuildConsentScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    auto* canvas = MakeCanvas(w, "Canvas");
    MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop);
    MakeLabel(w, "Notice", canvas, {0, 200}, {900, 80}, "SKYVAULTER", 64, eng::TextAnchor::MiddleCenter,
              pal::kAccent)->fontStyle = eng::FontStyle::Bold;
    // The game's own consent panel, shown when the consent form cannot decide.
    auto [veil, box] = Dialog(w, canvas, "LocalConsent",
                              "We use your data to show adverts and improve the game.", {760, 380});
    // The component sits on its own active object and not on the dialog, because the dialog starts
    // inactive. It is handed the veil so that it can show the panel itself.
    auto* consent = w.Create("AdConsent")->AddComponent<AdConsentScript>();
    consent->localConsent = veil;
    consent->SplashScreen = "SplashScreen";
    consent->privacyUrl = "https://skyvaulter.example/privacy";
    consent->termsAndConditionsUrl = "https://skyvaulter.example/terms";
    // The three button callbacks capture this handle by value and test it before use, so a click
    // does nothing when the handle is empty. The same pattern is used for the controllers in the
    // other builders.
    eng::Ref<AdConsentScript> c(consent);
    MakeButton(w, "ConsentPrivacy", box, {-130, -60}, {220, 56}, "PRIVACY", pal::kNeutral,
               [c] { if (c) c->PrivacyPolicy(); }, 22);
    MakeButton(w, "ConsentTerms", box, {130, -60}, {220, 56}, "TERMS", pal::kNeutral,
               [c] { if (c) c->TermsAndConditions(); }, 22);
    auto* accept = MakeButton(w, "ConsentAccept", box, {0, -140}, {300, 70}, "ACCEPT", pal::kGo,
                              [c] { if (c) c->Accept(); }, 30);
    AddPanelFocus(veil, accept);
}

// The splash screen carries two components on one object: KZT_SplashScreen holds the next scene
// and the waiting time, while SplashLoadingScreen drives the picture and the caption. The caption
// starts empty, so some text has to be set before anything shows there.
void BuildSplashScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, eng::Color::black());
    MenuMusic(w);
    auto* canvas = MakeCanvas(w, "Canvas");
    MakeFullPanel(w, "Backdrop", canvas, eng::Color::black());
    // 880 by 495 is a 16:9 frame. The logo is created afterwards on the same centre, {0, 40}, so
    // it comes later among the canvas's children and lies over the picture.
    auto* picture = MakePanel(w, "LoadingImage", canvas, {0, 40}, {880, 495}, eng::Color::black());
    picture->raycastTarget = false;
    MakeLabel(w, "Logo", canvas, {0, 40}, {900, 120}, "SKYVAULTER", 84, eng::TextAnchor::MiddleCenter,
              pal::kText)->fontStyle = eng::FontStyle::Bold;
    auto* caption = MakeLabel(w, "LoadingText", canvas, {0, -280}, {800, 50}, "", 28);

    auto* splash = w.Create("Splash");
    auto* s = splash->AddComponent<KZT_SplashScreen>();
    s->NextScene = Scenes::MainMenu;
    s->WaitTime = 3.0f;
    auto* loading = splash->AddComponent<SplashLoadingScreen>();
    loading->LoadingImage = picture;
    loading->LoadingText = caption;
    loading->LoadingSprites = LoadingPictures();
}

// The scene to load is not named here: unlike the splash and menu builders, this one sets no next
// scene on its handler, so LoadingSceneHandler has to get the target by other means.
void BuildLoadingScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    auto* canvas = MakeCanvas(w, "Canvas");
    MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop);
    MakeLabel(w, "LoadingTitle", canvas, {0, 30}, {800, 90}, "LOADING...", 56)->fontStyle =
        eng::FontStyle::Bold;
    auto* caption = MakeLabel(w, "LoadingText", canvas, {0, -60}, {800, 50}, "", 28);
    auto* go = w.Create("LoadingSceneHandler");
    go->AddComponent<LoadingSceneHandler>();
    // The splash component is reused for its caption alone. LoadingImage and LoadingSprites keep
    // their defaults here, so a change to SplashLoadingScreen must go on working without a picture
    // assigned.
    auto* captions = go->AddComponent<SplashLoadingScreen>();
    captions->LoadingText = caption;
}

eng::SceneBuilder BuildModeStandInScene(const std::string& sceneName) {
    return [sceneName](eng::SceneBuild& b) {
        World& w = b.world();
        MenuCamera(w, pal::kBackdrop);
        auto* canvas = MakeCanvas(w, "Canvas");
        MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop);
        auto* box = MakePanel(w, "StandInBox", canvas, {0, 0}, {760, 380}, pal::kPanel);
        MakeLabel(w, "ModeName", Go(box), {0, 120}, {700, 60}, sceneName, 40, eng::TextAnchor::MiddleCenter,
                  pal::kAccent)->fontStyle = eng::FontStyle::Bold;
        auto* message = MakeLabel(w, "StandInMessage", Go(box), {0, 20}, {700, 80}, "", 32);
        auto* standIn = w.Create("ModeStandIn")->AddComponent<ModeStandIn>();
        standIn->messageText = message;
        eng::Ref<ModeStandIn> ref(standIn);
        auto* back = MakeButton(w, "StandInBack", Go(box), {0, -110}, {300, 84}, "BACK", pal::kAccent,
                                [ref] { if (ref) ref->Back(); }, 30);
        // There is no veil in this scene, so the visible box itself carries the focus. It is
        // active from the start.
        AddPanelFocus(Go(box), back);
    };
}

// ---------------------------------------------------------------- main menu

namespace {

// Builds the settings dialog, hidden, and hands its veil back through panelOut, which is written
// without a check and so must point to a real variable. SettingsWindow sits on the veil itself and
// therefore becomes active and inactive together with the dialog.
void SettingsPanel(World& w, GameObject* canvas, GameObject** panelOut) {
    auto [veil, box] = Dialog(w, canvas, "SettingsWindow", "SETTINGS", {760, 560});
    auto* win = veil->AddComponent<SettingsWindow>();
    MakeLabel(w, "VolumeLabel", box, {-250, 140}, {200, 40}, "Volume", 26, eng::TextAnchor::MiddleLeft);
    auto* slider = MakeSlider(w, "VolumeSlider", box, {80, 140}, {380, 22});
    slider->value = 1.0f;
    MakeLabel(w, "QualityLabel", box, {-250, 60}, {200, 40}, "Quality", 26, eng::TextAnchor::MiddleLeft);
    auto* quality = w.Create("QualityGroup", &box->transform())->AddComponent<eng::ToggleGroup>();
    auto* low = MakeToggle(w, "QualityLow", box, {-110, 10}, "Low");
    auto* medium = MakeToggle(w, "QualityMedium", box, {120, 10}, "Medium");
    auto* high = MakeToggle(w, "QualityHigh", box, {350 - 120, -50}, "High");
    // This is the position that counts. It replaces the x of 350 - 120 = 230 given at creation and
    // puts High on a second row, directly below Low at x -110.
    high->GetComponent<eng::RectTransform>()->anchoredPosition = {-110, -50};
    // The three toggles join the group before High is switched on, so the group already knows all
    // of them when the default is chosen. The handedness pair below follows the same order.
    for (auto* t : {low, medium, high}) t->SetGroup(quality);
    high->isOn = true;
    MakeLabel(w, "HandLabel", box, {-250, -110}, {200, 40}, "Buttons", 26, eng::TextAnchor::MiddleLeft);
    auto* hands = w.Create("HandGroup", &box->transform())->AddComponent<eng::ToggleGroup>();
    auto* left = MakeToggle(w, "LeftHanded", box, {-110, -160}, "Left hand");
    auto* right = MakeToggle(w, "RightHanded", box, {120, -160}, "Right hand");
    left->SetGroup(hands);
    right->SetGroup(hands);
    right->isOn = true;
    auto* message = MakeLabel(w, "SettingsMessage", box, {0, -205}, {600, 36}, "", 24);
    // The message line starts hidden and empty. SettingsWindow gets the text component and has to
    // activate its object as well as set the words, or nothing will appear.
    Go(message)->SetActive(false);
    win->volumeSlider = slider;
    win->low = low, win->medium = medium, win->high = high;
    win->leftHand = left, win->rightHand = right;
    win->messageText = message;
    eng::Ref<SettingsWindow> ref(win);
    // The listener is added after the slider's starting value of 1.0 is set, so building the panel
    // cannot trigger SetVolume. From then on a change of the slider calls it straight away,
    // without waiting for SAVE. The float is ignored because SetVolume takes no argument.
    slider->onValueChanged.AddListener([ref](float) { if (ref) ref->SetVolume(); });
    auto* save = MakeButton(w, "SettingsSave", box, {-130, -245}, {220, 60}, "SAVE", pal::kGo,
                            [ref] { if (ref) ref->Save(); });
    // A lambda cannot capture a structured binding before C++20, so the veil is copied into an
    // ordinary pointer. The other dialogs in these scenes make similar copies for their buttons.
    GameObject* v = veil;
    // CLOSE only hides the dialog and calls nothing on SettingsWindow. Save runs from the SAVE
    // button alone.
    MakeButton(w, "SettingsClose", box, {130, -245}, {220, 60}, "CLOSE", pal::kStop,
               [v] { v->SetActive(false); });
    AddPanelFocus(veil, save);
    *panelOut = veil;
}

// The publisher's other games, one at a time, in the banner form.
void CrossPromotionBanner(World& w, GameObject* parent) {
    // Both layouts are built, a wide banner and a small square frame, but the frame is hidden and
    // PromoType selects the banner. The component receives the parts of both, so another form can
    // be chosen without leaving its fields empty.
    auto* panel = MakeRect(w, "CrossPromotion", parent, {0, -270}, {380, 110});
    auto* banner = MakePanel(w, "PromoBanner", panel, {0, 0}, {380, 110}, pal::kPanel);
    auto* icon = MakePanel(w, "PromoIcon", Go(banner), {-130, 0}, {90, 90}, eng::Color::white());
    icon->raycastTarget = false;
    auto* name = MakeLabel(w, "PromoName", Go(banner), {50, 10}, {250, 50}, "", 22);
    MakeLabel(w, "PromoHint", Go(banner), {50, -30}, {250, 30}, "TRY IT FREE", 18,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    auto* frame = MakePanel(w, "PromoFrame", panel, {0, 0}, {110, 110}, pal::kPanel);
    auto* frameIcon = MakePanel(w, "PromoFrameIcon", Go(frame), {0, 0}, {96, 96}, eng::Color::white());
    frameIcon->raycastTarget = false;
    Go(frame)->SetActive(false);
    auto* promo = panel->AddComponent<KZT_CrossPromotion>();
    promo->PromoType = Promo::Banner;
    promo->PromotionPanel = panel;
    promo->BannerPanel = Go(banner);
    promo->FramePanel = Go(frame);
    promo->Icon_banner = icon;
    promo->Icon_frame = frameIcon;
    promo->Name_banner = name;
    eng::Ref<KZT_CrossPromotion> ref(promo);
    // The whole banner is the button: the component is added to the panel itself. The icon has its
    // raycastTarget off, which leaves clicks on the picture to the banner beneath.
    Go(banner)->AddComponent<eng::Button>()->onClick.AddListener([ref] {
        if (ref) ref->OpenPromoGame();
    });
}

// The fifteen-day login calendar: coins most days, vehicles on days 2, 7 and 10, the
// advert-free flag and, on the big last card, everything.
KZT_DailyRewards* DailyRewardsCalendar(World& w, GameObject* canvas) {
    // The dialog's own message is left empty because at this height it would sit at 640 / 2 - 90 =
    // 230, where the top row of cards belongs. The title is placed at 280 instead.
    auto [veil, box] = Dialog(w, canvas, "DailyRewardsPanel", "", {1100, 640});
    MakeLabel(w, "DailyTitle", box, {0, 280}, {800, 50}, "DAILY REWARDS", 38, eng::TextAnchor::MiddleCenter,
              pal::kAccent)->fontStyle = eng::FontStyle::Bold;
    auto* cal = w.Create("DailyRewards")->AddComponent<KZT_DailyRewards>();
    struct Day {
        RewardType type;
        float amount;
        const char* name;
    };
    // The position in this table is the day minus one, and the amount is used for coins only; the
    // other rewards carry 0. The vehicle names repeat those of the selection scene's list and have
    // to be kept the same by hand.
    const Day days[15] = {
        {RewardType::COINS, 100, "COINS"},     {RewardType::PLAYER, 0, "Red Arrow"},
        {RewardType::COINS, 200, "COINS"},     {RewardType::COINS, 300, "COINS"},
        {RewardType::COINS, 400, "COINS"},     {RewardType::COINS, 500, "COINS"},
        {RewardType::PLAYER, 0, "Dune Runner"}, {RewardType::COINS, 750, "COINS"},
        {RewardType::COINS, 1000, "COINS"},    {RewardType::PLAYER, 0, "Night Falcon"},
        {RewardType::COINS, 1250, "COINS"},    {RewardType::REMOVE_ADS, 0, "NO ADS"},
        {RewardType::COINS, 1500, "COINS"},    {RewardType::UNLOCK_ALL_BIKES, 0, "Unlocked All Cars"},
        {RewardType::UNLOCK_EVERYTHING, 0, "EVERYTHING"}};
    for (int i = 0; i < 15; ++i) {
        // Ordinary cards fill rows of five: i = 6 gives column 1 and row 1, so {-450 + 170, 165 -
        // 125} = {-280, 40}. The big card leaves this grid and stands at x 430. Being 230 wide it
        // begins at 315, just past the last column, whose cards end at 230 + 80 = 310.
        const bool big = i == KZT_DailyRewards::kBigCardDay;
        const Vector2 pos = big ? Vector2{430, 40}
                                : Vector2{-450.0f + 170.0f * static_cast<float>(i % 5),
                                          165.0f - 125.0f * static_cast<float>(i / 5)};
        auto* card = MakePanel(w, "DayCard" + std::to_string(i + 1), box, pos,
                               big ? Vector2{230, 360} : Vector2{160, 112}, pal::kNeutral);
        card->raycastTarget = false;
        // The calendar is given only the card object, not pointers to these children. Their names
        // and order are thus all that tells them apart, and they must stay the same on every card.
        // The texts start empty.
        MakeLabel(w, "Text Day", Go(card), {0, big ? 150.0f : 38.0f}, {150, 28}, "", 20);
        MakePanel(w, "Image Reward", Go(card), {0, big ? 20.0f : 2.0f}, big ? Vector2{150, 150} : Vector2{44, 40},
                  pal::kGold)->raycastTarget = false;
        MakeLabel(w, "Text Reward", Go(card), {0, big ? -130.0f : -36.0f}, {150, 30}, "", 17,
                  eng::TextAnchor::MiddleCenter, pal::kGold);
        KZT_RewardItem item;
        item.day = "Day " + std::to_string(i + 1);
        item.rewardName = days[i].name;
        item.rewardType = days[i].type;
        item.rewardAmount = days[i].amount;
        // Ties a vehicle reward to its place in the selection scene's list, counted from 0: day 2
        // gives 1 (Red Arrow), day 7 gives 2 (Dune Runner) and day 10 gives 3 (Night Falcon).
        // Reordering that list means changing these numbers too. The remaining days carry 0, and
        // their type is not PLAYER.
        item.playerIndexToUnlock = i == 1 ? 1 : i == 6 ? 2 : i == 9 ? 3 : 0;
        item.rewardUiObject = Go(card);
        cal->rewards.push_back(item);
    }
    cal->dailyRewardsPanel = veil;
    cal->timeDueText = MakeLabel(w, "TimeDueText", box, {-90, -230}, {800, 40}, "", 24,
                                 eng::TextAnchor::MiddleCenter, pal::kGold);
    eng::Ref<KZT_DailyRewards> ref(cal);
    cal->claimBtn = MakeButton(w, "DailyClaim", box, {-90, -285}, {260, 64}, "CLAIM", pal::kGo,
                               [ref] { if (ref) ref->ClaimReward(); }, 28);
    GameObject* v = veil;
    cal->closeButton = MakeButton(w, "DailyClose", box, {400, -285}, {200, 64}, "CLOSE", pal::kStop,
                                  [v] { v->SetActive(false); }, 26);
    // The confirmation is a separate dialog on the canvas and not a child of the calendar, so it
    // can stay open when the calendar is closed. It is created later and therefore lies over it.
    auto [collectVeil, collectBox] = Dialog(w, canvas, "DailyCollect", "REWARD COLLECTED", {560, 340});
    MakePanel(w, "Image Reward", collectBox, {-180, 0}, {90, 90}, pal::kGold)->raycastTarget = false;
    MakeLabel(w, "Text Info", collectBox, {50, 0}, {380, 90}, "", 26);
    GameObject* cv = collectVeil;
    MakeButton(w, "DailyCollectOk", collectBox, {0, -120}, {220, 64}, "GREAT", pal::kGo,
               [cv] { cv->SetActive(false); }, 26);
    cal->rewardCollectPanel = collectVeil;
    // claimBtn has to be assigned by now, since its object is read here to become the first
    // selection.
    AddPanelFocus(veil, cal->claimBtn.get());
    return cal;
}

}  // namespace

void BuildMainMenuScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    MenuMusic(w);
    // This builder creates two siblings under one canvas: the main panel with its buttons, and the
    // dialogs that cover it. The dialogs are made after the panel so that they lie on top, and
    // their opening buttons are made after the dialogs so that the lambdas can capture finished
    // pointers.
    w.Create("ResolutionHandler")->AddComponent<ResolutionHandler>();
    auto* canvas = MakeCanvas(w, "Canvas");
    MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop)->raycastTarget = false;
    auto* menu = w.Create("MainMenu")->AddComponent<KZT_MainMenu>();
    eng::Ref<KZT_MainMenu> m(menu);
    menu->NextScene = Scenes::PlayerSelection;

    auto* main = MakeStretched(w, "MainPanel", canvas);
    menu->totalCash = TopBar(w, main, "");
    MakeLabel(w, "Logo", main, {0, 200}, {900, 120}, "SKYVAULTER", 88, eng::TextAnchor::MiddleCenter,
              pal::kAccent)->fontStyle = eng::FontStyle::Bold;
    MakeLabel(w, "Tagline", main, {0, 130}, {900, 40}, "Ramps. Loops. No limits.", 26);
    // One check of the handle guards both calls. DispurseNotifications comes first, so its work is
    // started before PlayBtn acts on the press.
    auto* play = MakeButton(w, "PlayButton", main, {0, 10}, {380, 110}, "PLAY", pal::kGo, [m] {
        if (!m) return;
        m->DispurseNotifications();
        m->PlayBtn();
    }, 48);
    AddPanelFocus(main, play);

    // SettingsPanel has to fill this pointer before the SETTINGS button is made, because that
    // button's lambda copies the value as it stands at that moment.
    GameObject* settings = nullptr;
    SettingsPanel(w, canvas, &settings);
    auto [exitVeil, exitBox] = Dialog(w, canvas, "ExitDialogue", "Leave the stunt park?");
    auto [resetVeil, resetBox] =
        Dialog(w, canvas, "ResetDialog", "Reset all progress?\nCoins, vehicles and levels are lost.");
    // Only the exit dialog is given to the menu. The reset dialog is opened and closed entirely by
    // the lambdas below.
    menu->ExitDialogue = exitVeil;

    const float rowY = -130;
    MakeButton(w, "SettingsButton", main, {-420, rowY}, {250, 76}, "SETTINGS", pal::kNeutral,
               [settings] { settings->SetActive(true); });
    MakeButton(w, "RateButton", main, {-140, rowY}, {250, 76}, "RATE US", pal::kNeutral,
               [m] { if (m) m->ShowRateUs(); });
    MakeButton(w, "MoreGamesButton", main, {140, rowY}, {250, 76}, "MORE GAMES", pal::kNeutral,
               [m] { if (m) m->MoreFunBtn(); });
    GameObject* rv = resetVeil;
    // RESET only opens the question. The save data is touched by the confirming button inside the
    // dialog.
    MakeButton(w, "ResetButton", main, {420, rowY}, {250, 76}, "RESET", pal::kStop,
               [rv] { rv->SetActive(true); });
    GameObject* ev = exitVeil;
    MakeButton(w, "ExitButton", main, {-570, 320}, {110, 56}, "EXIT", pal::kStop,
               [ev] { ev->SetActive(true); }, 22);

    // Exit dialogue and reset confirmation.
    MakeButton(w, "ExitYes", exitBox, {-140, -90}, {220, 70}, "QUIT", pal::kStop,
               [m] { if (m) m->Exit(); });
    auto* exitNo = MakeButton(w, "ExitNo", exitBox, {140, -90}, {220, 70}, "STAY", pal::kGo,
                              [ev] { ev->SetActive(false); });
    // The first selection is STAY and not QUIT, so a confirm press made straight after opening
    // keeps the player in the game. The reset dialog puts it on KEEP for the same reason.
    AddPanelFocus(exitVeil, exitNo);
    auto* cash = menu->totalCash.get();
    // Wraps the balance text in a handle that the coin reward's button can capture and test later.
    eng::Ref<eng::Text> cashRef(cash);
    // The dialog is hidden whether or not the menu still exists; only the reset depends on the
    // handle.
    MakeButton(w, "ResetYes", resetBox, {-140, -90}, {220, 70}, "RESET", pal::kStop, [m, rv] {
        if (m) m->ResetSaveData();
        rv->SetActive(false);
    });
    auto* resetNo = MakeButton(w, "ResetNo", resetBox, {140, -90}, {220, 70}, "KEEP", pal::kGo,
                               [rv] { rv->SetActive(false); });
    AddPanelFocus(resetVeil, resetNo);

    // Coin offer card (left) and the special offer card (right).
    auto* coinCard = MakePanel(w, "CoinOffer", main, {-470, -270}, {300, 120}, pal::kPanel);
    MakeLabel(w, "CoinOfferText", Go(coinCard), {0, 28}, {280, 40}, "FREE 1000 COINS", 24,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    auto* offers = w.Create("Offers");
    // Both offer components share the one "Offers" object and not their cards, so they stay active
    // even when a card is hidden.
    auto* coins = offers->AddComponent<CoinsRewardOfferwall>();
    eng::Ref<CoinsRewardOfferwall> co(coins);
    auto* watch = MakeButton(w, "CoinOfferWatch", Go(coinCard), {0, -25}, {220, 52}, "WATCH VIDEO",
                             pal::kAccent, [co] { if (co) co->ShowRewardedVideo(); }, 22);
    auto [doneVeil, doneBox] = Dialog(w, canvas, "CoinReward", "");
    auto* doneText = MakeLabel(w, "CoinRewardText", doneBox, {0, 20}, {560, 80}, "", 28,
                               eng::TextAnchor::MiddleCenter, pal::kGold);
    GameObject* dv = doneVeil;
    // Closing the dialog is the moment when the balance at the top is refreshed. It is read again
    // from the save data instead of adding 1000 to the shown number, so it also reflects other
    // changes. With no save data or no text, the dialog simply closes.
    MakeButton(w, "CoinRewardOk", doneBox, {0, -100}, {220, 70}, "GREAT", pal::kGo, [dv, cashRef] {
        dv->SetActive(false);
        if (cashRef && SaveData::Instance) cashRef->text = std::to_string(SaveData::Instance->Coins);
    });
    coins->OfferWallDialog = Go(coinCard);
    coins->watchAdButton = watch;
    // The amount also appears as fixed text on the card, "FREE 1000 COINS", so the two have to be
    // changed together.
    coins->coinsToGive = 1000;
    coins->CompRwdPnl = doneVeil;
    coins->Rewadtext = doneText;

    auto* specialCard = MakePanel(w, "SpecialOffer", main, {470, -270}, {300, 120}, pal::kPanel);
    MakeLabel(w, "SpecialOfferText", Go(specialCard), {0, 28}, {280, 40}, "ALL VEHICLES", 24,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    auto* special = offers->AddComponent<SpecialRewardOfferWall>();
    eng::Ref<SpecialRewardOfferWall> sp(special);
    auto* specialWatch = MakeButton(w, "SpecialOfferWatch", Go(specialCard), {0, -25}, {220, 52},
                                    "WATCH VIDEO", pal::kAccent,
                                    [sp] { if (sp) sp->ShowRewardedVideo(); }, 22);
    special->OfferWallDialog = Go(specialCard);
    special->watchAdButton = specialWatch;
    // This is where the special offer's reward is defined: the component only reports completion,
    // and the listener unlocks the vehicles. It captures nothing and so does not depend on objects
    // of this scene.
    special->onComplete.AddListener([] { Helper::UnlockAllPlayers(); });

    // The rewarded-video button: shown only while a video is ready.
    auto* video = MakeButton(w, "VideoButton", main, {-420, 320}, {160, 56}, "+ COINS", pal::kGold,
                             [co] { if (co) co->ShowRewardedVideo(); }, 22);
    menu->videobtn = Go(video);
    Go(video)->SetActive(false);

    CrossPromotionBanner(w, main);
    eng::Ref<KZT_DailyRewards> daily(DailyRewardsCalendar(w, canvas));
    // Made after the calendar because its lambda needs the handle returned by it. The calendar
    // component stays on an active object of its own, so it can respond while its panel is hidden.
    MakeButton(w, "DailyButton", main, {-250, 320}, {150, 56}, "DAILY", pal::kGo,
               [daily] { if (daily) daily->ShowDailyRewardsPanel(true); }, 22);
    // Added to the canvas after the main panel and the dialogs, so that it covers them all once
    // shown.
    menu->LoadingScreen = MakeLoadingOverlay(w, canvas, nullptr);
}

// ---------------------------------------------------------------- selection scene

namespace {

// The selection list's texts and prices; each vehicle's look is its stunt template's, in
// the same order.
struct VehicleEntry {
    const char* name;
    const char* info;
    // The three values are copied unchanged into the vehicle's PlayerAttributes; no scaling is
    // done here.
    int speed, handling, acceleration;
    bool locked;
    // 0 for the starting vehicle, which is not locked, and also for the vehicles earned by
    // clearing levels. A zero price alone therefore does not mean that a vehicle is free.
    int price;
    // -1 marks a vehicle with no level condition. Mountain Beast carries 10 and Sky Vaulter GT 20,
    // and their info texts state the same numbers, so change both together.
    int levelRequired;
};

const std::vector<VehicleEntry>& Vehicles() {
    // Built on the first call and then shared by reference. The order is a contract: it has to
    // match StuntVehicleDescs() for the looks and the unlock indices in the daily rewards.
    static const std::vector<VehicleEntry> list = {
        {"Street Comet", "", 220, 70, 90, false, 0, -1},
        {"Red Arrow", "", 250, 75, 100, true, 500, -1},
        {"Dune Runner", "", 230, 85, 95, true, 1500, -1},
        {"Night Falcon", "", 280, 80, 120, true, 3000, -1},
        {"Mountain Beast", "Clear 10 levels of Career Mode to unlock", 200, 60, 110, true, 0, 10},
        {"Sky Vaulter GT", "Clear 20 levels of Career Mode to unlock", 330, 95, 140, true, 0, 20},
    };
    return list;
}

// Describes one mode button. lockMessage is both the switch for the lock cover and the number
// passed to ModesLockedAction when the cover is clicked.
struct ModeButtonDef {
    const char* name;
    const char* caption;
    int lockMessage;  // 0: no lock cover
};

}  // namespace

// Builds the showroom and, over it, the panels the player goes through in turn: vehicle, mode and
// environment. All belong to one KZT_PlayerSelection, so moving between them switches panels and
// does not load a scene. Only the vehicle panel is left active.
void BuildPlayerSelectionScene(eng::SceneBuild& b) {
    World& w = b.world();
    // The showroom: camera, light, turntable.
    auto* camGo = w.Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = pal::kBackdrop;
    // The camera stands 8.5 behind the turntable and looks at a point 1.7 lower than itself (2.6 -
    // 0.9), which gives a downward tilt of about 11 degrees.
    camGo->transform().SetPosition({0, 2.6f, -8.5f});
    camGo->transform().LookAt({0, 0.9f, 0});
    camGo->AddComponent<NoFogOnCamera>()->AllowFog = false;  // the showroom is never hazy
    w.Create("Sun")->AddComponent<eng::Light>();
    auto* floor = w.Create("Turntable");
    auto* floorMesh = floor->AddComponent<eng::MeshRenderer>();
    floorMesh->mesh = eng::Primitives::Cylinder(4.0f, 0.2f, 48);
    floorMesh->color = eng::Color::FromBytes(45, 60, 95);
    auto* drop = w.Create("VehicleDropPosition");
    // 0.1 is half the turntable's thickness of 0.2; keep the two in step when the cylinder
    // changes.
    drop->transform().SetPosition({0, 0.1f, 0});
    MenuMusic(w);

    auto* selection = w.Create("PlayerSelection")->AddComponent<KZT_PlayerSelection>();
    eng::Ref<KZT_PlayerSelection> ps(selection);
    selection->PreviousScene = Scenes::MainMenu;
    selection->NextScene = Scenes::LevelSelection;
    selection->newmod = Scenes::GT_Level;
    selection->zigzag = Scenes::Zigzag;
    selection->vehicleDropPosition = drop;
    // The same index is used for the list and for StuntVehicleDescs(), which must have at least as
    // many entries. The order of Players follows from this loop, so a vehicle's index is the same
    // in all three.
    for (size_t i = 0; i < Vehicles().size(); ++i) {
        const VehicleEntry& v = Vehicles()[i];
        GameObject* model = BuildVehicleLook(w, v.name, vehicles::StuntVehicleDescs()[i].look);
        auto* spin = model->AddComponent<ObjectRotator>();
        spin->RotateAxis = ObjectRotator::Axis::Y;
        spin->RotarSpeed = 30;
        PlayerAttributes p;
        p.Name = v.name, p.Info = v.info, p.PlayerObject = model;
        p.Speed = v.speed, p.Handling = v.handling, p.Acceleration = v.acceleration;
        p.Locked = v.locked, p.cashPrice = v.price, p.LevelRequired = v.levelRequired;
        selection->Players.push_back(p);
    }

    auto* canvas = MakeCanvas(w, "Canvas");
    // A reference, not a copy: the assignments below write straight into the selection component.
    auto& ui = selection->Selection_UI;
    ui.availableCashText = TopBar(w, canvas, "GARAGE");
    MakeButton(w, "BackButton", canvas, {-570, 320}, {110, 56}, "BACK", pal::kStop,
               [ps] { if (ps) ps->BackBtn(); }, 22);

    // Vehicle panel.
    auto* vehiclePanel = MakeStretched(w, "VehiclePanel", canvas);
    selection->playerSelectionPanel = vehiclePanel;
    // The controls have a container of their own inside the panel, so they can be hidden
    // separately from it. The "not enough coins" dialog switches exactly this container back on.
    auto* controls = MakeStretched(w, "VehicleControls", vehiclePanel);
    selection->playerUi = controls;
    ui.nameText = MakeLabel(w, "VehicleName", controls, {0, 230}, {700, 60}, "", 44);
    ui.nameText->fontStyle = eng::FontStyle::Bold;
    auto* stats = MakePanel(w, "StatsCard", controls, {-470, 40}, {300, 230}, pal::kPanel);
    stats->raycastTarget = false;
    const char* statNames[] = {"SPEED", "HANDLING", "ACCELERATION"};
    eng::Image* bars[3];
    for (int i = 0; i < 3; ++i) {
        // The rows are 65 apart, at y 70, 5 and -60, with the label 18 above and the bar 10 below.
        // For HANDLING that gives 23 and -5.
        const float y = 70.0f - 65.0f * static_cast<float>(i);
        MakeLabel(w, std::string(statNames[i]) + "Label", Go(stats), {0, y + 18}, {260, 28},
                  statNames[i], 20, eng::TextAnchor::MiddleLeft);
        bars[i] = MakeBar(w, std::string(statNames[i]) + "Bar", Go(stats), {0, y - 10}, {260, 16},
                          pal::kAccent);
    }
    ui.Speed_Bar = bars[0], ui.Handling_Bar = bars[1], ui.Acceleration_Bar = bars[2];
    ui.PrevBtn = Go(MakeButton(w, "PrevVehicle", controls, {-250, 0}, {90, 90}, "<", pal::kNeutral,
                               [ps] { if (ps) ps->Previous(); }, 44));
    ui.NextBtn = Go(MakeButton(w, "NextVehicle", controls, {250, 0}, {90, 90}, ">", pal::kNeutral,
                               [ps] { if (ps) ps->Next(); }, 44));
    auto* lockBadge = MakePanel(w, "LockedIndicator", controls, {0, -175}, {240, 48}, pal::kLock);
    lockBadge->raycastTarget = false;
    MakeLabel(w, "LockedIndicatorText", Go(lockBadge), {0, 0}, {220, 40}, "LOCKED", 26,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    ui.lockedIndicator = lockBadge;
    ui.InfoText = MakeLabel(w, "VehicleInfo", controls, {0, -215}, {800, 36}, "", 24,
                            eng::TextAnchor::MiddleCenter, pal::kGold);
    // SELECT and the buy button below occupy the same rectangle, {0, -280} at 340 by 86, so just
    // one of them can be of use at a time. The controller holds both and has to switch between
    // them.
    ui.PlayLevelsBtn = MakeButton(w, "SelectVehicle", controls, {0, -280}, {340, 86}, "SELECT",
                                  pal::kGo, [ps] { if (ps) ps->onPlayerSelectionNextClick(); }, 36);
    auto [buyVeil, buyBox] = Dialog(w, canvas, "BuyDialog", "Buy this vehicle?");
    auto [poorVeil, poorBox] = Dialog(w, canvas, "NotEnoughCoins", "Not enough coins!\nWin levels to earn more.");
    GameObject* bv = buyVeil;
    GameObject* pv = poorVeil;
    // The caption "0" is a starting value. The click opens the question and does not buy anything
    // itself.
    ui.buyBtn = MakeButton(w, "BuyVehicle", controls, {0, -280}, {340, 86}, "0", pal::kAccent,
                           [bv] { bv->SetActive(true); }, 36);
    ui.buyDialog = buyVeil;
    // The "not enough coins" dialog is passed along as an argument because the controller has no
    // field for it. Whether the purchase succeeds is decided there, not in this lambda.
    MakeButton(w, "BuyYes", buyBox, {-140, -90}, {220, 70}, "BUY", pal::kGo,
               [ps, pv] { if (ps) ps->BuyCurrentPlayerWithCashPrice(pv); });
    auto* buyNo = MakeButton(w, "BuyNo", buyBox, {140, -90}, {220, 70}, "CANCEL", pal::kStop,
                             [bv] { bv->SetActive(false); });
    AddPanelFocus(buyVeil, buyNo);
    GameObject* controlsGo = controls;
    auto* poorOk = MakeButton(w, "NotEnoughOk", poorBox, {0, -90}, {220, 70}, "OK", pal::kGo,
                              [pv, bv, controlsGo] {
                                  // Closes both dialogs, since the purchase question may still be
                                  // open underneath, and restores the controls in case they were
                                  // hidden meanwhile.
                                  pv->SetActive(false);
                                  bv->SetActive(false);
                                  controlsGo->SetActive(true);
                              });
    AddPanelFocus(poorVeil, poorOk);
    AddPanelFocus(vehiclePanel, ui.PlayLevelsBtn.get());

    // Mode panel: a 3 x 3 grid; gated buttons carry their lock cover as first child.
    auto* modePanel = MakeStretched(w, "ModePanel", canvas);
    // Covers the showroom behind the grid. It ignores raycasts, and it is created before the
    // buttons so that they lie over it.
    MakePanel(w, "ModeBackdrop", modePanel, {0, -40}, {1280, 640}, pal::kBackdrop)->raycastTarget = false;
    MakeLabel(w, "ModeTitle", modePanel, {0, 240}, {700, 60}, "SELECT MODE", 44)->fontStyle =
        eng::FontStyle::Bold;
    const ModeButtonDef modeDefs[9] = {
        {"ModeCareer", "CAREER", 0},          {"ModeFree", "FREE DRIVE", 1},
        {"ModeTimeTrial", "TIME TRIAL", 2},   {"ModeGtStunts", "GT STUNTS", 3},
        {"ModeMonster", "MONSTER TRUCK", 4},  {"ModeSuperHero", "SUPER HERO", 0},
        {"ModeSuperHeroTime", "HERO TIME", 5}, {"ModeZigzag", "ZIGZAG", 6},
        {"ModeOpenWorld", "OPEN WORLD", 0}};
    // Paired with modeDefs by index, so both arrays must be reordered together. The first five
    // share onModeButtonclick with their own index, while the other four each have their own
    // method.
    std::function<void()> actions[9] = {
        [ps] { if (ps) ps->onModeButtonclick(0); }, [ps] { if (ps) ps->onModeButtonclick(1); },
        [ps] { if (ps) ps->onModeButtonclick(2); }, [ps] { if (ps) ps->onModeButtonclick(3); },
        [ps] { if (ps) ps->onModeButtonclick(4); }, [ps] { if (ps) ps->loadscenefornewmod(); },
        [ps] { if (ps) ps->loadscenefornewmodTimer(); }, [ps] { if (ps) ps->loadsceneForZigZigmod(); },
        [ps] { if (ps) ps->LoadVandor_Mode(); }};
    eng::Button* modeButtons[9];
    for (int i = 0; i < 9; ++i) {
        // Integer division gives the row and the remainder the column: i = 5 is column 2 in row 1,
        // at {340, -30}.
        const Vector2 pos{-340.0f + 340.0f * static_cast<float>(i % 3),
                          120.0f - 150.0f * static_cast<float>(i / 3)};
        // The condition comes to i >= 4, so MONSTER TRUCK and the four extra modes get the accent
        // colour and the first four stay neutral.
        const eng::Color colour = i >= 5 || i == 4 ? pal::kAccent : pal::kNeutral;
        auto* btn = MakeButton(w, modeDefs[i].name, modePanel, pos, {310, 130}, "", colour, actions[i]);
        // The message number is not the button's index: HERO TIME has index 6 but passes 5. The
        // cover has a click of its own, so it can explain the lock. It has to be made before the
        // caption to be the first child, which is why the button itself is created without text.
        if (const int no = modeDefs[i].lockMessage)
            MakeLockCover(w, "Lock", Go(btn), [ps, no] { if (ps) ps->ModesLockedAction(no); }, {0, 44});
        Caption(w, Go(btn), modeDefs[i].caption, 30);
        modeButtons[i] = btn;
    }
    // The layout switch: the new order tags the extra modes "NEW!", the old one shows plain
    // captions under them.
    for (int i : {5, 6, 7, 8}) {
        auto* tag = MakePanel(w, "NewTag", Go(modeButtons[i]), {110, 50}, {90, 30}, pal::kStop);
        tag->raycastTarget = false;
        MakeLabel(w, "NewTagText", Go(tag), {0, 0}, {90, 30}, "NEW!", 18);
        auto* plain = MakeLabel(w, "ModeHint", Go(modeButtons[i]), {0, -45}, {300, 26}, "extra mode", 18);
        // The two lists grow side by side, one tag and one plain hint for each extra mode. Both
        // are left active here, so the controller has to hide the set it does not want.
        selection->NewModesOrder.emplace_back(Go(tag));
        selection->OldModesOrder.emplace_back(Go(plain));
    }
    ui.ModeSelectionBtns = {modeButtons[0], modeButtons[1], modeButtons[2], modeButtons[3]};
    // The three gated modes of the main list start without response to clicks until the controller
    // enables them; CAREER stays usable. MONSTER TRUCK, HERO TIME and ZIGZAG are not in this list
    // and are handed over through fields of their own.
    for (int i : {1, 2, 3}) modeButtons[i]->interactable = false;
    selection->MonsterModeUnlock = Go(modeButtons[4]);
    selection->SuperheroUltimateMode = Go(modeButtons[6]);
    selection->ZigZagMode = Go(modeButtons[7]);
    selection->modeSelectionPanel = modePanel;
    AddPanelFocus(modePanel, modeButtons[0]);
    // Hidden only after everything is in place and the pointers have been stored.
    modePanel->SetActive(false);

    auto [lockVeil, lockBox] = Dialog(w, canvas, "ModesLockedMessagePanel", "");
    ui.ModesLockedMessagePanel = lockVeil;
    ui.ModesLockedMessageTxt = MakeLabel(w, "ModesLockedMessageTxt", lockBox, {0, 30}, {560, 120}, "", 30,
                                         eng::TextAnchor::MiddleCenter, pal::kGold);
    // OK goes through the controller instead of just hiding the dialog, unlike the plain close
    // buttons, so ModesLockedBack decides what is shown next.
    auto* lockOk = MakeButton(w, "ModesLockedOk", lockBox, {0, -100}, {220, 70}, "OK", pal::kGo,
                              [ps] { if (ps) ps->ModesLockedBack(); });
    AddPanelFocus(lockVeil, lockOk);

    // Environment panel: five cards, locked ones veiled with their hint below.
    auto* envPanel = MakeStretched(w, "EnvironmentPanel", canvas);
    MakePanel(w, "EnvBackdrop", envPanel, {0, -40}, {1280, 640}, pal::kBackdrop)->raycastTarget = false;
    MakeLabel(w, "EnvTitle", envPanel, {0, 240}, {700, 60}, "SELECT ENVIRONMENT", 44)->fontStyle =
        eng::FontStyle::Bold;
    // The component sits on the panel that is deactivated at the end, so it is inactive until the
    // panel is opened.
    auto* envSel = envPanel->AddComponent<EnvironmentSelection>();
    eng::Ref<EnvironmentSelection> es(envSel);
    struct EnvDef {
        EnvironmentEnum env;
        const char* caption;
        eng::Color colour;
        // Unlock thresholds, one for each kind of progress. CITY, for example, has 3 career, 2 GT
        // stunts, 3 climb and 3 multiplayer levels. SUNNY has 0 throughout.
        int career, gt, climb, multi;
    };
    const EnvDef envs[5] = {
        {EnvironmentEnum::SUNNY, "SUNNY", eng::Color::FromBytes(80, 170, 240), 0, 0, 0, 0},
        {EnvironmentEnum::CITY, "CITY", eng::Color::FromBytes(120, 120, 140), 3, 2, 3, 3},
        {EnvironmentEnum::DESSERT, "DESERT", eng::Color::FromBytes(220, 170, 80), 6, 4, 6, 6},
        {EnvironmentEnum::NIGHT, "NIGHT", eng::Color::FromBytes(40, 40, 90), 10, 6, 10, 10},
        {EnvironmentEnum::MOUNTAINS, "MOUNTAINS", eng::Color::FromBytes(90, 140, 90), 15, 8, 15, 15}};
    eng::Button* firstEnv = nullptr;
    // A frame around the picked card, so the choice shows before continuing.
    auto frames = std::make_shared<std::vector<eng::Ref<GameObject>>>();
    for (int i = 0; i < 5; ++i) {
        const int value = static_cast<int>(envs[i].env);
        // The frame is 236 wide and the card 220, both on the same centre, so a rim of 8 shows on
        // each side. It has to be created first to lie behind the card.
        auto* frame = MakePanel(w, std::string("EnvFrame") + envs[i].caption, envPanel,
                                {-480.0f + 240.0f * static_cast<float>(i), 40}, {236, 236}, pal::kGold);
        frame->raycastTarget = false;
        Go(frame)->SetActive(false);
        frames->emplace_back(Go(frame));
        auto* btn = MakeButton(w, std::string("Env") + envs[i].caption, envPanel,
                               {-480.0f + 240.0f * static_cast<float>(i), 40}, {220, 220}, "",
                               envs[i].colour, [es, value, frames, i] {
                                   // Two different numbers are in use here: the enum value tells
                                   // the component which environment was picked, while the loop
                                   // index finds the frame. Exactly the frame with that index is
                                   // switched on and the rest are switched off. Before the first
                                   // click no frame is shown.
                                   if (es) es->SelectEnvironment(value);
                                   for (size_t k = 0; k < frames->size(); ++k)
                                       if (auto* f = (*frames)[k].get()) f->SetActive(static_cast<int>(k) == i);
                               });
        // No click action is passed, unlike for the mode buttons; the hint below the card explains
        // the lock instead. The caption again comes after the cover.
        MakeLockCover(w, "Lock", Go(btn));
        Caption(w, Go(btn), envs[i].caption, 28, {0, 60});
        // The card reaches 110 below its centre and this line starts at 120, so the hint stands
        // clear of the card although it is the card's child.
        MakeLabel(w, "TextInfo", Go(btn), {0, -140}, {230, 40}, "", 20, eng::TextAnchor::MiddleCenter,
                  pal::kGold);
        GameplayEnvironment e;
        e.environmentType = envs[i].env;
        e.environmentSelectBtn = btn;
        e.unlockAfterCareerLevels = envs[i].career;
        e.unlockAfterGtStuntsLevels = envs[i].gt;
        e.unlockAfterMountainClimbLevels = envs[i].climb;
        e.unlockAfterMultiplayerLevels = envs[i].multi;
        envSel->environments.push_back(e);
        // Keeps the first card, SUNNY, for the focus. It has no unlock threshold.
        if (!firstEnv) firstEnv = btn;
    }
    // CONTINUE reports to the scene's controller, not to EnvironmentSelection. Picking a card and
    // moving on are thus separate steps handled by different components.
    MakeButton(w, "EnvironmentNext", envPanel, {0, -270}, {340, 86}, "CONTINUE", pal::kGo,
               [ps] { if (ps) ps->onEnvironmentNextClick(); }, 36);
    AddPanelFocus(envPanel, firstEnv);
    selection->environmentSelectionpanel = envPanel;
    envPanel->SetActive(false);

    eng::Slider* fill = nullptr;
    // The overlay hands its progress slider back through the second pointer, and the controller
    // gets both. It is the canvas's last child, so it covers all the panels.
    ui.LoadingScreen = MakeLoadingOverlay(w, canvas, &fill);
    ui.FillBar = fill;
}

// ---------------------------------------------------------------- level selection

namespace {

// One grid of level buttons named "1".."count", lock icon first, label inside; `tileAfter`
// > 0 puts a cross-promotion tile after that button.
GameObject* LevelGrid(World& w, GameObject* panel, const std::string& name, int count,
                      int tileAfter) {
    auto* grid = MakeRect(w, name, panel, {0, -30}, {1120, 520});
    const int columns = 7;
    // Counts the places filled so far, for level buttons and the promotion tile alike. The place
    // lambda changes it through its reference capture, so buttons must be created in display
    // order.
    int slot = 0;
    auto place = [&](const std::string& n, const std::string& caption, eng::Color c,
                     std::function<void()> click) {
        // Seven to a row. With a tile after level 6, levels 1 to 6 take slots 0 to 5, the tile
        // takes slot 6 at {480, 190}, and level 7 takes slot 7 at {-480, 65}. A grid of 25 without
        // a tile ends in slot 24 on the fourth row, at y -185.
        const Vector2 pos{-480.0f + 160.0f * static_cast<float>(slot % columns),
                          190.0f - 125.0f * static_cast<float>(slot / columns)};
        ++slot;
        return MakeButton(w, n, grid, pos, {140, 105}, caption, c, std::move(click));
    };
    for (int n = 1; n <= count; ++n) {
        // Neither a caption nor a click action is set here. The caption follows after the lock
        // icon, and clicks are left to whoever receives the grid.
        auto* btn = place(std::to_string(n), "", pal::kNeutral, {});
        // The lock icon holds no text: the first text inside the button is its label.
        auto* lock = MakePanel(w, "LockIcon", Go(btn), {0, 0}, {140, 105}, pal::kLock);
        // The icon covers the whole button, so it must let clicks through to it.
        lock->raycastTarget = false;
        MakePanel(w, "LockBar", Go(lock), {0, 36}, {60, 8}, pal::kGold)->raycastTarget = false;
        Caption(w, Go(btn), std::to_string(n), 30);
        // n starts at 1, so a tileAfter of 0 never matches and the grid gets no tile.
        if (n == tileAfter) {
            // The tile becomes a child of the same grid, so a grid with one has a child more than
            // it has levels: 13 for FREE DRIVE's 12. Code that walks the children has to tell it
            // apart by its name, which is not a number.
            auto* tile = place(name + "CrossPromotion", "MORE\nGAMES", pal::kAccent, {});
            auto* cp = Go(tile)->AddComponent<CP_Handler>();
            cp->url = "market://search?q=pub:Skyvaulter+Games";
            eng::Ref<CP_Handler> link(cp);
            // The click is attached afterwards because the link component it calls can only be
            // added once the button exists.
            tile->onClick.AddListener([link] { if (link) link->OpenLink(); });
        }
    }
    return grid;
}

}  // namespace

void BuildLevelSelectionScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    MenuMusic(w);
    auto* canvas = MakeCanvas(w, "Canvas");
    MakeFullPanel(w, "Backdrop", canvas, pal::kBackdrop)->raycastTarget = false;
    auto* sel = w.Create("LevelSelection")->AddComponent<KZT_LevelSelection>();
    eng::Ref<KZT_LevelSelection> ls(sel);
    sel->PreviousScene = Scenes::PlayerSelection;
    sel->NextScene = Scenes::GamePlay;
    sel->Locked = true;
    sel->totalcash = TopBar(w, canvas, "SELECT LEVEL");
    MakeButton(w, "BackButton", canvas, {-570, 320}, {110, 56}, "BACK", pal::kStop,
               [ls] { if (ls) ls->BackBtn(); }, 22);
    // The click source sits on the controller's own object, not on a level button, so hiding a
    // grid does not affect it.
    auto* click = sel->gameObject().AddComponent<eng::AudioSource>();
    click->clip = eng::clips::Click();
    sel->ButtonClick = click;

    struct GridDef {
        const char* panel;
        const char* grid;
        const char* title;
        int count;
        int tileAfter;
    };
    // This order sets the indices used below and differs from the mode buttons of the previous
    // scene, where FREE DRIVE is 1 and GT STUNTS is 3. Do not use a mode number as an index here.
    const GridDef grids[5] = {{"CareerPanel", "CareerLevels", "CAREER", 25, 0},
                               {"GtPanel", "GtLevels", "GT STUNTS", 10, 0},
                               {"FreePanel", "FreeLevels", "FREE DRIVE", 12, 6},
                               {"TimePanel", "TimeLevels", "TIME TRIAL", 15, 0},
                               {"MonsterPanel", "MonsterLevels", "MONSTER TRUCK", 15, 0}};
    GameObject* panels[5];
    GameObject* containers[5];
    for (int i = 0; i < 5; ++i) {
        panels[i] = MakeStretched(w, grids[i].panel, canvas);
        MakeLabel(w, std::string(grids[i].panel) + "Title", panels[i], {0, 250}, {600, 50},
                  grids[i].title, 34, eng::TextAnchor::MiddleCenter, pal::kAccent);
        containers[i] = LevelGrid(w, panels[i], grids[i].grid, grids[i].count, grids[i].tileAfter);
        // The first child is level 1, because LevelGrid places it before anything else. This needs
        // a count of at least 1; an empty grid would have no front child.
        auto* first = containers[i]->transform().children().front();
        AddPanelFocus(panels[i], first->GetComponent<eng::Button>());
        // The level selection shows the grid of the chosen mode (and gives it the focus).
        panels[i]->SetActive(false);
    }
    // Panels and containers are matched to their fields by position in grids: 0 career, 1 GT
    // stunts, 2 free drive, 3 time trial, 4 monster truck. Inserting a row means shifting both
    // groups of assignments.
    sel->simplePanel = panels[0], sel->gt_levelsPanel = panels[1], sel->free_modpnl = panels[2];
    sel->time_modpnl = panels[3], sel->monster_modpnl = panels[4];
    sel->Levelsobjects = containers[0], sel->gtStuntLevelsObjects = containers[1];
    sel->freemodobj = containers[2], sel->timemodobj = containers[3], sel->monsterobj = containers[4];

    auto* overlay = MakeLoadingOverlay(w, canvas, nullptr);
    sel->LoadingScreen = overlay;
    // The overlay was made without its own slider, so a plain image bar is added to it. As a child
    // of the overlay it appears and disappears with it.
    sel->FillBar = MakeBar(w, "FillBar", overlay, {0, -60}, {640, 24}, pal::kAccent);
}
