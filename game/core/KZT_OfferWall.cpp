/*
 * Hides the panel at start, and again on completion once SessionAd is set on the GameManager.
 */
#include "game/core/KZT_OfferWall.h"

#include "engine/core/game_object.h"
#include "game/core/GameManager.h"

void KZT_OfferWall::Start() {
    if (OfferWall) OfferWall->SetActive(false);
}

void KZT_OfferWall::RewardedVideoCompleted() {
    GameManager::Instance().SessionAd = true;
    if (OfferWall) OfferWall->SetActive(false);
}
