#pragma once
// The level's advert seam over the ads facade, the remote switches and the rating prompt's
// run flag. Installed by default.

#include "game/stunt/LevelAds.h"

class FacadeLevelAds : public LevelAds {
public:
    void ShowInterstitial(std::string_view placement, std::string_view screen,
                          bool loadNext) override;
    void HideAdaptiveBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsVideoAvailable() override;
    void ShowRewardedVideo(std::function<void()> onReward) override;
    bool IsRewardedInterstitialAvailble() override;
    void ShowRewardedInterstitial(std::function<void()> onReward,
                                  std::function<void()> onSkip) override;
    void ClearRewardedInterstitialFlag() override;
    bool CanShowInterstitialAd(std::string_view placement) override;
    bool HideAllAds() override;
    bool RewardedInterstitialSwitch() override;
    bool AdsConfigExists() override;
    bool CanShowCP() override;
    bool RatedInThisSession() override;
};
