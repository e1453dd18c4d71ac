// The main menu with its settings, cross-promotion and daily-rewards panels.
#include "content/menus/menu_scenes.h"

#include <memory>

#include "content/gen2/extra_modes_panel.h"
#include "content/menus/menu_scene_parts.h"
#include "content/ui/icons.h"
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
#include "game/gen2/ExtraModesMenu.h"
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
using namespace menu_scene;

namespace {

// Works in three steps: the widgets with their starting values, then the pointers through which
// SettingsWindow reaches them, then the listeners. Because the listeners are added last, setting
// the starting values here cannot call into the window. The hidden veil goes back through
// panelOut, which must not be null, and the caller opens the settings by activating it.
void SettingsPanel(World& w, GameObject* canvas, GameObject** panelOut) {
    auto [veil, box] = Dialog(w, canvas, "SettingsWindow", "SETTINGS", {760, 620});
    auto* win = veil->AddComponent<SettingsWindow>();
    MakeLabel(w, "VolumeLabel", box, {-250, 160}, {200, 40}, "Volume", 26,
              eng::TextAnchor::MiddleLeft);
    auto* slider = MakeSlider(w, "VolumeSlider", box, {80, 160}, {380, 22});
    slider->value = 1.0f;
    MakeLabel(w, "QualityLabel", box, {-250, 105}, {200, 40}, "Quality", 26,
              eng::TextAnchor::MiddleLeft);
    auto* quality = w.Create("QualityGroup", &box->transform())->AddComponent<eng::ToggleGroup>();
    auto* low = MakeToggle(w, "QualityLow", box, {-110, 62}, "Low");
    auto* medium = MakeToggle(w, "QualityMedium", box, {120, 62}, "Medium");
    auto* high = MakeToggle(w, "QualityHigh", box, {-110, 14}, "High");
    // All three join the group before High is switched on, so the starting choice is made in a
    // complete group.
    for (auto* t : {low, medium, high}) t->SetGroup(quality);
    high->isOn = true;
    // Beside "High", outside the quality group: the frame-rate read-out.
    auto* showFps = MakeToggle(w, "ShowFpsToggle", box, {120, 14}, "Show FPS");
    showFps->isOn = false;
    MakeLabel(w, "HandLabel", box, {-250, -36}, {200, 40}, "Buttons", 26,
              eng::TextAnchor::MiddleLeft);
    auto* hands = w.Create("HandGroup", &box->transform())->AddComponent<eng::ToggleGroup>();
    auto* left = MakeToggle(w, "LeftHanded", box, {-110, -80}, "Left hand");
    auto* right = MakeToggle(w, "RightHanded", box, {120, -80}, "Right hand");
    left->SetGroup(hands);
    right->SetGroup(hands);
    right->isOn = true;
    // The steering control: touch buttons or the steering wheel. Not stored: the choice holds
    // for the run, so a later visit shows the one in use, and the next level drives with it.
    MakeLabel(w, "SteeringLabel", box, {-250, -128}, {200, 40}, "Steering", 26,
              eng::TextAnchor::MiddleLeft);
    auto* steering = w.Create("SteeringGroup", &box->transform())->AddComponent<eng::ToggleGroup>();
    auto* steerButtons = MakeToggle(w, "SteeringButtonsToggle", box, {-110, -172}, "< > buttons");
    auto* steerWheel = MakeToggle(w, "SteeringWheelToggle", box, {120, -172}, "Wheel");
    steerButtons->SetGroup(steering);
    steerWheel->SetGroup(steering);
    // The value 1 means the wheel, the same number the wheel's listener passes to
    // SetPlayerControls below. Any other value selects the buttons, so exactly one of the two
    // toggles starts on: with 0, steerWheel is off and steerButtons is on.
    const bool wheelInUse = SettingsWindow::steeringControlType == 1;
    steerWheel->isOn = wheelInUse;
    steerButtons->isOn = !wheelInUse;
    auto* message = MakeLabel(w, "SettingsMessage", box, {0, -215}, {600, 36}, "", 24);
    Go(message)->SetActive(false);
    // The quality, hand and frame-rate toggles get no listener here, so these pointers are the
    // window's link to them. The steering toggles are the reverse: they are not handed over and
    // act through their listeners alone.
    win->volumeSlider = slider;
    win->low = low, win->medium = medium, win->high = high;
    win->leftHand = left, win->rightHand = right;
    win->messageText = message;
    win->showFps = showFps;
    // The callbacks hold a Ref and test it before use, so a late event does nothing once the
    // window component is gone. The other builders below guard their components the same way.
    eng::Ref<SettingsWindow> ref(win);
    slider->onValueChanged.AddListener([ref](float) {
        if (ref) ref->SetVolume();
    });
    // The event carries the toggle's new state, and only switching on counts. When the player
    // moves from buttons to wheel, the buttons toggle goes off and must not write 0 over the 1
    // that the wheel toggle sets.
    steerButtons->onValueChanged.AddListener([ref](bool on) {
        if (on && ref) ref->SetPlayerControls(0);
    });
    steerWheel->onValueChanged.AddListener([ref](bool on) {
        if (on && ref) ref->SetPlayerControls(1);
    });
    auto* save =
        MakeButton(w, "SettingsSave", box, {-130, -262}, {220, 60}, "SAVE", pal::kGo, [ref] {
            if (ref) ref->Save();
        });
    // The veil is a structured binding, which a C++17 lambda cannot capture by name, so a plain
    // pointer is copied first. The same step recurs below as cv, rv, ev and dv. CLOSE hides the
    // veil without calling Save, though SetVolume has already run for slider moves.
    GameObject* v = veil;
    auto* close = MakeButton(w, "SettingsClose", box, {130, -262}, {220, 60}, "CLOSE", pal::kStop,
                             [v] { v->SetActive(false); });
    AddPanelFocus(veil, save, close);
    *panelOut = veil;
}

// The publisher's other games, one at a time, in the banner form.
void CrossPromotionBanner(World& w, GameObject* parent) {
    // Centred at x 0 and 380 wide, the banner spans -190 to 190. The two offer cards of the main
    // menu end at -320 and start at 320, so widening it beyond 640 would run into them.
    auto* panel = MakeRect(w, "CrossPromotion", parent, {0, -245}, {380, 110});
    auto* banner = MakePanel(w, "PromoBanner", panel, {0, 0}, {380, 110}, pal::kPanel);
    auto* icon = MakePanel(w, "PromoIcon", Go(banner), {-130, 0}, {90, 90}, eng::Color::white());
    // The icon lies on top of the banner and would otherwise take the press itself; with its
    // raycast off, a press on the picture reaches the banner's button.
    icon->raycastTarget = false;
    auto* name = MakeLabel(w, "PromoName", Go(banner), {50, 10}, {250, 50}, "", 22);
    MakeLabel(w, "PromoHint", Go(banner), {50, -30}, {250, 30}, "TRY IT FREE", 18,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    // The framed form is built as a sibling of the banner and stays hidden, because PromoType is
    // set to Banner below. Its panel and icon are still handed to the component, so both sets of
    // fields are filled.
    auto* frame = MakePanel(w, "PromoFrame", panel, {0, 0}, {110, 110}, pal::kPanel);
    auto* frameIcon =
        MakePanel(w, "PromoFrameIcon", Go(frame), {0, 0}, {96, 96}, eng::Color::white());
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
    // The button goes on the banner image itself, so its whole 380 by 110 area opens the promoted
    // game, not just the hint text.
    Go(banner)->AddComponent<eng::Button>()->onClick.AddListener([ref] {
        if (ref) ref->OpenPromoGame();
    });
}

// The fifteen-day login calendar: coins most days, vehicles on days 2, 7 and 10, the
// advert-free flag and, on the big last card, everything.
// The picture of a calendar day's reward.
const char* RewardIcon(RewardType type) {
    switch (type) {
        case RewardType::COINS:
            return icons::kCoin;
        case RewardType::PLAYER:
            return icons::kCar;
        case RewardType::REMOVE_ADS:
            return icons::kNoAds;
        case RewardType::UNLOCK_ALL_BIKES:
            return icons::kGarage;
        case RewardType::UNLOCK_EVERYTHING:
            return icons::kGift;
    }
    // Reached only by a value outside the cases above; it gives the gift picture, so callers never
    // get a null icon from here.
    return icons::kGift;
}

// Fills one KZT_RewardItem per day from a table, builds the matching card beside it, and then
// wires the claim, close and collect controls. The returned component is what the DAILY button
// calls; the panel itself stays hidden until something activates it.
KZT_DailyRewards* DailyRewardsCalendar(World& w, GameObject* canvas) {
    auto [veil, box] = Dialog(w, canvas, "DailyRewardsPanel", "", {1100, 640});
    MakeLabel(w, "DailyTitle", box, {0, 280}, {800, 50}, "DAILY REWARDS", 38,
              eng::TextAnchor::MiddleCenter, pal::kAccent)
        ->fontStyle = eng::FontStyle::Bold;
    // The component sits on an object of its own, not on the veil. Dialog returns the veil
    // inactive, and this way hiding the panel does not switch the component off with it.
    auto* cal = w.Create("DailyRewards")->AddComponent<KZT_DailyRewards>();
    struct Day {
        RewardType type;
        float amount;
        const char* name;
    };
    // Row i is day i + 1, and the array order is the order of the cards. Moving a PLAYER row also
    // means changing the index test for playerIndexToUnlock in the loop. Rows that give no coins
    // carry an amount of 0.
    const Day days[15] = {{RewardType::COINS, 100, "COINS"},
                          {RewardType::PLAYER, 0, "Red Arrow"},
                          {RewardType::COINS, 200, "COINS"},
                          {RewardType::COINS, 300, "COINS"},
                          {RewardType::COINS, 400, "COINS"},
                          {RewardType::COINS, 500, "COINS"},
                          {RewardType::PLAYER, 0, "Dune Runner"},
                          {RewardType::COINS, 750, "COINS"},
                          {RewardType::COINS, 1000, "COINS"},
                          {RewardType::PLAYER, 0, "Night Falcon"},
                          {RewardType::COINS, 1250, "COINS"},
                          {RewardType::REMOVE_ADS, 0, "NO ADS"},
                          {RewardType::COINS, 1500, "COINS"},
                          {RewardType::UNLOCK_ALL_BIKES, 0, "Unlocked All Cars"},
                          {RewardType::UNLOCK_EVERYTHING, 0, "EVERYTHING"}};
    for (int i = 0; i < 15; ++i) {
        const bool big = i == KZT_DailyRewards::kBigCardDay;
        // The small cards fill five columns, 170 apart, and rows 125 apart. For i = 7 the column
        // is 2 and the row is 1, which gives x = -450 + 340 = -110 and y = 165 - 125 = 40. The
        // fifth column ends at 230 + 80 = 310 and the big card starts at 430 - 115 = 315, so there
        // are 5 units to spare.
        const Vector2 pos = big ? Vector2{430, 40}
                                : Vector2{-450.0f + 170.0f * static_cast<float>(i % 5),
                                          165.0f - 125.0f * static_cast<float>(i / 5)};
        auto* card = MakePanel(w, "DayCard" + std::to_string(i + 1), box, pos,
                               big ? Vector2{230, 360} : Vector2{160, 112}, eng::Color::white());
        card->raycastTarget = false;
        card->sprite = big ? icons::kBigCard : icons::kCard;
        // No pointers to these children are kept: the reward item receives just the card. Whatever
        // fills in the day, picture and reward has to find them through it, so their names and
        // order should not be changed on this side alone.
        MakeLabel(w, "Text Day", Go(card), {0, big ? 150.0f : 38.0f}, {150, 28}, "", 20);
        MakePanel(w, "Image Reward", Go(card), {0, big ? 20.0f : 2.0f},
                  big ? Vector2{150, 150} : Vector2{44, 40}, eng::Color::white())
            ->raycastTarget = false;
        MakeLabel(w, "Text Reward", Go(card), {0, big ? -130.0f : -36.0f}, {150, 30}, "", 17,
                  eng::TextAnchor::MiddleCenter, pal::kGold);
        KZT_RewardItem item;
        item.day = "Day " + std::to_string(i + 1);
        item.rewardName = days[i].name;
        item.rewardType = days[i].type;
        item.rewardAmount = days[i].amount;
        // The loop index is zero-based, so 1, 6 and 9 are days 2, 7 and 10, the PLAYER rows of the
        // table, and they unlock vehicles 1, 2 and 3. Other days get 0, which for them is a filler
        // and not a vehicle to unlock.
        item.playerIndexToUnlock = i == 1 ? 1 : i == 6 ? 2 : i == 9 ? 3 : 0;
        item.rewardUiObject = Go(card);
        item.rewardImage = RewardIcon(days[i].type);
        cal->rewards.push_back(item);
    }
    cal->dailyRewardsPanel = veil;
    // The claimed and available pictures come in two sets because the big card and the small ones
    // differ in shape. The loop's choice between kBigCard and kCard follows the same split.
    cal->claimedSprite = icons::kBigCardClaimed;
    cal->unclaimedAvailableSprite = icons::kBigCardAvailable;
    cal->claimedSpriteSmall = icons::kCardClaimed;
    cal->unclaimedAvailableSpriteSmall = icons::kCardAvailable;
    cal->timeDueText = MakeLabel(w, "TimeDueText", box, {-90, -230}, {800, 40}, "", 24,
                                 eng::TextAnchor::MiddleCenter, pal::kGold);
    eng::Ref<KZT_DailyRewards> ref(cal);
    cal->claimBtn = MakeButton(
        w, "DailyClaim", box, {-300, -285}, {260, 64}, "CLAIM", pal::kGo,
        [ref] {
            if (ref) ref->ClaimReward();
        },
        28);
    GameObject* v = veil;
    cal->closeButton = MakeButton(
        w, "DailyClose", box, {400, -285}, {200, 64}, "CLOSE", pal::kStop,
        [v] { v->SetActive(false); }, 26);
    // The collect dialog is parented to the canvas, not to the calendar, so closing the calendar
    // does not take it off the screen. Like the cards, its picture and text are reached through
    // the panel, as rewardCollectPanel is the one pointer passed on.
    auto [collectVeil, collectBox] =
        Dialog(w, canvas, "DailyCollect", "REWARD COLLECTED", {560, 340});
    MakePanel(w, "Image Reward", collectBox, {-180, 0}, {90, 90}, eng::Color::white())
        ->raycastTarget = false;
    MakeLabel(w, "Text Info", collectBox, {50, 0}, {380, 90}, "", 26);
    GameObject* cv = collectVeil;
    auto* collectOk = MakeButton(
        w, "DailyCollectOk", collectBox, {0, -120}, {220, 64}, "GREAT", pal::kGo,
        [cv] { cv->SetActive(false); }, 26);
    cal->rewardCollectPanel = collectVeil;
    // GREAT is both the default selection and the back button, so confirming and backing out end
    // in the same way.
    AddPanelFocus(collectVeil, collectOk, collectOk);
    // Esc closes the calendar as its CLOSE button does, also before today's reward is claimed.
    AddPanelFocus(veil, cal->claimBtn.get(), cal->closeButton.get());
    return cal;
}

}  // namespace

// Builds the scene in dependency order. The camera, music and canvas come first, then the menu
// component, and then the widgets that call it. Panels are created before the buttons that open
// them, since the lambdas copy the panel pointers. The main panel, the dialogs and the calendar
// are separate children of the canvas, so each can be shown or hidden alone.
void BuildMainMenuScene(eng::SceneBuild& b) {
    World& w = b.world();
    MenuCamera(w, pal::kBackdrop);
    MenuMusic(w);
    w.Create("ResolutionHandler")->AddComponent<ResolutionHandler>();
    auto* canvas = BackdropCanvas(w, pal::kBackdrop, false);
    auto* menu = w.Create("MainMenu")->AddComponent<KZT_MainMenu>();
    eng::Ref<KZT_MainMenu> m(menu);
    menu->NextScene = Scenes::PlayerSelection;

    auto* main = MakeStretched(w, "MainPanel", canvas);
    // The bar gets an empty title because the large logo below takes that role. The coin label it
    // returns is kept as totalCash, which the coin-reward code further down reads again.
    menu->totalCash = TopBar(w, main, "");
    MakeLabel(w, "Logo", main, {0, 200}, {900, 120}, "SKYVAULTER", 88,
              eng::TextAnchor::MiddleCenter, pal::kAccent)
        ->fontStyle = eng::FontStyle::Bold;
    MakeLabel(w, "Tagline", main, {0, 130}, {900, 40}, "Ramps. Loops. No limits.", 26);
    auto* play = MakeButton(
        w, "PlayButton", main, {0, 10}, {380, 110}, "PLAY", pal::kGo,
        [m] {
            if (!m) return;
            m->DispurseNotifications();
            m->PlayBtn();
        },
        48);
    AddPanelFocus(main, play);
    // The last line of this function uses extra without a test, so BuildExtraModesPanel has to
    // return a component.
    eng::Ref<ExtraModesMenu> extra(extra_modes::BuildExtraModesPanel(w, canvas));
    MakeButton(
        w, "ExtraModesButton", main, {430, 10}, {280, 100}, "EXTRA MODES", pal::kAccent,
        [extra] {
            if (extra) extra->Open();
        },
        30);

    // SettingsPanel writes this pointer, and the SETTINGS button copies it when its lambda is
    // made. Creating the button first would store null for good.
    GameObject* settings = nullptr;
    SettingsPanel(w, canvas, &settings);
    auto [exitVeil, exitBox] = Dialog(w, canvas, "ExitDialogue", "Leave the stunt park?");
    auto [resetVeil, resetBox] = Dialog(
        w, canvas, "ResetDialog", "Reset all progress?\nCoins, vehicles and levels are lost.");
    menu->ExitDialogue = exitVeil;

    // The row holds four buttons, 250 wide with centres 280 apart, which leaves gaps of 30. A
    // wider button or a fifth one needs new x positions for the whole row.
    const float rowY = -130;
    MakeButton(w, "SettingsButton", main, {-420, rowY}, {250, 76}, "SETTINGS", pal::kNeutral,
               [settings] { settings->SetActive(true); });
    MakeButton(w, "RateButton", main, {-140, rowY}, {250, 76}, "RATE US", pal::kNeutral, [m] {
        if (m) m->ShowRateUs();
    });
    MakeButton(w, "MoreGamesButton", main, {140, rowY}, {250, 76}, "MORE GAMES", pal::kNeutral,
               [m] {
                   if (m) m->MoreFunBtn();
               });
    GameObject* rv = resetVeil;
    MakeButton(w, "ResetButton", main, {420, rowY}, {250, 76}, "RESET", pal::kStop,
               [rv] { rv->SetActive(true); });
    GameObject* ev = exitVeil;
    // EXIT, the video button and DAILY share the heading bar's height at y 320. They span -625 to
    // -515, -500 to -340 and -325 to -175, so 15 units separate neighbours. The bar takes no
    // raycasts and so does not compete for their presses.
    MakeButton(
        w, "ExitButton", main, {-570, 320}, {110, 56}, "EXIT", pal::kStop,
        [ev] { ev->SetActive(true); }, 22);

    // Exit dialogue and reset confirmation.
    MakeButton(w, "ExitYes", exitBox, {-140, -90}, {220, 70}, "QUIT", pal::kStop, [m] {
        if (m) m->Exit();
    });
    auto* exitNo = MakeButton(w, "ExitNo", exitBox, {140, -90}, {220, 70}, "STAY", pal::kGo,
                              [ev] { ev->SetActive(false); });
    // STAY is both the default selection and the back button, so a stray confirm or Esc keeps the
    // player in the game. The reset dialog does the same with KEEP, where a slip would cost all
    // progress.
    AddPanelFocus(exitVeil, exitNo, exitNo);
    // Taken after TopBar has filled totalCash. The Ref serves the coin-reward dialog below; the
    // reset button does not touch the label and leaves the balance to ResetSaveData.
    auto* cash = menu->totalCash.get();
    eng::Ref<eng::Text> cashRef(cash);
    MakeButton(w, "ResetYes", resetBox, {-140, -90}, {220, 70}, "RESET", pal::kStop, [m, rv] {
        // The dialog is hidden outside the test, so it closes even when the menu component is
        // gone.
        if (m) m->ResetSaveData();
        rv->SetActive(false);
    });
    auto* resetNo = MakeButton(w, "ResetNo", resetBox, {140, -90}, {220, 70}, "KEEP", pal::kGo,
                               [rv] { rv->SetActive(false); });
    AddPanelFocus(resetVeil, resetNo, resetNo);

    // Coin offer card (left) and the special offer card (right).
    auto* coinCard = MakePanel(w, "CoinOffer", main, {-470, -270}, {300, 120}, pal::kPanel);
    MakeLabel(w, "CoinOfferText", Go(coinCard), {0, 28}, {280, 40}, "FREE 1000 COINS", 24,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    // Both offer components share this object, which stands apart from their cards. Hiding a card
    // therefore does not disable the component that runs its offer.
    auto* offers = w.Create("Offers");
    auto* coins = offers->AddComponent<CoinsRewardOfferwall>();
    eng::Ref<CoinsRewardOfferwall> co(coins);
    auto* watch = MakeButton(
        w, "CoinOfferWatch", Go(coinCard), {0, -25}, {220, 52}, "WATCH VIDEO", pal::kAccent,
        [co] {
            if (co) co->ShowRewardedVideo();
        },
        22);
    // The dialog's own message is left empty; the gold label below is what the offer component
    // gets as Rewadtext.
    auto [doneVeil, doneBox] = Dialog(w, canvas, "CoinReward", "");
    auto* doneText = MakeLabel(w, "CoinRewardText", doneBox, {0, 20}, {560, 80}, "", 28,
                               eng::TextAnchor::MiddleCenter, pal::kGold);
    GameObject* dv = doneVeil;
    MakeButton(w, "CoinRewardOk", doneBox, {0, -100}, {220, 70}, "GREAT", pal::kGo, [dv, cashRef] {
        dv->SetActive(false);
        // The balance is read again when the player dismisses the dialog. If 1000 coins have been
        // added to 250 by then, the label changes to 1250. Without a SaveData instance the old
        // text stays.
        if (cashRef && SaveData::Instance)
            cashRef->text = std::to_string(SaveData::Instance->Coins);
    });
    coins->OfferWallDialog = Go(coinCard);
    coins->watchAdButton = watch;
    // This must agree with the "FREE 1000 COINS" caption above, which is fixed text and does not
    // follow the number.
    coins->coinsToGive = 1000;
    coins->CompRwdPnl = doneVeil;
    coins->Rewadtext = doneText;

    auto* specialCard = MakePanel(w, "SpecialOffer", main, {470, -270}, {300, 120}, pal::kPanel);
    MakeLabel(w, "SpecialOfferText", Go(specialCard), {0, 28}, {280, 40}, "ALL VEHICLES", 24,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    auto* special = offers->AddComponent<SpecialRewardOfferWall>();
    eng::Ref<SpecialRewardOfferWall> sp(special);
    auto* specialWatch = MakeButton(
        w, "SpecialOfferWatch", Go(specialCard), {0, -25}, {220, 52}, "WATCH VIDEO", pal::kAccent,
        [sp] {
            if (sp) sp->ShowRewardedVideo();
        },
        22);
    special->OfferWallDialog = Go(specialCard);
    special->watchAdButton = specialWatch;
    // The reward is this listener, not a field as with the coin offer: completing the offer
    // unlocks every vehicle through Helper. It captures nothing, so it does not depend on any
    // object of the scene.
    special->onComplete.AddListener([] { Helper::UnlockAllPlayers(); });

    // The rewarded-video button: shown only while a video is ready.
    auto* video = MakeButton(
        w, "VideoButton", main, {-420, 320}, {160, 56}, "+ COINS", pal::kGold,
        [co] {
            if (co) co->ShowRewardedVideo();
        },
        22);
    menu->videobtn = Go(video);
    // Starts hidden; the menu component receives the object as videobtn and can show it from
    // there.
    Go(video)->SetActive(false);

    // Parented to the main panel, so the banner comes and goes with it, unlike the calendar, which
    // is built on the canvas.
    CrossPromotionBanner(w, main);
    eng::Ref<KZT_DailyRewards> daily(DailyRewardsCalendar(w, canvas));
    MakeButton(
        w, "DailyButton", main, {-250, 320}, {150, 56}, "DAILY", pal::kGo,
        [daily] {
            if (daily) daily->ShowDailyRewardsPanel(true);
        },
        22);
    // One overlay serves both ways out of the menu: the normal PLAY route and the extra modes
    // point to the same object, so a change to it shows in both.
    menu->LoadingScreen = MakeLoadingOverlay(w, canvas, nullptr);
    extra->LoadingScreen = menu->LoadingScreen;
}
