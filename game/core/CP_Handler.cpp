/*
 * Hides the button on enabling if an ads config exists and forbids it; without a config it stays
 * visible.
 */
#include "game/core/CP_Handler.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "game/stunt/LevelAds.h"

void CP_Handler::OnEnable() {
    auto& ads = LevelAds::Get();
    if (ads.AdsConfigExists() && !ads.CanShowCP()) gameObject().SetActive(false);
}

void CP_Handler::OpenLink() {
    engine().platform().OpenURL(url);
}
