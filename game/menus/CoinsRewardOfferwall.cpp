#include "game/menus/CoinsRewardOfferwall.h"

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"

namespace {

void SetButtonLive(const eng::Ref<eng::Button>& ref, bool live) {
    eng::Button* b = ref.get();
    if (!b) return;
    if (live) b->gameObject().SetActive(true);
    b->interactable = live;
    if (auto* pulse = b->gameObject().GetComponent<eng::AnimationPlayer>()) pulse->SetEnabled(live);
}

void SendOptional(const eng::Ref<eng::GameObject>& target, const std::string& message) {
    if (target && !message.empty()) target->SendMessage(message);
}

}  // namespace

void CoinsRewardOfferwall::Awake() {
    OnMessage("CheckAvailability", [this] { CheckAvailability(); });
}

void CoinsRewardOfferwall::Start() {
    menus::SetActive(OfferWallDialog, false);
    SetButtonLive(watchAdButton, false);
    InvokeRepeating("CheckAvailability", 0, kCheckPeriod);
}

void CoinsRewardOfferwall::CheckAvailability() {
    if (!MenuServices::Get().IsVideoAvailable()) return;
    menus::SetActive(OfferWallDialog, true);
    SetButtonLive(watchAdButton, true);
}

void CoinsRewardOfferwall::ShowRewardedVideo() {
    // The reward may arrive after this panel is gone.
    eng::Ref<CoinsRewardOfferwall> self(this);
    MenuServices::Get().ShowRewardedVideo([self] {
        if (self) self->RewardCompleted();
    });
    if (showOneTime) CancelInvoke("CheckAvailability");
}

void CoinsRewardOfferwall::RewardCompleted() {
    menus::SetActive(CompRwdPnl, true);
    menus::SetActive(OfferWallDialog, false);
    SetButtonLive(watchAdButton, false);
    if (SaveData::Instance) {
        SaveData::Instance->Coins += coinsToGive;
        KZT_SaveLoad::SaveProgress();
    }
    menus::SetText(Rewadtext, "Congrats! You have got " + std::to_string(coinsToGive) + " Coins.");
    SendOptional(objectToSendMessage, messageMethodName);
}

void SpecialRewardOfferWall::Awake() {
    OnMessage("CheckAvailability", [this] { CheckAvailability(); });
}

void SpecialRewardOfferWall::Start() {
    menus::SetActive(OfferWallDialog, false);
    SetButtonLive(watchAdButton, false);
    InvokeRepeating("CheckAvailability", 0, CoinsRewardOfferwall::kCheckPeriod);
}

void SpecialRewardOfferWall::CheckAvailability() {
    menus::SetActive(OfferWallDialog, true);
    SetButtonLive(watchAdButton, true);
}

void SpecialRewardOfferWall::ShowRewardedVideo() {
    eng::Ref<SpecialRewardOfferWall> self(this);
    MenuServices::Get().ShowRewardedVideo([self] {
        if (self) self->RewardCompleted();
    });
    if (showOneTime) CancelInvoke("CheckAvailability");
}

void SpecialRewardOfferWall::RewardCompleted() {
    menus::SetActive(OfferWallDialog, false);
    SetButtonLive(watchAdButton, false);
    onComplete.Invoke();
    SendOptional(objectToSendMessage, messageMethodName);
}
