/*
 * Runs the main menu scene: a timed start-up routine brings up adverts, the save record and the
 * coin balance in turn, while the button handlers work beside it. Start launches that routine, and
 * Update polls the back key and video availability each frame. The record behind
 * SaveData::Instance is shared state, so the routine makes sure one is loaded before
 * updateCoinText shows and saves the balance. Play leaves through a delayed load of NextScene.
 */
#include "game/menus/KZT_MainMenu.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/services/AnalyticsEvents.h"

void KZT_MainMenu::Start() {
    StartCoroutine("StartGame", StartGame());
}

eng::Routine KZT_MainMenu::StartGame() {
    auto& ads = MenuServices::Get();
    // These pauses count real time, so the sequence does not depend on the game clock;
    // ResetTimeAndAudio runs only after the first two.
    co_await eng::WaitForSecondsRealtime{0.1f};
    if (ads.CanShowInterstitialAd("MainMenu") && !ads.Switch("HideAllAds") &&
        ads.Switch("MainMenu"))
        ShowAds();
    co_await eng::WaitForSecondsRealtime{0.1f};
    ads.ShowBanner();
    menus::ResetTimeAndAudio(engine());
    // A run without a current record (never loaded, or dropped) loads one before any use.
    if (!GameManager::Instance().Initialized || !SaveData::Instance) InitializeGame();
    // Has to follow the load above: with no record, updateCoinText returns before it shows or
    // saves anything.
    updateCoinText();
    InitializeUI();
    co_await eng::WaitForSecondsRealtime{1.0f};
    if (ads.AdsManagerExists()) ads.LoadRewardedVideo();
    co_await eng::WaitForSecondsRealtime{1.0f};
    if (ads.AdsManagerExists()) ads.LoadRewardedInterstitial();
    co_await eng::WaitForSecondsRealtime{2.0f};
    AnalyticsEvents::Event("mainmenu_started", "mainmenu_started", "started");
}

void KZT_MainMenu::Update() {
    if (engine().IsBackKeyHeld()) menus::SetActive(ExitDialogue, true);
    menus::SetActive(videobtn, MenuServices::Get().IsVideoAvailable());
}

void KZT_MainMenu::PlayBtn() {
    MenuServices::Get().HideBanner();
    StartCoroutine("LoadWithDelayAndCleaning", LoadWithDelayAndCleaning());
    AnalyticsEvents::Event("mainmenu_closed", "mainmenu_closed", "closed");
}

eng::Routine KZT_MainMenu::LoadWithDelayAndCleaning() {
    menus::SetActive(LoadingScreen, true);
    co_await eng::WaitForSeconds{0.5f};
    // The loading screen has been up for half a second by now; the scene load begins 2.5 s of game
    // time after the press.
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{2.0f};
    engine().scenes().LoadSceneAsync(SceneName(NextScene), eng::LoadSceneMode::Single);
}

void KZT_MainMenu::Exit() {
    engine().Quit();
}

void KZT_MainMenu::ShowRateUs() {
    engine().platform().OpenURL(rateUsPagePrefix + engine().platform().PackageId());
}

void KZT_MainMenu::MoreFunBtn() {
    engine().platform().OpenURL(moreGamesPage);
}

void KZT_MainMenu::ResetSaveData() {
    SaveData::Instance.reset();
    // Deleting has to come before LoadProgress, or the load could bring the old progress back.
    KZT_SaveLoad::DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    // The balance on screen must not keep showing the coins that were just dropped.
    if (totalCash) totalCash->text = std::to_string(SaveData::Instance->Coins);
}

void KZT_MainMenu::DispurseNotifications() {
    // Each reminder aims at a fixed hour and is scheduled only if that hour is at least two away
    // today. At 1 o'clock the delays are 17, 3 and 7 hours; at 10 only the first passes, with 8;
    // from 17 on none does.
    const int h = engine().clock().Now().hour;
    if (18 - h >= 2) StartCoroutine(ScheduleNotification(18 - h));
    if (4 - h >= 2) StartCoroutine(ScheduleNotification(4 - h));
    if (8 - h >= 2) StartCoroutine(ScheduleNotification2(8 - h));
}

eng::Routine KZT_MainMenu::ScheduleNotification(int hours) {
    return Remind(hours, "Race against time! Can you set a new speed record?");
}
eng::Routine KZT_MainMenu::ScheduleNotification2(int hours) {
    return Remind(hours, "Ramp up the excitement - new stunts, new thrills!");
}
eng::Routine KZT_MainMenu::ScheduleNotification3(int hours) {
    return Remind(hours, "Flip, spin, conquer! The arena is yours for epic stunts.");
}

// The text is taken by value because the routine outlives the caller's temporary string. The first
// delay sets the hour of day, and the 24-hour repeat keeps it there.
eng::Routine KZT_MainMenu::Remind(int hours, std::string text) {
    co_await eng::WaitForSeconds{1.0f};
    MenuReminder r;
    r.title = kReminderTitle;
    r.text = std::move(text);
    r.smallIcon = "small";
    r.largeIcon = "large";
    r.data = "From MainMenu";
    r.fireAfterHours = hours;
    r.repeatEveryHours = 24;
    MenuServices::Get().ScheduleReminder(r);
}

void KZT_MainMenu::updateCoinText() {
    if (!SaveData::Instance) return;
    if (totalCash) totalCash->text = std::to_string(SaveData::Instance->Coins);
    KZT_SaveLoad::SaveProgress();
}

void KZT_MainMenu::InitializeGame() {
    menus::InitializeGame();
}

void KZT_MainMenu::InitializeUI() {
    menus::SetActive(ExitDialogue, false);
}

void KZT_MainMenu::ShowAds() {
    auto& ads = MenuServices::Get();
    if (ads.AdsManagerExists()) ads.ShowInterstitial("MainMenu", "MainMenu", true);
}
