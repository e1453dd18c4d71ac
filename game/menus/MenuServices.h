#pragma once
// The advert, remote-switch and reminder calls the menu screens make, in one place. The menus
// never wait for an advert: a request may do nothing, and a rewarded request calls back its
// reward action at most once, later, on the main loop.
//
// Hook: until the ads facade (KZT_AdsManager), the remote switches (AdsConfigManager) and the
// local-notification service are wired in here, every call reads "no ads manager present":
// nothing is shown, no video is ready, every remote switch is off, no config component
// exists. Tests and the wiring replace the functions; Reset() restores those defaults.

#include <functional>
#include <string>
#include <vector>

struct MenuReminder {
    std::string title, text, smallIcon, largeIcon, data;
    int fireAfterHours = 0;   // first delivery, whole hours from now
    int repeatEveryHours = 0;  // 24: daily
};

struct MenuServices {
    // --- ads facade ---
    std::function<void()> ShowBanner = [] {};
    std::function<void()> HideBanner = [] {};
    // placement name ("MainMenu", "ModeSelection", "Envbool", "PlayerSelection",
    // "LevelSelection"), the name given for logs, isZigZag
    std::function<void(const std::string&, const std::string&, bool)> ShowInterstitial =
        [](const std::string&, const std::string&, bool) {};
    std::function<bool()> IsVideoAvailable = [] { return false; };
    std::function<void(std::function<void()> onReward)> ShowRewardedVideo =
        [](std::function<void()>) {};
    // --- ads manager (present only once it is created) ---
    std::function<bool()> AdsManagerExists = [] { return false; };
    std::function<void()> LoadRewardedVideo = [] {};
    std::function<void()> LoadRewardedInterstitial = [] {};
    // --- remote switches ---
    std::function<bool()> ConfigExists = [] { return false; };
    std::function<bool(const std::string& placement)> CanShowInterstitialAd =
        [](const std::string&) { return false; };
    std::function<bool(const std::string& name)> Switch = [](const std::string&) {
        return false;
    };
    // --- super-hero mode: asked to come back to the mode panel (GT_ModeHandler.fornext) ---
    std::function<bool()> ReturnToModePanel = [] { return false; };
    // --- local notifications ---
    std::function<void(const MenuReminder&)> ScheduleReminder = [](const MenuReminder&) {};

    static MenuServices& Get();
    static void Reset();
};
