/*
 * Turns a placement value into its text by using the value as an index into a fixed name table.
 */
#include "game/ads/PlaceholderName.h"

#include <array>
#include <string>

std::string_view PlaceholderNameText(PlaceholderName p) {
    // Entries must stay in the order of the enumeration's values, 0 to 31; OnPause is 8 and so
    // reads the ninth entry.
    static constexpr std::array<std::string_view, 32> kNames = {
        "MainMenu",
        "ModeSelection",
        "LevelSelection",
        "PlayerSelection",
        "PlayerSelection2",
        "LoadingScreen1",
        "LoadingScreen2",
        "Gameplay",
        "OnPause",
        "OnComplete",
        "OnFailed",
        "onReward",
        "Native",
        "Notification",
        "IsOstraRewarded",
        "MapSelection",
        "Native2",
        "AppOpenSplash",
        "AppOpenOnResume",
        "PJ_Interstitial",
        "PJ_Rewarded",
        "PJ_Banner",
        "PJ_NativeBanner",
        "PJ_Mode",
        "PJ_RewardedInterstitial",
        "CustomAdIndex",
        "CanShowCP",
        "CanShowRewardedInterstitial",
        "Openappnew",
        "EnvironmentSelection",
        "Envbool",
        "AdaptiveBanner",
    };
    const int i = static_cast<int>(p);
    if (i >= 0 && i < static_cast<int>(kNames.size())) return kNames[static_cast<size_t>(i)];
    // The returned view needs storage that outlives the call; the text for 32, "32", lasts until
    // the next out-of-range lookup on the same thread.
    thread_local std::string number;
    number = std::to_string(i);
    return number;
}
