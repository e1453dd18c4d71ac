/*
 * Loads, shows and reloads adverts through the ad SDK, with one view and one AdViewState per
 * format. Start-up picks the unit ids, then initialises the SDK, whose callback begins the
 * app-open, adaptive banner and interstitial loads; the rewarded formats load on request. A
 * full-screen advert goes from Idle through IsLoading, IsLoaded and IsShowing back to Idle, and
 * the next load is accepted only there. A banner keeps its view and moves between IsLoaded and
 * IsShowing. Reward and skip actions wait in members until short coroutines run or drop them.
 */
#include "game/ads/MyAdsManagernew.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/services/internet_probe.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/core/GameManager.h"

namespace {

void DebugLog(const std::string& text) {
    GameManager::CustomDebugLog(text);
}

// Prints the amount in micros, unconverted: 2500000 micros in USD after "Banner view paid" reads
// "Banner view paid 2500000 USD.", which is 2.5 dollars.
std::string Paid(const char* what, const eng::AdValue& v) {
    return std::string(what) + " " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".";
}

// Lets the panels stay unassigned: an empty reference is skipped.
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Our own test units: the stand-in network fills every unit it is asked for.
constexpr const char* kTestAppId = "skyvaulter-test-app";
constexpr const char* kTestInterstitial = "test/interstitial";
constexpr const char* kTestBanner = "test/banner";
constexpr const char* kTestRewarded = "test/rewarded";
constexpr const char* kTestAppOpen = "test/app-open";
constexpr const char* kTestRewardedInterstitial = "test/rewarded-interstitial";

}  // namespace

std::string_view AdViewStateName(AdViewState s) {
    switch (s) {
        case AdViewState::Idle:
            return "Idle";
        case AdViewState::IsLoading:
            return "IsLoading";
        case AdViewState::IsLoaded:
            return "IsLoaded";
        case AdViewState::IsShowing:
            return "IsShowing";
    }
    // Reached only by a value outside the enumeration, which is reported as Idle.
    return "Idle";
}

// Works even before Awake has run: it searches the current world, remembers what it finds and
// keeps that object across scene loads. The result is null when there is no world or no such
// component, so callers must test it.
MyAdsManagernew* MyAdsManagernew::Instance() {
    if (!instance) {
        if (eng::World* w = eng::World::Current())
            if (auto* found = w->FindObjectOfType<MyAdsManagernew>()) {
                instance = found;
                w->DontDestroyOnLoad(&found->gameObject());
            }
    }
    return instance;
}

eng::AdNetwork& MyAdsManagernew::sdk() const {
    return eng::AdNetwork::Of(engine());
}

bool MyAdsManagernew::IsInternetAvailable() const {
    return engine().platform().IsNetworkReachable();
}

