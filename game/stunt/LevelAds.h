#pragma once
// The advert calls a stunt level makes, in one seam over the ads facade, the remote advert
// switches and the rating prompt's run flag. The facade-backed implementation
// (FacadeLevelAds) is installed by default; tests install a recorder. The base class shows
// nothing and reports nothing available, as the facade does offline.

#include <functional>
#include <string>
#include <string_view>

class LevelAds {
public:
    virtual ~LevelAds() = default;

    static LevelAds& Get();
    // Installs `seam` (not owned) or, with nullptr, the facade-backed one again.
    static void Set(LevelAds* seam);

    // `placement` is the advert placement's name ("OnComplete", "OnPause", "Gameplay").
    virtual void ShowInterstitial(std::string_view /*placement*/, std::string_view /*screen*/,
                                  bool /*loadNext*/) {}
    virtual void HideAdaptiveBanner() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool IsVideoAvailable() { return false; }
    virtual void ShowRewardedVideo(std::function<void()> /*onReward*/) {}
    virtual bool IsRewardedInterstitialAvailble() { return false; }
    virtual void ShowRewardedInterstitial(std::function<void()> /*onReward*/,
                                          std::function<void()> /*onSkip*/) {}
    // The ads manager's rewarded-interstitial flag, cleared by the finish target.
    virtual void ClearRewardedInterstitialFlag() {}

    // Remote switches.
    virtual bool CanShowInterstitialAd(std::string_view /*placement*/) { return false; }
    virtual bool HideAllAds() { return false; }
    virtual bool RewardedInterstitialSwitch() { return false; }  // PJ_RewardedInterstitial
    virtual bool AdsConfigExists() { return false; }
    virtual bool CanShowCP() { return false; }

    // The rating prompt was used in this run.
    virtual bool RatedInThisSession() { return false; }
};
