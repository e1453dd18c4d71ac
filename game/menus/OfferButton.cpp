/*
 * Both helpers do nothing when their reference is unset, so a panel can leave the button or the
 * target out.
 */
#include "game/menus/OfferButton.h"

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace menus {

void SetButtonLive(const eng::Ref<eng::Button>& ref, bool live) {
    eng::Button* b = ref.get();
    if (!b) return;
    // Going dead stops presses and the pulse but does not hide the button.
    if (live) b->gameObject().SetActive(true);
    b->interactable = live;
    if (auto* pulse = b->gameObject().GetComponent<eng::AnimationPlayer>()) pulse->SetEnabled(live);
}

void SendOptional(const eng::Ref<eng::GameObject>& target, const std::string& message) {
    if (target && !message.empty()) target->SendMessage(message);
}

}  // namespace menus
