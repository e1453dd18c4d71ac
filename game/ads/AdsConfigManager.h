#pragma once
// The remote advert switches: where adverts may appear, plus a few pacing values. A switch
// starts at the component's own value, takes what the previous run stored in the settings
// store, then what the remote configuration fetched at start-up; fetched values of stored
// switches are written back for the next run. Only this component writes them.

#include <string>

#include "engine/core/component.h"
#include "engine/services/remote_config.h"
#include "game/ads/PlaceholderName.h"

class AdsConfigManager : public eng::Component {
public:
    static inline AdsConfigManager* Instance = nullptr;  // the live instance, or none

    bool BannerShow = false;
    bool HideAllAds = false;
    bool MainMenu = false;
    bool ModeSelection = false;
    bool MapSelection = false;
    bool LevelSelection = false;
    bool PlayerSelection = false;
    bool PlayerSelection2 = false;
    bool LoadingScreen1 = false;
    bool LoadingScreen2 = false;
    bool Gameplay = false;
    bool OnPause = false;
    bool OnComplete = false;
    bool OnFailed = false;
    bool onReward = false;
    bool Native = false;
    bool Native2 = false;
    bool AppOpenSplash = false;
    bool AppOpenOnResume = false;
    bool PJ_Interstitial = false;
    bool PJ_Rewarded = false;
    bool PJ_Banner = false;
    bool PJ_NativeBanner = false;
    bool PJ_Mode = false;
    bool PJ_RewardedInterstitial = false;
    bool CanShowRewardedInterstitial = false;
    bool Notification = false;
    bool CanShowCP = false;
    bool Openappnew = false;
    bool EnvironmentSelection = false;
    bool Envbool = false;
    int CustomAdIndex = 0;
    bool Bannerlvlndselection = false;
    bool CanShowAdAfterEachVecicle = true;
    bool AdaptiveBanner = false;
    bool NewModesOrder = false;
    bool isWarmUpStartEnabled = false;
    int SuperHeroModeAdSkipCount = 1;  // an interstitial after every N-th crash; 0: none
    bool IsOstraRewarded = false;

    // Attribute records sent with the fetch; the game targets nobody by them.
    struct userAttribute {};
    struct appAttribute {};

    bool CanShowInterstitialAd(PlaceholderName placementID) const;

    bool CanShowAdaptiveBanner() const { return AdaptiveBanner; }
    int GetCustomAdIndex() const { return CustomAdIndex; }
    bool WarmupEnabled() const { return isWarmUpStartEnabled; }
    int GetSuperHeroModeAdSkipCount() const { return SuperHeroModeAdSkipCount; }
    bool GetNewModesOrder() const { return NewModesOrder; }
    bool openapp() const { return Openappnew; }
    bool GetCanShowAdAfterEachVecicle() const { return CanShowAdAfterEachVecicle; }
    bool lvlndselectionbanner() const { return Bannerlvlndselection; }
    bool rewardintersilitle() const { return PJ_RewardedInterstitial; }
    bool modselection() const { return ModeSelection; }
    bool EnvboolR() const { return Envbool; }
    bool EnvSelection() const { return EnvironmentSelection; }
    bool playerselection() const { return PlayerSelection; }
    bool onmainmenu() const { return MainMenu; }
    bool appOpenSplash() const { return AppOpenSplash; }
    bool IsHideAd() const { return HideAllAds; }
    bool CanShowBannerAd() const { return BannerShow; }
    bool CanShowNotification() const { return Notification; }
    bool CanShowCrossPromotion() const { return CanShowCP; }
    bool IsCanShowRewardedInterstitial() const { return CanShowRewardedInterstitial; }

    static bool ConvertIntToBool(int value) { return value != 0; }
    static int ConvertBoolToInt(bool value) { return value ? 1 : 0; }

    static void FetchConfiguration();
    void ApplyConfig(const eng::RemoteConfigService::ConfigResponse& result);
    void UpdateAdsValuesToLastSaves();
    void UpdateAdsPrefValues();

    // The stored integer of a switch's settings key (the "_Field" properties of the game's
    // design: a leading underscore and a capital is a name C++ reserves), with its default.
    static int StoredValue(const std::string& key);
    static void SetStoredValue(const std::string& key, int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine StartUp();
    int fetchListener_ = 0;
};