// When Instance() has already adopted this object, neither branch applies and the set-up below
// still runs. A duplicate destroys itself and returns before it registers any message.
void MyAdsManagernew::Awake() {
    TestAppId = kTestAppId;
    if (!instance) {
        instance = this;
        world().DontDestroyOnLoad(&gameObject());
    } else if (instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    ComputeMemoryClasses();
    // The delayed Invoke calls in this class find their targets by these names, so each text must
    // match its Invoke exactly.
    OnMessage("RequestInterstitial", [this] { RequestInterstitial(); });
    OnMessage("RequestRewardedVideo", [this] { RequestRewardedVideo(); });
    OnMessage("LoadAppOpenAd", [this] { LoadAppOpenAd(); });
    OnMessage("ShowAppOpenOnStartDelayed", [this] { ShowAppOpenOnStartDelayed(); });
}

// Sorts the device by memory, with cut-offs at 2.5, 3.5 and 4.5 GB. A live build on 3072 MB gets
// AdsForThreeGB but not AdsForAboveThreeGB, and so no rewarded video; 4096 MB gets both, but not
// AdsForAboveFourGB. Test adverts switch every class on.
void MyAdsManagernew::ComputeMemoryClasses() {
    const int mb = engine().platform().SystemMemoryMB();
    const bool test = adType == AdType::TestAds;
    AdsForTwoGB = true;
    AdsForThreeGB = test || mb > 2560;
    AdsForAboveThreeGB = test || mb > 3584;
    AdsForAboveFourGB = test || mb > 4608;
}

// Copies one set of unit ids into the members that the loads read, so it must run before the first
// load. The cut-off agrees with AdsForThreeGB: 2560 MB takes the Two_Gb ids and 2561 MB the other
// set. Any other adType leaves the ids as they were.
void MyAdsManagernew::SetAdIds() {
    const bool small = engine().platform().SystemMemoryMB() <= 2560;
    if (adType == AdType::LiveAds) {
        bannerId = small ? bannerId_Two_Gb : bannerId_Three_Gb;
        interstitialId = small ? interstitialId_Two_Gb : interstitialId_Three_Gb;
        adaptiveBannerId = small ? adaptiveBannerId_Two_Gb : adaptiveBannerId_Three_Gb;
        rewardedId = small ? rewardedVideoId_Two_Gb : rewardedVideoId;
        rewardedInterstitialId =
            small ? rewardedInterstitialId_Two_Gb : rewardedInterstitialId_Three_Gb;
        openAppAdsId = small ? appOpenId_Two_Gb : appOpenId_Three_Gb;
    } else if (adType == AdType::TestAds) {
        appID = kTestAppId;
        interstitialId = kTestInterstitial;
        bannerId = kTestBanner;
        // Both banner kinds share one test unit; they differ in size and position, which are given
        // when the view is created.
        adaptiveBannerId = kTestBanner;
        rewardedId = kTestRewarded;
        openAppAdsId = kTestAppOpen;
        rewardedInterstitialId = kTestRewardedInterstitial;
    }
}

// Stops a duplicate that lost in Awake from initialising the SDK a second time.
void MyAdsManagernew::Start() {
    if (instance != this) return;
    StartCoroutine(StartUp());
}

// The ids are set before the wait, so they are ready for any request that arrives during that half
// second.
eng::Routine MyAdsManagernew::StartUp() {
    SetAdIds();
    co_await eng::WaitForSecondsRealtime{0.5f};
    CheckNetworkConnection();
}

// Without a network, neither the splash handler nor the SDK is touched, and no new attempt is
// scheduled here.
void MyAdsManagernew::CheckNetworkConnection() {
    if (!IsInternetAvailable()) return;
    SetActive(SplashHandler, true);
    InitializeAds();
}

// The flag turns true in the callback, not at the call, so it tells that the SDK has answered. The
// first loads start there for the same reason.
void MyAdsManagernew::InitializeAds() {
    if (!IsInternetAvailable() || isAdsInitialized) return;
    auto me = self();
    sdk().Initialize([me] {
        if (!me) return;
        DebugLog("Initialized");
        me->isAdsInitialized = true;
        me->appOpenFlag = true;
        me->RequestAndShowOpenAppAd();
        // Loaded ahead of need: unless a screen has asked for it, the load handler hides it again
        // and keeps it ready.
        me->LoadAdaptiveBannerAd();
        me->RequestInterstitial();
    });
}

// Starts a probe and returns NetworkService as it stands at that moment. A result that arrives
// later is therefore seen by the next call, not by this one.
bool MyAdsManagernew::IsConnectedToStableInternet() {
    auto me = self();
    eng::InternetProbe::Of(engine()).Probe([me](bool ok) {
        if (me) me->NetworkService = ok;
    });
    return NetworkService;
}

// Stores the local time of quitting as text, month before day. Month and day are not padded, while
// hours, minutes and seconds take two digits, so a reader should split on the separators and not
// on fixed positions.
void MyAdsManagernew::OnDestroy() {
    const eng::LocalDateTime t = engine().clock().Now();
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    engine().settings().SetString("LastQuitTime", text);
    // Lets a later Instance() search afresh, while a destroyed duplicate leaves the survivor in
    // place.
    if (instance == this) instance = nullptr;
}

// Called when a full-screen advert opens. The banners drop to IsLoaded, so they can return
// afterwards without a new load.
void MyAdsManagernew::HideShowingBanners() {
    if (bannerViewState == AdViewState::IsShowing) HideStandardBanner();
    if (adaptiveBannerViewState == AdViewState::IsShowing) HideAdaptiveBanner();
}

// Goes through KZT_AdsManager and not straight to the views, so the network, the switches and
// RemoveAds are checked again before a banner returns.
void MyAdsManagernew::BringBackBanner() {
    if (showAdaptiveBannerAfterFullScreenAd)
        KZT_AdsManager::ShowAdaptiveBanner();
    else
        KZT_AdsManager::ShowBanner();
}

// ---------------------------------------------------------------- interstitial

bool MyAdsManagernew::IsInterstitialAvailable() const {
    // The state alone is not enough: the advert itself must also still agree to be shown.
    return interstitialViewState == AdViewState::IsLoaded && interstitialView &&
           interstitialView->CanShowAd();
}

// Accepts a request only from Idle, so repeated calls during a load, with an advert ready or
// during a show do nothing.
void MyAdsManagernew::RequestInterstitial() {
    if (!IsInternetAvailable() || interstitialViewState != AdViewState::Idle) return;
    // Set before Load, so a callback that fires within that call has the last word on the state.
    interstitialViewState = AdViewState::IsLoading;
    if (interstitialView) {
        // The used advert is released before its successor is requested, so two are not held at
        // once.
        interstitialView->Destroy();
        interstitialView.reset();
    }
    auto me = self();
    sdk().Load(eng::AdFormat::Interstitial, interstitialId,
               [me](std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error) {
                   if (!me) return;
                   if (ad && !error) {
                       me->interstitialView = ad;
                       me->RegisterInterstitialEvents(ad);
                       me->interstitialViewState = AdViewState::IsLoaded;
                   } else {
                       // Back to Idle, which allows a later request to try again.
                       me->interstitialViewState = AdViewState::Idle;
                   }
               });
}

// The handlers capture a handle to this component and not the advert: an advert held by its own
// callbacks would keep itself alive. Each handler that uses the component tests the handle first.
void MyAdsManagernew::RegisterInterstitialEvents(const std::shared_ptr<eng::FullScreenAd>& ad) {
    auto me = self();
    ad->OnAdFullScreenContentOpened = [me] {
        if (!me) return;
        me->interstitialViewState = AdViewState::IsShowing;
        me->HideShowingBanners();
        DebugLog("Interstitial ad full screen content opened.");
    };
    ad->OnAdFullScreenContentClosed = [me] {
        if (!me) return;
        // Must be Idle before the request 0.2 s later, which is refused in any other state.
        me->interstitialViewState = AdViewState::Idle;
        me->BringBackBanner();
        me->Invoke("RequestInterstitial", 0.2f);
        DebugLog("Interstitial ad full screen content closed.");
    };
    // A failed show loads the format again, as a close does: left Idle, no later
    // interstitial of the run would ever be loaded.
    ad->OnAdFullScreenContentFailed = [me](const eng::AdError&) {
        if (!me) return;
        me->interstitialViewState = AdViewState::Idle;
        me->RequestInterstitial();
    };
    ad->OnAdPaid = [](const eng::AdValue& v) { DebugLog(Paid("Interstitial ad paid", v)); };
}

// From Idle this only starts a load; the advert is not shown by itself when it arrives, so the
// caller has to ask again.
void MyAdsManagernew::ShowInterstitialAd() {
    if (interstitialViewState == AdViewState::Idle) {
        RequestInterstitial();
        return;
    }
    if (interstitialViewState != AdViewState::IsLoaded) return;
    // Set before Show, so a second call made before the opened event is turned away.
    interstitialViewState = AdViewState::IsShowing;
    if (interstitialView) {
        isAdShowing = true;
        interstitialView->Show();
    }
}

// ---------------------------------------------------------------- rewarded video

bool MyAdsManagernew::IsRewardedVideoAvailable() const {
    // The memory class is tested here too, so smaller devices report no video whatever the state.
    return AdsForAboveThreeGB && rewardedViewState == AdViewState::IsLoaded && rewardVideoView &&
           rewardVideoView->CanShowAd();
}

// Limited to the AdsForAboveThreeGB class. The loaded advert waits for a later show call, and the
// action of an earlier request does not start it.
void MyAdsManagernew::RequestRewardedVideo() {
    if (!IsInternetAvailable() || !AdsForThreeGB || !AdsForAboveThreeGB ||
        rewardedViewState != AdViewState::Idle)
        return;
    rewardedViewState = AdViewState::IsLoading;
    if (rewardVideoView) {
        rewardVideoView->Destroy();
        rewardVideoView.reset();
    }
    auto me = self();
    sdk().Load(
        eng::AdFormat::Rewarded, rewardedId,
        [me](std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error) {
            if (!me) return;
            if (error || !ad) {
                if (error)
                    eng::LogInfo("Rewarded ad failed to load an ad with error : " + error->message);
                else
                    eng::LogError(
                        "Unexpected error: Rewarded load event fired with null ad and "
                        "null error.");
                // Limits automatic retries. Counting from 0, the first three failures find 0, 1
                // and 2 and each schedules another try after a second; the fourth finds 3 and
                // stops. A successful load leaves the count as it is.
                if (me->rewardedAdLoadCount <= 2) {
                    me->Invoke("RequestRewardedVideo", 1.0f);
                    ++me->rewardedAdLoadCount;
                }
                // The retry fires a second later, by which time this has made the state Idle, as
                // the request demands.
                me->rewardedViewState = AdViewState::Idle;
                return;
            }
            me->rewardVideoView = ad;
            me->RegisterRewardedEvents(ad);
            me->rewardedViewState = AdViewState::IsLoaded;
        });
}

void MyAdsManagernew::RegisterRewardedEvents(const std::shared_ptr<eng::FullScreenAd>& ad) {
    auto me = self();
    ad->OnAdFullScreenContentOpened = [me] {
        if (!me) return;
        // Makes the standard banner, not the adaptive one, return when the video closes.
        me->showAdaptiveBannerAfterFullScreenAd = false;
        me->rewardedViewState = AdViewState::IsShowing;
        me->HideShowingBanners();
        DebugLog("Rewarded ad full screen content opened.");
    };
    ad->OnAdFullScreenContentClosed = [me] {
        if (!me) return;
        // The drop waits longer than RewardDelivery. If the reward and the close arrive together,
        // the action runs at 0.2 s and the drop at 0.5 s finds nothing; if no reward came, the
        // drop discards the action unrun.
        me->StartCoroutine(me->ActionDrop(0.5f));
        me->rewardedViewState = AdViewState::Idle;
        me->BringBackBanner();
        me->Invoke("RequestRewardedVideo", 1.0f);
        DebugLog("Rewarded ad full screen content closed.");
    };
    // A failed show loads the format again, as a close does (the advert that failed may not
    // be shown a second time, so keeping it would leave the format stuck).
    ad->OnAdFullScreenContentFailed = [me](const eng::AdError&) {
        if (!me) return;
        me->rewardedViewState = AdViewState::Idle;
        // No reward comes from a show that failed, so the waiting action is discarded.
        me->StartCoroutine(me->ActionDrop(0.5f));
        me->RequestRewardedVideo();
    };
    ad->OnAdPaid = [](const eng::AdValue& v) { DebugLog(Paid("Rewarded video ad paid", v)); };
}

// Chooses by memory class. With live adverts, a 4096 MB device stores the action and plays a
// rewarded video; a 3072 MB device uses a rewarded interstitial instead, provided one is loaded,
// and otherwise does nothing; smaller devices only log. The action is not called when nothing can
// be shown.
void MyAdsManagernew::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    if (!IsInternetAvailable()) return;
    DebugLog("Trying To Show Rewarded Video");
    if (AdsForAboveThreeGB) {
        // Stored before the show, because the reward callback starts a coroutine that looks for it
        // here.
        onRewardedVideoAdsCompleteAction = std::move(rewardedFuction);
        ShowLoadedRewardedVideo();
    } else if (AdsForThreeGB) {
        if (rewardedInterstitialViewState == AdViewState::IsLoaded) {
            isShowBannerAfterRewardedInter = true;
            auto me = self();
            ShowRewardedInterstitialAd(std::move(rewardedFuction), [me] {
                if (me) me->UnloadingActionsOnSKip();
            });
        }
    } else {
        DebugLog("no video ad to show");
    }
}

