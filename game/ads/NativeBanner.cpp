#include "game/ads/NativeBanner.h"

#include "engine/core/game_object.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"

void NativeBanner::OnEnable() {
    // The configuration exists from boot; without it nothing hides the adverts.
    if (AdsConfigManager::Instance && AdsConfigManager::Instance->HideAllAds) {
        gameObject().SetActive(false);
        return;
    }
    KZT_AdsManager::ShowAdaptiveBanner();
    KZT_AdsManager::HideBanner();
}

void NativeBanner::OnDisable() {
    KZT_AdsManager::HideAdaptiveBanner();
}
