/*
 * Advances one value from a captured start to its end, counting in whole clock ticks. Begin
 * records the clock readings, each Step adds the difference since the last one, and once the delay
 * has passed the start value is captured and the eased fraction applied. Finish writes the final
 * value and runs the callbacks, whether the time ran out or a caller asked for it. Restart goes
 * through the registry that launched the tween, so it needs an earlier start by a tween system.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"

namespace eng {

Tween::Tween(float duration, Capture capture, Apply apply)
    : capture_(std::move(capture)),
      apply_(std::move(apply)),
      duration_(std::max<Ticks>(0, SecondsToTicks(duration))) {}

Tween& Tween::SetEase(Ease e) {
    ease_ = e;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max<Ticks>(0, SecondsToTicks(seconds));
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1, forever, and 0 becomes a single run.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(GameObject* target) {
    target_ = Ref<GameObject>(target);
    // The flag tells a tween that was never bound from one whose handle has gone empty; only the
    // second counts as gone.
    hasTarget_ = target != nullptr;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::SetTarget(Component* target) {
    component_ = Ref<Component>(target);
    hasComponent_ = target != nullptr;
    return SetTarget(target ? &target->gameObject() : nullptr);
}

bool Tween::TargetGone() const {
    if (hasComponent_) {
        Component* c = component_.get();
        // An object waiting to be destroyed already counts as gone, so nothing is written to it in
        // its last moments.
        if (!c || c->destroyPending()) return true;
    }
    if (!hasTarget_) return false;
    GameObject* go = target_.get();
    return !go || go->destroyPending();
}

float Tween::elapsed() const {
    return static_cast<float>(TicksToSeconds(std::max<Ticks>(0, elapsed_ - delay_)));
}

int Tween::completedLoops() const {
    if (duration_ <= 0) return state_ == State::Completed ? 1 : 0;
    const Ticks played = std::max<Ticks>(0, elapsed_ - delay_);
    const int n = static_cast<int>(played / duration_);
    return loops_ < 0 ? n : std::min(n, loops_);
}

// captured_ is left alone, so a restarted tween keeps the start value it first read.
void Tween::Begin(Ticks gameNow, Ticks realNow) {
    state_ = State::Running;
    elapsed_ = 0;
    lastGame_ = gameNow;
    lastReal_ = realNow;
}

void Tween::Step(Ticks gameNow, Ticks realNow) {
    if (state_ != State::Running) return;
    if (TargetGone()) {
        state_ = State::Killed;
        return;
    }
    const Ticks delta = unscaled_ ? realNow - lastReal_ : gameNow - lastGame_;
    // Both readings move on even while paused, so the paused time is not added in one jump on
    // resuming.
    lastGame_ = gameNow;
    lastReal_ = realNow;
    if (paused_) return;
    elapsed_ += std::max<Ticks>(0, delta);
    if (elapsed_ < delay_) return;
    // Reading the start only now lets the value change during the delay without a jump when the
    // motion begins.
    if (!captured_) {
        if (capture_) capture_();
        captured_ = true;
    }
    // Zero length ends here, before the divisions by duration_ below.
    if (duration_ <= 0) {
        Finish(true);
        return;
    }
    const Ticks played = elapsed_ - delay_;
    const int64_t loop = played / duration_;
    if (loops_ >= 0 && loop >= loops_) {
        Finish(true);
        return;
    }
    float frac = static_cast<float>(static_cast<double>(played % duration_) / duration_);
    // With a duration of 2 s and 2.5 s played, loop is 1 and frac 0.25, which Yoyo turns into 0.75
    // on the way back.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) frac = 1 - frac;
    apply_(Evaluate(ease_, frac));
    if (onUpdate_) onUpdate_();
}

void Tween::Finish(bool fireComplete) {
    // A yoyo that ran an even number of legs ends where it began.
    const bool backAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    if (!captured_) {
        if (capture_) capture_();
        captured_ = true;
    }
    apply_(Evaluate(ease_, backAtStart ? 0.0f : 1.0f));
    state_ = State::Completed;
    if (onUpdate_) onUpdate_();
    if (fireComplete && onComplete_) {
        auto fn = onComplete_;  // the callback may restart or reconfigure this tween
        fn();
    }
}

void Tween::Kill(bool complete) {
    if (state_ != State::Running && state_ != State::Idle) return;
    if (complete && !TargetGone()) {
        Finish(true);
        // If OnComplete restarted the tween, its state is Running again and must stay so.
        if (state_ == State::Completed) state_ = State::Killed;
        return;
    }
    state_ = State::Killed;
}

void Tween::Complete() {
    if (state_ != State::Running || TargetGone()) return;
    Finish(true);
}

void Tween::Restart() {
    auto reg = registry_.lock();
    if (!reg) return;  // its engine is gone
    // The start value is written back at once, before any delay runs again.
    if (captured_ && !TargetGone()) apply_(Evaluate(ease_, 0.0f));
    paused_ = false;
    reg->Start(shared_from_this());
}

}  // namespace eng
