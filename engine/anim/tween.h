#pragma once
// One tween: a value moved from where it is to an end value over a duration, eased, with an
// optional delay and loops, in game time (default: it freezes at time scale 0) or real time.
// The tween system owns running tweens; callers keep the shared pointer to kill, pause or
// restart one later. A tween bound to an object stops, without completing, once that object
// is destroyed.

#include <functional>
#include <memory>

#include "engine/anim/ease.h"
#include "engine/core/handle.h"
#include "engine/time/clock.h"

namespace eng {

class Component;
class GameObject;
struct TweenRegistry;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    using Capture = std::function<void()>;     // reads the start value
    using Apply = std::function<void(float)>;  // writes the value at an eased fraction
    Tween(float duration, Capture capture, Apply apply);

    // --- set-up (chainable) ---
    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    // `loops` runs in all (-1: forever); Yoyo runs every second one backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, so the tween runs on while the game is frozen.
    Tween& SetUpdate(bool unscaled);
    Tween& SetTarget(GameObject* target);
    // Bound to a component (a widget): stops when it or its object is destroyed.
    Tween& SetTarget(Component* target);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // --- control ---
    // Stops the tween; with `complete` it jumps to the end and runs OnComplete first.
    void Kill(bool complete = false);
    // Jumps to the end and completes (OnComplete runs).
    void Complete();
    // Back to the start value and plays again from the beginning, delay included; works on
    // a completed or killed tween too.
    void Restart();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // --- state ---
    bool IsActive() const { return state_ == State::Running; }
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return state_ == State::Completed; }
    float duration() const { return static_cast<float>(TicksToSeconds(duration_)); }
    float delay() const { return static_cast<float>(TicksToSeconds(delay_)); }
    // Seconds played of the whole tween (loops included, delay excluded).
    float elapsed() const;
    int completedLoops() const;
    bool unscaled() const { return unscaled_; }
    Ease ease() const { return ease_; }

private:
    friend class TweenSystem;
    friend struct TweenRegistry;
    enum class State { Idle, Running, Completed, Killed };

    // Moves on to the clocks' current readings (ticks).
    void Step(Ticks gameNow, Ticks realNow);
    void Finish(bool fireComplete);
    bool TargetGone() const;
    void Begin(Ticks gameNow, Ticks realNow);

    Capture capture_;
    Apply apply_;
    std::function<void()> onUpdate_, onComplete_;
    Ticks duration_, delay_ = 0;
    Ticks elapsed_ = 0;  // since the start, delay included
    Ticks lastGame_ = 0, lastReal_ = 0;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool paused_ = false;
    bool captured_ = false;
    bool hasTarget_ = false;
    bool listed_ = false;  // in the registry's running list
    State state_ = State::Idle;
    Ref<GameObject> target_;
    Ref<Component> component_;
    bool hasComponent_ = false;
    std::weak_ptr<TweenRegistry> registry_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace eng
