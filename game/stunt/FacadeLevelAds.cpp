/*
 * Forwards the level's advert calls to static managers: showing and hiding go to KZT_AdsManager,
 * and the switches are read from AdsConfigManager. Placement names arrive as text and are turned
 * into enum values first. While no config instance exists, every switch query answers false.
 */
#include "game/stunt/FacadeLevelAds.h"

#include <optional>

#include "engine/platform/log.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/PlaceholderName.h"
#include "game/ads/RateUsPanelHandler.h"

namespace {

// The search covers enum values 0 to 31; a placement numbered 32 or higher would not be found
// until this is raised.
constexpr int kPlacements = 32;

// Looks a name up backwards by comparing it with the text of each enum value. The match must be
// exact, and an unknown name is logged and gives no value.
std::optional<PlaceholderName> Placement(std::string_view name) {
    for (int i = 0; i < kPlacements; ++i) {
        auto p = static_cast<PlaceholderName>(i);
        if (PlaceholderNameText(p) == name) return p;
    }
    eng::LogWarning("No advert placement named \"" + std::string(name) + "\"");
    return std::nullopt;
}

}  // namespace

void FacadeLevelAds::ShowInterstitial(std::string_view placement, std::string_view screen,
                                      bool loadNext) {
    // An unknown name shows nothing and leaves only the warning from Placement.
    if (auto p = Placement(placement))
        KZT_AdsManager::ShowInterstitial(*p, std::string(screen), loadNext);
}

void FacadeLevelAds::HideAdaptiveBanner() {
    KZT_AdsManager::HideAdaptiveBanner();
}
void FacadeLevelAds::ShowBanner() {
    KZT_AdsManager::ShowBanner();
}
void FacadeLevelAds::HideBanner() {
    KZT_AdsManager::HideBanner();
}
bool FacadeLevelAds::IsVideoAvailable() {
    return KZT_AdsManager::IsVideoAvailable();
}

void FacadeLevelAds::ShowRewardedVideo(std::function<void()> onReward) {
    KZT_AdsManager::ShowRewardedVideo(std::move(onReward));
}

bool FacadeLevelAds::IsRewardedInterstitialAvailble() {
    return KZT_AdsManager::IsRewardedInterstitialAvailble();
}

void FacadeLevelAds::ShowRewardedInterstitial(std::function<void()> onReward,
                                              std::function<void()> onSkip) {
    KZT_AdsManager::ShowRewardedInterstitial(std::move(onReward), std::move(onSkip));
}

void FacadeLevelAds::ClearRewardedInterstitialFlag() {
    // The flag lives on the manager instance, so without one there is nothing to clear.
    if (auto* m = MyAdsManagernew::instance) m->isrewardedintersitial = false;
}

bool FacadeLevelAds::CanShowInterstitialAd(std::string_view placement) {
    auto* config = AdsConfigManager::Instance;
    // Looked up before the config is tested, so a misspelt name is logged even when no config
    // exists.
    auto p = Placement(placement);
    return config && p && config->CanShowInterstitialAd(*p);
}

bool FacadeLevelAds::HideAllAds() {
    auto* config = AdsConfigManager::Instance;
    // Here the false from a missing config means adverts are not hidden, while in
    // CanShowInterstitialAd it means they are refused.
    return config && config->HideAllAds;
}

bool FacadeLevelAds::RewardedInterstitialSwitch() {
    auto* config = AdsConfigManager::Instance;
    return config && config->PJ_RewardedInterstitial;
}

bool FacadeLevelAds::AdsConfigExists() {
    // Lets callers tell a missing config from a switch that is off, since both read as false
    // elsewhere.
    return AdsConfigManager::Instance != nullptr;
}

bool FacadeLevelAds::CanShowCP() {
    auto* config = AdsConfigManager::Instance;
    return config && config->CanShowCP;
}

bool FacadeLevelAds::RatedInThisSession() {
    return RateUsPanelHandler::isRatedInThisSession;
}