void MyAdsManagernew::ShowRewardedVideo() {
    // The null argument selects the overload that takes an action, so this plays a video with no
    // reward attached.
    if (IsInternetAvailable()) ShowRewardedVideo(nullptr);
}

// If no video is ready, a load is scheduled for 0.3 s later and this call ends; the stored action
// stays until another request replaces it.
void MyAdsManagernew::ShowLoadedRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        Invoke("RequestRewardedVideo", 0.3f);
        return;
    }
    if (!rewardVideoView) return;
    isAdShowing = true;
    auto me = self();
    // The callback only starts the delivery, so the caller's action runs from a coroutine and not
    // inside the SDK's call.
    rewardVideoView->Show([me](const eng::AdReward&) {
        if (me) me->StartCoroutine(me->RewardDelivery(0.2f));
    });
}

// The action is moved out and the member cleared before the call. That way it runs once, and it
// may itself ask for another video and store a new action without having it wiped on return.
eng::Routine MyAdsManagernew::RewardDelivery(float t) {
    co_await eng::WaitForSecondsRealtime{t};
    if (onRewardedVideoAdsCompleteAction) {
        auto action = std::move(onRewardedVideoAdsCompleteAction);
        onRewardedVideoAdsCompleteAction = nullptr;
        action();
    }
}

