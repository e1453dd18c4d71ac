/*
 * Real fills a table of functions that forward to the ads classes, the remote switches and the
 * notification service. Get hands out one shared, mutable table, and Reset overwrites it with a
 * new Real. The forwarding functions look up the ads manager and the switches when they are
 * called, so the table can be built before either exists. Placement names arrive as text and are
 * turned into the enum here; reminders have their local date and hour worked out by hand.
 */
#include "game/menus/MenuServices.h"

#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/services/local_notifications.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/PlaceholderName.h"
#include "game/superhero/GT_ModeHandler.h"

namespace {

// Compares the name with the text of each enumerator from 0 to AdaptiveBanner, so an enumerator
// placed after that one would not be found. An unknown name gives nullopt, which callers treat as
// "do nothing" or "not allowed".
std::optional<PlaceholderName> Placement(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(PlaceholderName::AdaptiveBanner); ++i)
        if (PlaceholderNameText(static_cast<PlaceholderName>(i)) == name)
            return static_cast<PlaceholderName>(i);
    return std::nullopt;
}

bool SwitchOn(const std::string& name) {
    const AdsConfigManager* c = AdsConfigManager::Instance;
    if (!c) return false;
    // The table is built once but holds pointers to members, not values, so each call reads the
    // switch as it is now. A new switch needs a row here, or its name reads as off.
    static const std::pair<const char*, bool AdsConfigManager::*> switches[] = {
        {"HideAllAds", &AdsConfigManager::HideAllAds},
        {"MainMenu", &AdsConfigManager::MainMenu},
        {"ModeSelection", &AdsConfigManager::ModeSelection},
        {"LevelSelection", &AdsConfigManager::LevelSelection},
        {"PlayerSelection", &AdsConfigManager::PlayerSelection},
        {"Envbool", &AdsConfigManager::Envbool},
        {"EnvironmentSelection", &AdsConfigManager::EnvironmentSelection},
        {"Bannerlvlndselection", &AdsConfigManager::Bannerlvlndselection},
        {"NewModesOrder", &AdsConfigManager::NewModesOrder},
        {"CanShowCP", &AdsConfigManager::CanShowCP},
        {"Notification", &AdsConfigManager::Notification},
    };
    for (const auto& [n, member] : switches)
        if (name == n) return c->*member;
    return false;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March so that the leap day falls at the end: January and February
    // belong to the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and the result is 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

eng::LocalDateTime AddHours(eng::LocalDateTime t, int hours) {
    long total = DaysFromCivil(t.year, t.month, t.day) * 24 + t.hour + hours;
    // Rounds down for negative totals too, which keeps the hour within 0 to 23: a total of -1
    // gives day -1 and hour 23. Going forward, 22 h plus 5 is 27, so the next day at 3 h.
    long days = total >= 0 ? total / 24 : (total - 23) / 24;
    t.hour = static_cast<int>(total - days * 24);
    // Civil date back from the day count.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March: 0 is March and 10 is January.
    const long mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Reads the month just set, so it must come after it; January and February move on to the next
    // civil year.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    // Sunday is 0. Day 0 was a Thursday: (0 + 11) % 7 = 4. Adding 11 keeps the sum positive when
    // the remainder is negative for dates before 1970.
    t.dayOfWeek = static_cast<int>(((DaysFromCivil(t.year, t.month, t.day) % 7) + 11) % 7);
    return t;
}

// Does nothing when no engine is running. At 22 h with a delay of 5 hours the id is 27 % 24 + 1 =
// 4.
void Schedule(const MenuReminder& r) {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    const eng::LocalDateTime now = engine->clock().Now();
    eng::LocalNotification n;
    // One notification per slot of the day: scheduling the same slot again replaces it.
    n.id = (now.hour + r.fireAfterHours) % 24 + 1;
    n.title = r.title;
    n.body = r.text;
    n.firstDelivery = AddHours(now, r.fireAfterHours);
    n.repeatIntervalSeconds = r.repeatEveryHours * 3600;
    n.smallIcon = r.smallIcon;
    n.largeIcon = r.largeIcon;
    n.customData = r.data;
    eng::LocalNotifications::Of(*engine).ScheduleRepeating(n);
}

// Built on first use. Reset assigns into this same object, so a reference obtained from Get stays
// valid.
MenuServices& Slot() {
    static MenuServices services = MenuServices::Real();
    return services;
}

}  // namespace

MenuServices MenuServices::Real() {
    MenuServices m;
    m.ShowBanner = [] { KZT_AdsManager::ShowBanner(); };
    m.HideBanner = [] { KZT_AdsManager::HideBanner(); };
    m.ShowInterstitial = [](const std::string& placement, const std::string& scene, bool zigzag) {
        if (auto p = Placement(placement)) KZT_AdsManager::ShowInterstitial(*p, scene, zigzag);
    };
    m.IsVideoAvailable = [] { return KZT_AdsManager::IsVideoAvailable(); };
    m.ShowRewardedVideo = [](std::function<void()> onReward) {
        KZT_AdsManager::ShowRewardedVideo(std::move(onReward));
    };
    m.AdsManagerExists = [] { return MyAdsManagernew::Instance() != nullptr; };
    m.LoadRewardedVideo = [] {
        if (auto* ads = MyAdsManagernew::Instance()) ads->RequestRewardedVideo();
    };
    m.LoadRewardedInterstitial = [] {
        if (auto* ads = MyAdsManagernew::Instance()) ads->RequestRewardedInterstitial();
    };
    m.ConfigExists = [] { return AdsConfigManager::Instance != nullptr; };
    m.CanShowInterstitialAd = [](const std::string& placement) {
        auto p = Placement(placement);
        return AdsConfigManager::Instance && p &&
               AdsConfigManager::Instance->CanShowInterstitialAd(*p);
    };
    m.Switch = SwitchOn;
    m.ReturnToModePanel = [] { return GT_ModeHandler::fornext; };
    m.ScheduleReminder = Schedule;
    return m;
}

MenuServices& MenuServices::Get() {
    return Slot();
}

void MenuServices::Reset() {
    Slot() = Real();
}
