#pragma once
// The advert, remote-switch and reminder calls the menu screens make, in one place: by
// default the ads facade (KZT_AdsManager), the remote switches (AdsConfigManager), the ads
// manager (MyAdsManagernew) and the local-notification service. Tests replace the functions
// to watch what the menus ask for; Reset() restores the real ones. The menus never wait for
// an advert: a request may do nothing, and a rewarded request calls back its reward action
// at most once, later, on the main loop.

#include <functional>
#include <string>
#include <vector>

struct MenuReminder {
    std::string title, text, smallIcon, largeIcon, data;
    int fireAfterHours = 0;    // first delivery, whole hours from now
    int repeatEveryHours = 0;  // 24: daily
};

struct MenuServices {
    // --- ads facade ---
    std::function<void()> ShowBanner;
    std::function<void()> HideBanner;
    // placement name ("MainMenu", "ModeSelection", "Envbool", "PlayerSelection",
    // "LevelSelection"), the scene name given for logs, isZigZag
    std::function<void(const std::string&, const std::string&, bool)> ShowInterstitial;
    std::function<bool()> IsVideoAvailable;
    std::function<void(std::function<void()> onReward)> ShowRewardedVideo;
    // --- ads manager (present only once it is created) ---
    std::function<bool()> AdsManagerExists;
    std::function<void()> LoadRewardedVideo;
    std::function<void()> LoadRewardedInterstitial;
    // --- remote switches ---
    std::function<bool()> ConfigExists;
    std::function<bool(const std::string& placement)> CanShowInterstitialAd;
    // A remote switch by its name ("HideAllAds", "NewModesOrder", "Envbool", ...); off while
    // the switches component does not exist.
    std::function<bool(const std::string& name)> Switch;
    // --- the super-hero mode asked to come back to the mode panel (GT_ModeHandler.fornext,
    // set by its next-level button).
    std::function<bool()> ReturnToModePanel;
    // --- local notifications ---
    std::function<void(const MenuReminder&)> ScheduleReminder;

    static MenuServices& Get();
    static void Reset();
    static MenuServices Real();
};