// Discards an action whose reward did not arrive in time; if it was already delivered, the member
// is empty and this changes nothing.
eng::Routine MyAdsManagernew::ActionDrop(float t) {
    co_await eng::WaitForSecondsRealtime{t};
    onRewardedVideoAdsCompleteAction = nullptr;
}

void MyAdsManagernew::UnloadingActionsOnSKip() {
    StartCoroutine(ClearingRoutine(0.0f));
}

// ---------------------------------------------------------------- rewarded interstitial

bool MyAdsManagernew::IsRewardedInterstitialAdReady() const {
    return rewardedInterstitialViewState == AdViewState::IsLoaded;
}

// Needs only the AdsForThreeGB class, one step below rewarded video, which is what makes this
// format usable as the fallback there.
void MyAdsManagernew::RequestRewardedInterstitial() {
    if (!IsInternetAvailable() || !AdsForThreeGB ||
        rewardedInterstitialViewState != AdViewState::Idle)
        return;
    LoadRewardedInterstitialNow();
}

// Drops whatever advert is held and loads a new one without testing anything, so callers decide
// whether the state permits it.
void MyAdsManagernew::LoadRewardedInterstitialNow() {
    if (rewardedInterstitialView) {
        rewardedInterstitialView->Destroy();
        rewardedInterstitialView.reset();
    }
    rewardedInterstitialViewState = AdViewState::IsLoading;
    auto me = self();
    sdk().Load(eng::AdFormat::RewardedInterstitial, rewardedInterstitialId,
               [me](std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error) {
                   if (!me) return;
                   if (error || !ad) {
                       me->rewardedInterstitialViewState = AdViewState::Idle;
                       // Goes through the skip path, which runs a waiting skip action if there is
                       // one and then clears both members.
                       me->StartCoroutine(me->SkippedRoutine(0.2f));
                       return;
                   }
                   me->rewardedInterstitialView = ad;
                   me->RegisterRewardedInterstitialEvents(ad);
                   me->rewardedInterstitialViewState = AdViewState::IsLoaded;
               });
}

