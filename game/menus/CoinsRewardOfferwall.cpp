/*
 * Polls for a ready rewarded video, opens the coin offer when there is one and pays out when the
 * video reports its reward. The check only ever opens the offer; RewardCompleted closes it, and a
 * check still running opens it again once another video is ready.
 */
#include "game/menus/CoinsRewardOfferwall.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/Saturating.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/menus/OfferButton.h"

void CoinsRewardOfferwall::Awake() {
    // The repeating call finds the method by this name, so the strings here, in Start and in
    // CancelInvoke have to match.
    OnMessage("CheckAvailability", [this] { CheckAvailability(); });
}

void CoinsRewardOfferwall::Start() {
    menus::SetActive(OfferWallDialog, false);
    menus::SetButtonLive(watchAdButton, false);
    InvokeRepeating("CheckAvailability", 0, kCheckPeriod);
}

void CoinsRewardOfferwall::CheckAvailability() {
    if (!MenuServices::Get().IsVideoAvailable()) return;
    menus::SetActive(OfferWallDialog, true);
    menus::SetButtonLive(watchAdButton, true);
}

void CoinsRewardOfferwall::ShowRewardedVideo() {
    // The reward may arrive after this panel is gone.
    eng::Ref<CoinsRewardOfferwall> self(this);
    MenuServices::Get().ShowRewardedVideo([self] {
        if (self) self->RewardCompleted();
    });
    // Stops the polling as soon as the video is requested, not when its reward arrives.
    if (showOneTime) CancelInvoke("CheckAvailability");
}

void CoinsRewardOfferwall::RewardCompleted() {
    menus::SetActive(CompRwdPnl, true);
    menus::SetActive(OfferWallDialog, false);
    menus::SetButtonLive(watchAdButton, false);
    if (SaveData::Instance) {
        SaveData::Instance->Coins = SaturatingAdd(SaveData::Instance->Coins, coinsToGive);
        // Saved at once, so the payout does not depend on a later save.
        KZT_SaveLoad::SaveProgress();
    }
    menus::SetText(Rewadtext, "Congrats! You have got " + std::to_string(coinsToGive) + " Coins.");
    menus::SendOptional(objectToSendMessage, messageMethodName);
}
