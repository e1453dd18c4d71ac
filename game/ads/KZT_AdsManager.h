#pragma once
// The one entry point through which menus, gameplay and reward panels ask for adverts. Each
// call checks, in a fixed order, the network, the remote switches, the presence of the ads
// manager and the saved RemoveAds flag, then forwards to one ads-manager operation. Callers
// never wait: a request may do nothing, and a rewarded request calls back at most one of its
// actions later, on the main loop.

#include <functional>
#include <string>

#include "game/ads/PlaceholderName.h"

class KZT_AdsManager {
public:
    static void ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName = "",
                                 bool isZigZag = true);
    static void ShowBanner();
    static void HideBanner();
    static void ShowAdaptiveBanner();
    static void HideAdaptiveBanner();
    static bool IsVideoAvailable();
    static void ShowRewardedVideo(std::function<void()> rewardedFuction);
    static bool IsRewardedInterstitialAvailble();
    static void ShowRewardedInterstitial(std::function<void()> rewardedFuction,
                                         std::function<void()> SkipFunction);
    static void RemoveAdvertisements();
};
