/*
 * Turns a wish for an advert into at most one operation on the ads manager. The two banner
 * requests share BannerAds, where null is the single sign to do nothing; the other calls make
 * their own checks, and the hiding ones skip the network test. A missing AdsConfigManager counts
 * as permission, while a missing ads manager ends the call. No state is kept here.
 */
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

// The ads manager, or nothing and `missing` in the log.
MyAdsManagernew* AdsOrWarn(const char* missing = "Ads Instance Not Found !") {
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) eng::LogWarning(missing);
    return ads;
}

// The ads manager to show a banner of the kind `enabled` switches on, or nothing when the
// network is down, the configuration turns it (or every advert) off, or RemoveAds is bought.
MyAdsManagernew* BannerAds(bool AdsConfigManager::*enabled) {
    // Tested first, so being offline ends the request quietly, without the warning about a missing
    // ads manager.
    if (!NetworkReachable()) return nullptr;
    if (auto* config = AdsConfigManager::Instance;
        config && (!(config->*enabled) || config->HideAllAds))
        return nullptr;
    MyAdsManagernew* ads = AdsOrWarn();
    if (!ads || RemoveAdsBought()) return nullptr;
    return ads;
}

}  // namespace

// Shows an interstitial that is already loaded; when none is ready it logs and returns, without
// starting a load. SceneName goes into the log and nowhere else.
void KZT_AdsManager::ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName,
                                      bool isZigZag) {
    if (!NetworkReachable()) return;
    if (auto* config = AdsConfigManager::Instance;
        config && !config->CanShowInterstitialAd(sequenceID)) {
        // A placement that is switched off gets a standard banner in place of the interstitial,
        // unless HideAllAds is set.
        if (!config->HideAllAds) ShowBanner();
        return;
    }
    MyAdsManagernew* ads = AdsOrWarn("Instance Not Found !");
    if (!ads || RemoveAdsBought()) return;
    if (!ads->IsInterstitialAvailable()) {
        GameManager::CustomDebugLog("interstitial not availabile");
        return;
    }
    GameManager::CustomDebugLog(
        "Show Ad Called ----------> Sequence ID : " + std::string(PlaceholderNameText(sequenceID)) +
        " | Scene : " + SceneName);
    // Decides which banner returns after the advert: OnPause with isZigZag true brings the
    // adaptive one, while MainMenu, or isZigZag false, brings the standard one.
    const bool levelMoment = sequenceID == PlaceholderName::OnPause ||
                             sequenceID == PlaceholderName::OnComplete ||
                             sequenceID == PlaceholderName::OnFailed;
    // Written before the show because the ads manager reads it when the advert closes.
    ads->showAdaptiveBannerAfterFullScreenAd = isZigZag && levelMoment;
    ads->ShowInterstitialAd();
}

void KZT_AdsManager::ShowBanner() {
    MyAdsManagernew* ads = BannerAds(&AdsConfigManager::BannerShow);
    if (!ads) return;
    GameManager::CustomDebugLog("Show Banner Called ---------->");
    ads->RequestAndShowStandardBanner();
}

void KZT_AdsManager::ShowAdaptiveBanner() {
    if (auto* ads = BannerAds(&AdsConfigManager::AdaptiveBanner)) ads->ShowAdaptiveBanner();
}

// Needs no network, so a banner can be taken down after the connection is lost.
void KZT_AdsManager::HideBanner() {
    MyAdsManagernew* ads = AdsOrWarn(" Ads Instance Not Found !");
    if (!ads) return;
    GameManager::CustomDebugLog("Hide Banner Called ---------->");
    ads->HideStandardBanner();
}

void KZT_AdsManager::HideAdaptiveBanner() {
    if (auto* ads = AdsOrWarn()) ads->HideAdaptiveBanner();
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

// RemoveAds is not consulted, so rewarded videos stay open to players who bought it. When a check
// fails the action is dropped without being called.
void KZT_AdsManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    if (!NetworkReachable()) return;
    if (auto* ads = AdsOrWarn()) ads->ShowRewardedVideo(std::move(rewardedFuction));
}

bool KZT_AdsManager::IsRewardedInterstitialAvailble() {
    if (!NetworkReachable()) return false;
    if (auto* config = AdsConfigManager::Instance; config && !config->PJ_RewardedInterstitial)
        return false;
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    if (!ads) return false;
    return ads->IsRewardedInterstitialAdReady();
}

// Both actions are handed over by move. If the network or the ads manager is missing, neither
// runs, so a caller must not wait for one of them.
void KZT_AdsManager::ShowRewardedInterstitial(std::function<void()> rewardedFuction,
                                              std::function<void()> SkipFunction) {
    if (!NetworkReachable()) return;
    if (auto* ads = AdsOrWarn())
        ads->ShowRewardedInterstitialAd(std::move(rewardedFuction), std::move(SkipFunction));
}
