/*
 * Turns the settings on a scene object into a tween of its transform. Create reads the current
 * value, works out both ends and launches the tween; it runs once, on the first Start, Restart or
 * Play that needs it. From then on the calls steer that same tween, so later edits to the
 * duration, ease or loops have no effect on it.
 */
#include "engine/anim/tween_animation.h"

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
Vector3 Read(const Transform& t, TweenAnimationType type) {
    switch (type) {
        case TweenAnimationType::Move:
            return t.position();
        case TweenAnimationType::LocalMove:
            return t.localPosition();
        case TweenAnimationType::Scale:
            return t.localScale();
        case TweenAnimationType::LocalRotate:
            return t.localEulerAngles();
    }
    return {};
}

void Write(Transform& t, TweenAnimationType type, const Vector3& v) {
    switch (type) {
        case TweenAnimationType::Move:
            t.SetPosition(v);
            break;
        case TweenAnimationType::LocalMove:
            t.SetLocalPosition(v);
            break;
        case TweenAnimationType::Scale:
            t.SetLocalScale(v);
            break;
        case TweenAnimationType::LocalRotate:
            t.SetLocalEulerAngles(v);
            break;
    }
}
}  // namespace

void TweenAnimation::Create() {
    Transform& tr = transform();
    const Vector3 here = Read(tr, animationType);
    const Vector3 there = isRelative ? here + endValue : endValue;
    Vector3 to = there;
    // The object jumps to the far end now and travels back. From (1, 0, 0) with a relative
    // endValue of (0, 2, 0), it is placed at (1, 2, 0) and moves to (1, 0, 0).
    if (isFrom) {
        Write(tr, animationType, there);
        to = here;
    }
    switch (animationType) {
        case TweenAnimationType::Move:
            tween_ = tweens::Move(tr, to, duration);
            break;
        case TweenAnimationType::LocalMove:
            tween_ = tweens::LocalMove(tr, to, duration);
            break;
        case TweenAnimationType::Scale:
            tween_ = tweens::Scale(tr, to, duration);
            break;
        case TweenAnimationType::LocalRotate:
            tween_ = tweens::LocalRotate(tr, to, duration);
            break;
    }
    tween_->SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaled);
    tween_->OnComplete([this] {
        // The list is read at completion, so functions added after Create still run; the copy lets
        // one of them change the list.
        const auto actions = onComplete;
        for (const auto& fn : actions)
            if (fn) fn();
    });
}

void TweenAnimation::Start() {
    // An earlier Play or Restart may already have made the tween, and a second one would drive the
    // same transform.
    if (autoPlay && !tween_) Create();
}

void TweenAnimation::Restart() {
    if (!tween_) {
        Create();
        return;
    }
    tween_->Restart();
}

// On an existing tween this only lifts a pause; a finished one needs Restart.
void TweenAnimation::Play() {
    if (!tween_)
        Create();
    else
        tween_->Play();
}

void TweenAnimation::Pause() {
    if (tween_) tween_->Pause();
}

void TweenAnimation::Kill() {
    if (tween_) tween_->Kill();
}

void TweenAnimation::OnDestroy() {
    // The tween is bound to this object and stops with it; drop the callback into us now.
    if (tween_) {
        tween_->Kill();
        // Others may still hold the shared tween, and its callback captures this component, so it
        // must not outlive it.
        tween_->OnComplete(nullptr);
    }
}

}  // namespace eng