void MyAdsManagernew::RegisterRewardedInterstitialEvents(
    const std::shared_ptr<eng::FullScreenAd>& ad) {
    auto me = self();
    ad->OnAdFullScreenContentOpened = [me] {
        if (!me) return;
        me->rewardedInterstitialViewState = AdViewState::IsShowing;
        me->HideShowingBanners();
        DebugLog("Rewarded interstitial ad full screen content opened.");
    };
    ad->OnAdFullScreenContentClosed = [me] {
        if (!me) return;
        me->rewardedInterstitialViewState = AdViewState::Idle;
        // After a granted reward the skip action does not run. If the reward and the close
        // coincide, CompletedRoutine fires at 0.1 s and empties both members, so SkippedRoutine
        // finds nothing at 0.2 s. Shortening the skip delay below the completion delay would break
        // this.
        if (onRewardedInterstitialSkipAction) me->StartCoroutine(me->SkippedRoutine(0.2f));
        me->isRewardedInterstitialGranted = false;
        me->BringBackBanner();
        // Requested at once and not through Invoke; it is accepted because the state was set to
        // Idle above.
        me->RequestRewardedInterstitial();
        DebugLog("Rewarded interstitial ad full screen content closed.");
    };
    // A failed show loads the format again, as a close does.
    ad->OnAdFullScreenContentFailed = [me](const eng::AdError&) {
        if (!me) return;
        me->rewardedInterstitialViewState = AdViewState::Idle;
        // An advert that could not be shown counts as skipped, so the caller still gets its skip
        // action.
        me->StartCoroutine(me->SkippedRoutine(0.2f));
        me->isRewardedInterstitialGranted = false;
        me->RequestRewardedInterstitial();
    };
    ad->OnAdPaid = [](const eng::AdValue& v) {
        DebugLog(Paid("Rewarded Interstitial ad paid", v));
    };
}

// When nothing is loaded, this requests an advert and returns; neither action is stored or called,
// so the caller has to ask again.
void MyAdsManagernew::ShowRewardedInterstitialAd(std::function<void()> RewardFuction,
                                                 std::function<void()> skipFunction) {
    if (!IsInternetAvailable()) return;
    if (rewardedInterstitialViewState != AdViewState::IsLoaded || !rewardedInterstitialView) {
        RequestRewardedInterstitial();
        return;
    }
    // Both actions are stored before Show because the advert's callbacks read them. They replace
    // any left from an earlier request.
    onRewardedInterstitialCompleteAction = std::move(RewardFuction);
    onRewardedInterstitialSkipAction = std::move(skipFunction);
    isRewardedInterstitialGranted = false;
    rewardedInterstitialViewState = AdViewState::IsShowing;
    isAdShowing = true;
    auto me = self();
    rewardedInterstitialView->Show([me](const eng::AdReward&) {
        if (me) me->UserEarnedRewardCallback();
    });
}

