#pragma once
// The one component that talks to the advertising SDK: it initialises it, picks the ad units
// for the device's memory class, holds at most one advert of each format, loads and shows
// them, and turns the SDK's callbacks (delivered on the main loop) into state changes, banner
// changes and the delayed calls of the caller's reward or skip actions. Screens reach it
// through KZT_AdsManager. One instance lives for the whole run.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/services/ad_network.h"

enum class AdViewState { Idle = 0, IsLoading = 1, IsLoaded = 2, IsShowing = 3 };
std::string_view AdViewStateName(AdViewState s);

enum class AdType { TestAds = 0, LiveAds = 1 };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class MyAdsManagernew : public eng::Component {
public:
    AdType adType = AdType::TestAds;
    bool applyConsentForMediation = false;
    std::string TestAppId;
    std::string appID;

    std::string openAppAdsId, bannerId, adaptiveBannerId, rewardedId, interstitialId,
        rewardedInterstitialId;

    std::shared_ptr<eng::BannerView> adaptiveBannerView;
    std::shared_ptr<eng::FullScreenAd> interstitialView;
    std::shared_ptr<eng::BannerView> bannerView;
    std::shared_ptr<eng::FullScreenAd> rewardVideoView;
    std::shared_ptr<eng::FullScreenAd> rewardedInterstitialView;
    std::shared_ptr<eng::FullScreenAd> openAppView;

    AdViewState bannerViewState = AdViewState::Idle;
    AdViewState adaptiveBannerViewState = AdViewState::Idle;
    AdViewState rewardedViewState = AdViewState::Idle;
    AdViewState rewardedInterstitialViewState = AdViewState::Idle;
    AdViewState interstitialViewState = AdViewState::Idle;
    AdViewState openAppViewState = AdViewState::Idle;

    bool isAdsInitialized = false;

    eng::Ref<eng::GameObject> simpleBanner;          // mirrors the standard banner
    eng::Ref<eng::GameObject> adaptiveBannerScreen;  // mirrors the 300 x 250 banner
    eng::Ref<eng::GameObject> noInternetPanel;
    eng::Ref<eng::GameObject> SplashHandler;  // activated once the network is found

    ScreenOrientation appOpenOrientation = ScreenOrientation::LandscapeLeft;

    std::string appOpenId_Two_Gb, appOpenId_Three_Gb;
    eng::AdPosition bannerPosition = eng::AdPosition::Top;
    std::string bannerId_Two_Gb, bannerId_Three_Gb;
    eng::AdPosition adaptiveBannerPosition = eng::AdPosition::BottomLeft;
    std::string adaptiveBannerId_Two_Gb, adaptiveBannerId_Three_Gb, interstitialId_Two_Gb,
        interstitialId_Three_Gb, rewardedInterstitialId_Two_Gb, rewardedInterstitialId_Three_Gb,
        rewardedVideoId_Two_Gb, rewardedVideoId;

    bool isShowBannerAfterRewardedInter = false;
    bool NetworkService = false;  // result of the last stable-internet probe
    bool showAdaptiveBannerAfterFullScreenAd = false;
    bool appOpenFlag = false;
    bool isrewardedintersitial = false;
    bool adaptiveBannerState = false;
    bool isShownAppOpenOnStart = false;
    int rewardedAdLoadCount = 0;  // rewarded-video load retries used; never reset
    bool isRewardedInterstitialGranted = false;
    eng::WaitForSecondsRealtime delay_0_6{0.6f};

    static inline std::function<void()> onRewardedVideoAdsCompleteAction;
    static inline std::function<void()> onRewardedInterstitialCompleteAction;
    static inline std::function<void()> onRewardedInterstitialSkipAction;
    static inline MyAdsManagernew* instance = nullptr;
    static inline bool AdsForTwoGB = false;
    static inline bool AdsForThreeGB = false;
    static inline bool AdsForAboveThreeGB = false;
    static inline bool AdsForAboveFourGB = false;
    static inline bool isAdShowing = false;  // a full-screen advert was just shown

    // The live component; finds the scene's one when the static reference is empty.
    static MyAdsManagernew* Instance();

    // --- full-screen formats ---
    bool IsInterstitialAvailable() const;
    void RequestInterstitial();
    void ShowInterstitialAd();
    bool IsRewardedVideoAvailable() const;
    void RequestRewardedVideo();
    void ShowRewardedVideo(std::function<void()> rewardedFuction);
    void ShowRewardedVideo();
    bool IsRewardedInterstitialAdReady() const;
    void RequestRewardedInterstitial();
    void ShowRewardedInterstitialAd(std::function<void()> RewardFuction,
                                    std::function<void()> skipFunction);
    void ShowRewardedInterstitialAd();
    void FailedToLoadRewardedIntersitial();

    // --- shared ---
    bool IsInternetAvailable() const;
    void InitializeAds();
    void CheckNetworkConnection();
    void CheckInternetAgain() { CheckNetworkConnection(); }
    void SwitchToggle(bool status) { showAdaptiveBannerAfterFullScreenAd = status; }
    bool IsConnectedToStableInternet();
    void ApplyConsent() {}
    void ApplyConsentForSecondNetwork() {}
    void ApplyConsentForThirdNetwork() {}
    void SetAdIds();

    // --- banners ---
    void RequestAndShowStandardBanner();
    void ShowStandardBanner();
    void LoadBannerAd();
    void CreateBannerView();
    void ListenToBannerAdEvents();
    void HideStandardBanner();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void RequestAndShowAdaptiveBanner();
    void LoadAdaptiveBannerAd();
    void CreateAdaptiveBannerView();
    void ListenToAdaptiveBannerAdEvents();

    // --- app-open ---
    void RequestAndShowOpenAppAd();
    void LoadAppOpenAd();
    void ShowAppOpenOnStartDelayed();
    void ShowOpenAppAdIfAvailable();
    void RegisterAppOpenEventHandlers(const std::shared_ptr<eng::FullScreenAd>& advert);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::AdNetwork& sdk() const;
    eng::Ref<MyAdsManagernew> self() { return eng::Ref<MyAdsManagernew>(this); }
    void ComputeMemoryClasses();
    void UnloadingActionsOnSKip();
    void HideShowingBanners();
    void BringBackBanner();

    void RegisterInterstitialEvents(const std::shared_ptr<eng::FullScreenAd>& ad);
    void RegisterRewardedEvents(const std::shared_ptr<eng::FullScreenAd>& ad);
    void RegisterRewardedInterstitialEvents(const std::shared_ptr<eng::FullScreenAd>& ad);
    void ShowLoadedRewardedVideo();
    void LoadRewardedInterstitialNow();
    void UserEarnedRewardCallback();

    eng::Routine StartUp();
    eng::Routine RewardDelivery(float t);
    eng::Routine ActionDrop(float t);
    eng::Routine CompletedRoutine(float t);
    eng::Routine SkippedRoutine(float t);
    eng::Routine ClearingRoutine(float t);
};
