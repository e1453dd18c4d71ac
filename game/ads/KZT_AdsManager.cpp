#include "game/ads/KZT_AdsManager.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"

namespace {

bool NetworkReachable() {
    return eng::Engine::Current().platform().IsNetworkReachable();
}

// An absent record has no RemoveAds purchase to honour.
bool RemoveAdsBought() {
    return SaveData::Instance && SaveData::Instance->RemoveAds;
}

}  // namespace

void KZT_AdsManager::ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName,
                                      bool isZigZag) {
    if (!NetworkReachable()) return;
    if (auto* config = AdsConfigManager::Instance;
        config && !config->CanShowInterstitialAd(sequenceID)) {
        if (!config->HideAllAds) ShowBanner();
        return;
    }
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning("Instance Not Found !");
        return;
    }
    if (RemoveAdsBought()) return;
    if (!ads->IsInterstitialAvailable()) {
        GameManager::CustomDebugLog("interstitial not availabile");
        return;
    }
    GameManager::CustomDebugLog(
        "Show Ad Called ----------> Sequence ID : " + std::string(PlaceholderNameText(sequenceID)) +
        " | Scene : " + SceneName);
    const bool levelMoment = sequenceID == PlaceholderName::OnPause ||
                             sequenceID == PlaceholderName::OnComplete ||
                             sequenceID == PlaceholderName::OnFailed;
    ads->showAdaptiveBannerAfterFullScreenAd = isZigZag && levelMoment;
    ads->ShowInterstitialAd();
}

void KZT_AdsManager::ShowBanner() {
    if (!NetworkReachable()) return;
    if (auto* config = AdsConfigManager::Instance;
        config && (!config->BannerShow || config->HideAllAds))
        return;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning("Ads Instance Not Found !");
        return;
    }
    if (RemoveAdsBought()) return;
    GameManager::CustomDebugLog("Show Banner Called ---------->");
    ads->RequestAndShowStandardBanner();
}

void KZT_AdsManager::ShowAdaptiveBanner() {
    if (!NetworkReachable()) return;
    if (auto* config = AdsConfigManager::Instance;
        config && (!config->AdaptiveBanner || config->HideAllAds))
        return;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning("Ads Instance Not Found !");
        return;
    }
    if (RemoveAdsBought()) return;
    ads->ShowAdaptiveBanner();
}

void KZT_AdsManager::HideBanner() {
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning(" Ads Instance Not Found !");
        return;
    }
    GameManager::CustomDebugLog("Hide Banner Called ---------->");
    ads->HideStandardBanner();
}

void KZT_AdsManager::HideAdaptiveBanner() {
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning("Ads Instance Not Found !");
        return;
    }
    ads->HideAdaptiveBanner();
}

void KZT_AdsManager::RemoveAdvertisements() {
    if (MyAdsManagernew::Instance()) {
        HideBanner();
        return;
    }
    eng::LogWarning(" Ads Instance Not Found !");
}

bool KZT_AdsManager::IsVideoAvailable() {
    if (!NetworkReachable()) return false;
    // The configuration exists from boot; without it nothing hides the adverts.
    if (auto* config = AdsConfigManager::Instance; config && config->HideAllAds) return false;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) return false;
    return ads->IsRewardedVideoAvailable();
}

void KZT_AdsManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    if (!NetworkReachable()) return;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning("Ads Instance Not Found !");
        return;
    }
    ads->ShowRewardedVideo(std::move(rewardedFuction));
}

bool KZT_AdsManager::IsRewardedInterstitialAvailble() {
    if (!NetworkReachable()) return false;
    if (auto* config = AdsConfigManager::Instance; config && !config->PJ_RewardedInterstitial)
        return false;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) return false;
    return ads->IsRewardedInterstitialAdReady();
}

void KZT_AdsManager::ShowRewardedInterstitial(std::function<void()> rewardedFuction,
                                              std::function<void()> SkipFunction) {
    if (!NetworkReachable()) return;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) {
        eng::LogWarning("Ads Instance Not Found !");
        return;
    }
    ads->ShowRewardedInterstitialAd(std::move(rewardedFuction), std::move(SkipFunction));
}