// Shows without reward or skip action; the reward callback then finds no completion action and
// returns early.
void MyAdsManagernew::ShowRewardedInterstitialAd() {
    if (!IsInternetAvailable()) return;
    if (rewardedInterstitialViewState == AdViewState::IsLoaded && rewardedInterstitialView) {
        ShowRewardedInterstitialAd(nullptr, nullptr);
        return;
    }
    // Loads at once, without the memory-class and state checks of the ordinary request.
    LoadRewardedInterstitialNow();
}

// With no completion action nothing is marked as granted and the skip action stays in place, so it
// runs at the close.
void MyAdsManagernew::UserEarnedRewardCallback() {
    if (!onRewardedInterstitialCompleteAction) return;
    isRewardedInterstitialGranted = true;
    StartCoroutine(CompletedRoutine(0.1f));
}

void MyAdsManagernew::FailedToLoadRewardedIntersitial() {
    StartCoroutine(SkippedRoutine(0.2f));
}

// Both members are emptied before the action runs, which rules out a skip for the same advert and
// a second reward.
eng::Routine MyAdsManagernew::CompletedRoutine(float t) {
    co_await eng::WaitForSecondsRealtime{t};
    if (onRewardedInterstitialCompleteAction) {
        auto action = std::move(onRewardedInterstitialCompleteAction);
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        action();
    }
    StartCoroutine(ClearingRoutine(0.2f));
}

// The mirror of CompletedRoutine: running the skip action also discards the reward action. With no
// skip action waiting, only the clearing remains.
eng::Routine MyAdsManagernew::SkippedRoutine(float t) {
    co_await eng::WaitForSecondsRealtime{t};
    if (onRewardedInterstitialSkipAction) {
        auto action = std::move(onRewardedInterstitialSkipAction);
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        action();
    }
    StartCoroutine(ClearingRoutine(0.2f));
}

// Final sweep for an action left behind by a path that ran neither; with t at 0 it serves as a
// plain reset.
eng::Routine MyAdsManagernew::ClearingRoutine(float t) {
    co_await eng::WaitForSecondsRealtime{t};
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
}

// ---------------------------------------------------------------- standard banner

void MyAdsManagernew::RequestAndShowStandardBanner() {
    // From Idle the banner appears once its load event arrives; from IsLoaded, the state after a
    // hide, it is shown straight away. In the other two states the request changes nothing.
    if (!IsInternetAvailable()) return;
    switch (bannerViewState) {
        case AdViewState::Idle:
            LoadBannerAd();
            DebugLog("Loadbanner");
            break;
        case AdViewState::IsLoaded:
            DebugLog("SHowBanner");
            ShowStandardBanner();
            break;
        case AdViewState::IsLoading:
        case AdViewState::IsShowing:
            DebugLog("Idlebanner");
            break;
    }
}

void MyAdsManagernew::ShowStandardBanner() {
    bannerViewState = AdViewState::IsShowing;
    if (bannerView) bannerView->Show();
    SetActive(simpleBanner, true);
}

void MyAdsManagernew::LoadBannerAd() {
    bannerViewState = AdViewState::IsLoading;
    // The view is made once; a later request waits for that view's own next event.
    if (bannerView) return;
    CreateBannerView();
    // The view already has its handlers at this point, since CreateBannerView attaches them, so an
    // early load event is not lost.
    bannerView->LoadAd();
}

void MyAdsManagernew::CreateBannerView() {
    bannerView = sdk().CreateBannerView(bannerId, eng::AdSize::Banner(), bannerPosition);
    ListenToBannerAdEvents();
}

void MyAdsManagernew::ListenToBannerAdEvents() {
    if (!bannerView) return;
    auto me = self();
    bannerView->OnBannerAdLoaded = [me] {
        if (!me) return;
        // A loaded banner counts as showing at once, without stopping at IsLoaded; that state is
        // reached through HideStandardBanner.
        me->bannerViewState = AdViewState::IsShowing;
        SetActive(me->simpleBanner, true);
    };
    bannerView->OnBannerAdLoadFailed = [me](const eng::AdError& error) {
        if (!me) return;
        // Idle lets a later request through, and the panel goes too, so no empty frame is left
        // behind.
        me->bannerViewState = AdViewState::Idle;
        SetActive(me->simpleBanner, false);
        eng::LogInfo("Banner view failed to load an ad with error : " + error.message);
    };
    bannerView->OnAdFullScreenContentOpened = [me] {
        if (me) me->bannerViewState = AdViewState::IsShowing;
    };
    bannerView->OnAdFullScreenContentClosed = [me] {
        if (!me) return;
        me->bannerViewState = AdViewState::Idle;
        SetActive(me->simpleBanner, false);
    };
    bannerView->OnAdPaid = [](const eng::AdValue& v) { DebugLog(Paid("Banner view paid", v)); };
}

