/*
 * Start hides the panel and begins a repeating CheckAvailability message, registered in Awake,
 * which shows it again. A finished video leads to RewardCompleted, which hides the panel before it
 * runs the wired actions.
 */
#include "game/menus/SpecialRewardOfferWall.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/menus/CoinsRewardOfferwall.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/menus/OfferButton.h"

void SpecialRewardOfferWall::Awake() {
    OnMessage("CheckAvailability", [this] { CheckAvailability(); });
}

void SpecialRewardOfferWall::Start() {
    menus::SetActive(OfferWallDialog, false);
    menus::SetButtonLive(watchAdButton, false);
    InvokeRepeating("CheckAvailability", 0, CoinsRewardOfferwall::kCheckPeriod);
}

void SpecialRewardOfferWall::CheckAvailability() {
    menus::SetActive(OfferWallDialog, true);
    menus::SetButtonLive(watchAdButton, true);
}

void SpecialRewardOfferWall::ShowRewardedVideo() {
    // The callback can arrive after this component is gone, so it holds a Ref and tests it first.
    eng::Ref<SpecialRewardOfferWall> self(this);
    MenuServices::Get().ShowRewardedVideo([self] {
        if (self) self->RewardCompleted();
    });
    // Stopping the repeat keeps the panel hidden after the reward; otherwise the next tick shows
    // it again.
    if (showOneTime) CancelInvoke("CheckAvailability");
}

void SpecialRewardOfferWall::RewardCompleted() {
    menus::SetActive(OfferWallDialog, false);
    menus::SetButtonLive(watchAdButton, false);
    onComplete.Invoke();
    menus::SendOptional(objectToSendMessage, messageMethodName);
}
