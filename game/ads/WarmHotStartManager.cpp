#include "game/ads/WarmHotStartManager.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"

void WarmHotStartManager::Awake() {
    if (loadingPanel) loadingPanel->SetActive(false);
    world().DontDestroyOnLoad(&gameObject());
}

void WarmHotStartManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        if (enableDebugLogs) eng::LogInfo("APP FOCUS: PAUSED");
        return;
    }
    AdsConfigManager* config = AdsConfigManager::Instance;
    MyAdsManagernew* ads = MyAdsManagernew::instance;
    if (!config || !ads) return;
    if (!config->isWarmUpStartEnabled) return;
    if (MyAdsManagernew::isAdShowing) {
        eng::LogInfo("Is Ad Showing in app focus");
        MyAdsManagernew::isAdShowing = false;
        return;
    }
    if (!config->CanShowInterstitialAd(PlaceholderName::AppOpenOnResume)) return;
    ads->ShowOpenAppAdIfAvailable();
    if (enableDebugLogs) eng::LogInfo("APP FOCUS: RESUMED");
    if (!firstFocus && !isRunning) StartCoroutine(HandleWarmStart());
    firstFocus = false;
}

eng::Routine WarmHotStartManager::HandleWarmStart() {
    isRunning = true;
    eng::Time::SetTimeScale(0.f);
    if (loadingPanel) loadingPanel->SetActive(true);
    co_await BackgroundWarmupsSafe();
    co_await eng::WaitForSecondsRealtime{resumeDelay};
    if (loadingPanel) loadingPanel->SetActive(false);
    eng::Time::SetTimeScale(1.f);
    isRunning = false;
}

eng::Routine WarmHotStartManager::BackgroundWarmupsSafe() {
    // Nothing is garbage-collected here; dropping unused cached assets is our full collection.
    engine().resources().UnloadUnusedAssets();
    co_await eng::NextFrame{};
    // Canvases lay themselves out every frame; a frame is what forcing an update costs.
    co_await eng::NextFrame{};
    // Touch the shader cache the way the first frame after a resume would.
    engine().resources().Get<int>("fake", [] { return std::make_shared<int>(0); });
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
}