// The panel is switched off even when the state is Idle. Otherwise the view is kept and marked
// IsLoaded, so the next request shows it again without a load.
void MyAdsManagernew::HideStandardBanner() {
    SetActive(simpleBanner, false);
    if (bannerViewState == AdViewState::Idle) return;
    bannerViewState = AdViewState::IsLoaded;
    if (bannerView) bannerView->Hide();
}

// ---------------------------------------------------------------- adaptive (300 x 250) banner

void MyAdsManagernew::ShowAdaptiveBanner() {
    // The two banner kinds are not shown together, so the standard one gives way first.
    if (bannerViewState == AdViewState::IsShowing) HideStandardBanner();
    if (adaptiveBannerViewState == AdViewState::Idle) {
        LoadAdaptiveBannerAd();
    } else if (adaptiveBannerViewState == AdViewState::IsLoaded) {
        if (adaptiveBannerView) adaptiveBannerView->Show();
        adaptiveBannerViewState = AdViewState::IsShowing;
        // Records that a screen wants this banner; the load handler reads it to decide between
        // keeping the box and hiding it.
        adaptiveBannerState = true;
    }
    SetActive(adaptiveBannerScreen, true);
}

void MyAdsManagernew::LoadAdaptiveBannerAd() {
    adaptiveBannerViewState = AdViewState::IsLoading;
    // The view is made once. With a view in place, only the state changes and its next event moves
    // it on.
    if (adaptiveBannerView) return;
    CreateAdaptiveBannerView();
    adaptiveBannerView->LoadAd();
}

void MyAdsManagernew::CreateAdaptiveBannerView() {
    adaptiveBannerView =
        sdk().CreateBannerView(adaptiveBannerId, eng::AdSize{300, 250}, adaptiveBannerPosition);
    ListenToAdaptiveBannerAdEvents();
}

void MyAdsManagernew::ListenToAdaptiveBannerAdEvents() {
    if (!adaptiveBannerView) return;
    auto me = self();
    adaptiveBannerView->OnBannerAdLoaded = [me] {
        if (!me) return;
        eng::LogInfo("Adaptive banner loaded");
        // Set before the hide further down, because HideAdaptiveBanner returns early from Idle and
        // otherwise ends in IsLoaded, ready for a later show.
        me->adaptiveBannerViewState = AdViewState::IsLoaded;
        if (me->bannerViewState == AdViewState::IsShowing) me->HideStandardBanner();
        // Its stand-in shows only where a screen asked for the banner: re-activated after
        // the hide above, the 300 x 250 box would sit over every screen beside the standard
        // banner from the pre-load at start-up on.
        if (!me->adaptiveBannerState) {
            eng::LogInfo("adaptive banner hide in loaded function");
            me->HideAdaptiveBanner();
        } else {
            SetActive(me->adaptiveBannerScreen, true);
        }
    };
    adaptiveBannerView->OnBannerAdLoadFailed = [me](const eng::AdError& error) {
        if (!me) return;
        SetActive(me->adaptiveBannerScreen, false);
        me->adaptiveBannerViewState = AdViewState::Idle;
        eng::LogInfo("Adaptive banner view failed to load an ad with error : " + error.message);
    };
    adaptiveBannerView->OnAdFullScreenContentOpened = [me] {
        if (!me) return;
        me->adaptiveBannerViewState = AdViewState::IsShowing;
        if (me->bannerViewState == AdViewState::IsShowing) me->HideStandardBanner();
        DebugLog("Adaptive Banner view full screen content opened.");
    };
    adaptiveBannerView->OnAdFullScreenContentClosed = [me] {
        if (!me) return;
        me->adaptiveBannerViewState = AdViewState::Idle;
        SetActive(me->adaptiveBannerScreen, false);
    };
    adaptiveBannerView->OnAdPaid = [](const eng::AdValue& v) {
        DebugLog(Paid("Adaptive Banner view paid", v));
    };
}

// Withdraws the screen's wish as well as the view, so a later load event does not bring the box
// back.
void MyAdsManagernew::HideAdaptiveBanner() {
    SetActive(adaptiveBannerScreen, false);
    if (adaptiveBannerViewState == AdViewState::Idle) return;
    adaptiveBannerViewState = AdViewState::IsLoaded;
    if (adaptiveBannerView) adaptiveBannerView->Hide();
    adaptiveBannerState = false;
}

