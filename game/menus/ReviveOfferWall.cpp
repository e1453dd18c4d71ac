/*
 * ShowOfferWall slows the game and starts a countdown tween that also drives the number on screen.
 * From there one of two paths is taken: the tween completes and CountdownEnded reports the loss,
 * or ShowRewardedVideo kills the tween and RewardCompleted revives the player. Both endings set
 * the time scale back to 1.
 */
#include "game/menus/ReviveOfferWall.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/widget_tweens.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/stunt/KZT_GameController.h"

namespace {
std::string Decimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

bool ReviveOfferWall::ShowOfferWall() {
    engine().clock().SetTimeScale(kFrozenTimeScale);
    menus::SetActive(OfferWall, true);
    // Stops a countdown left from an earlier showing, which could otherwise still end the level.
    if (countdown_) countdown_->Kill();
    const float life = lifetimeOfOfferwall;
    // The callbacks hold a checked reference because they may fire after this object is gone.
    eng::Ref<ReviveOfferWall> self(this);
    auto show = [self, life](float remainingFraction) {
        if (!self) return;
        const float elapsed = (1.0f - remainingFraction) * life;
        // Shows whole seconds left: with a life of 5 and 0.6 remaining, elapsed is 2 and the text
        // is 3. The small addition keeps a rounded 1.99999 from being floored to 1.
        menus::SetText(self->timerCountDown, Decimal(life - std::floor(elapsed + 1e-4f)));
    };
    if (eng::Image* bar = timerProgressBar.get()) {
        bar->SetFillAmount(1);
        countdown_ = eng::tweens::FillAmount(*bar, 0, life);
        auto* barPtr = timerProgressBar.get();
        eng::Ref<eng::Image> barRef(barPtr);
        countdown_->OnUpdate([barRef, show] {
            if (barRef) show(barRef->fillAmount);
        });
    } else {
        countdown_ = eng::tweens::Bind(gameObject(), eng::tweens::Value(1, 0, life, show));
    }
    // SetUpdate(true) runs the tween on real time; at the frozen scale of 0.0001 a 5 second
    // countdown would take 50000 seconds.
    countdown_->SetEase(eng::Ease::Linear).SetUpdate(true).OnComplete([self] {
        if (self) self->CountdownEnded();
    });
    // Puts the full time on screen before the tween's first update.
    show(1.0f);
    return true;
}

void ReviveOfferWall::CountdownEnded() {
    engine().clock().SetTimeScale(1.0f);
    if (auto* level = gameController.get()) level->GameLooseDelay = 0.1f;
    GameManager::Instance().GameLoose(KZT_GameController::kReasonReviveRanOut);
    gameObject().SetActive(false);
}

void ReviveOfferWall::ShowRewardedVideo() {
    // The countdown must not run out and lose the level while the video plays.
    if (countdown_) countdown_->Kill();
    eng::Ref<ReviveOfferWall> self(this);
    MenuServices::Get().ShowRewardedVideo([self] {
        if (self) self->RewardCompleted();
    });
}

void ReviveOfferWall::RewardCompleted() {
    engine().clock().SetTimeScale(1.0f);
    eng::Ref<KZT_GameController> level = gameController;
    OnRewardedVideoComplete.AddListener([level] {
        if (level) level->RepositionPlayer();
    });
    OnRewardedVideoComplete.Invoke();
    menus::SetActive(OfferWall, false);
}