// Differs from ShowAdaptiveBanner in that from Idle it only loads and leaves the box and the
// standard banner alone.
void MyAdsManagernew::RequestAndShowAdaptiveBanner() {
    if (!IsInternetAvailable()) return;
    if (adaptiveBannerViewState == AdViewState::Idle)
        LoadAdaptiveBannerAd();
    else if (adaptiveBannerViewState == AdViewState::IsLoaded)
        ShowAdaptiveBanner();
}

// ---------------------------------------------------------------- app-open

void MyAdsManagernew::RequestAndShowOpenAppAd() {
    AdsConfigManager* config = AdsConfigManager::Instance;
    if (!config || !IsInternetAvailable()) return;
    // Reads the purchase from the settings store, where 1 means bought and an absent key means not
    // bought.
    if (engine().settings().GetInt("RemoveAds", 0) == 1) return;
    if (config->HideAllAds || !AdsForAboveThreeGB) return;
    LoadAppOpenAd();
}

// Also the target of the delayed reload after a close, so it tests the state again itself; the
// checks on purchase, memory and network are made in RequestAndShowOpenAppAd alone.
void MyAdsManagernew::LoadAppOpenAd() {
    if (openAppViewState != AdViewState::Idle) return;
    openAppViewState = AdViewState::IsLoading;
    if (openAppView) {
        openAppView->Destroy();
        openAppView.reset();
    }
    DebugLog("Loading the app open ad.");
    auto me = self();
    sdk().Load(eng::AdFormat::AppOpen, openAppAdsId,
               [me](std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error) {
                   if (!me) return;
                   if (ad && !error) {
                       DebugLog("App open ad loaded with response : " + ad->GetResponseInfo());
                       me->openAppViewState = AdViewState::IsLoaded;
                       me->openAppView = ad;
                       me->RegisterAppOpenEventHandlers(ad);
                       // Lets just the first advert that loads show itself, 2 s later. Those
                       // loaded after it wait for a call to ShowOpenAppAdIfAvailable.
                       if (!me->isShownAppOpenOnStart) {
                           me->isShownAppOpenOnStart = true;
                           me->Invoke("ShowAppOpenOnStartDelayed", 2.0f);
                       }
                       return;
                   }
                   DebugLog("app open ad failed to load an ad with error : " +
                            (error ? error->message : std::string()));
                   me->openAppViewState = AdViewState::Idle;
               });
}

// The switch is read after the delay and not at load time, so a value fetched in the meantime
// counts. Without a configuration nothing is shown.
void MyAdsManagernew::ShowAppOpenOnStartDelayed() {
    AdsConfigManager* config = AdsConfigManager::Instance;
    if (config && config->CanShowInterstitialAd(PlaceholderName::AppOpenSplash))
        ShowOpenAppAdIfAvailable();
}

// The state stays IsLoaded until the opened event arrives, so that event, and not this call, marks
// the advert as showing.
void MyAdsManagernew::ShowOpenAppAdIfAvailable() {
    DebugLog("i m Loading" + std::string(AdViewStateName(openAppViewState)));
    if (openAppViewState != AdViewState::IsLoaded) return;
    DebugLog("open app showwing");
    if (!openAppView) return;
    DebugLog("open aoo inside");
    isAdShowing = true;
    openAppView->Show();
}

// Opening this format does not hide the banners, so its close brings none back and only schedules
// the next load.
void MyAdsManagernew::RegisterAppOpenEventHandlers(
    const std::shared_ptr<eng::FullScreenAd>& advert) {
    auto me = self();
    advert->OnAdPaid = [](const eng::AdValue& v) { DebugLog(Paid("App open ad paid", v)); };
    advert->OnAdImpressionRecorded = [] { DebugLog("App open ad recorded an impression."); };
    advert->OnAdClicked = [] { DebugLog("App open ad was clicked."); };
    advert->OnAdFullScreenContentOpened = [me] {
        if (!me) return;
        me->openAppViewState = AdViewState::IsShowing;
        DebugLog("App open ad full screen content opened.");
    };
    advert->OnAdFullScreenContentClosed = [me] {
        if (!me) return;
        me->openAppViewState = AdViewState::Idle;
        me->Invoke("LoadAppOpenAd", 0.2f);
        DebugLog("App open ad full screen content closed.");
    };
    advert->OnAdFullScreenContentFailed = [me](const eng::AdError& error) {
        if (!me) return;
        // A failed show loads the format again, as a close does.
        me->openAppViewState = AdViewState::Idle;
        eng::LogError("App open ad failed to open full screen content with error : " +
                      error.message);
        // The state is Idle by now, so the reload is accepted; it starts at once, whereas a close
        // waits 0.2 s.
        me->LoadAppOpenAd();
    };
}
