/*
 * Moves a playhead through a span of time, running the callbacks it passes and switching objects
 * on or off to match. Play registers the timeline with the tween system, whose frame walk then
 * calls AnimateStep. That step cuts the frame's time at the end of the span and lets the wrap mode
 * decide what follows. Callbacks can change the playing state in the middle of a step, so it is
 * tested again after they run.
 */
#include "engine/anim/timeline.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace eng {

void Timeline::Play() {
    // Repeated calls are harmless here, as Register ignores a pair it already holds.
    if (auto* sys = TweenSystem::Of(engine()))
        sys->Register(*this, *this, TweenSystem::Order::Timeline);
    if (playing_ && !paused_) return;
    if (!playing_) atStart_ = time_ <= 0;
    playing_ = true;
    paused_ = false;
    ApplyActivations();
}

void Timeline::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    atStart_ = true;
}

void Timeline::Pause() {
    if (playing_) paused_ = true;
}

void Timeline::Resume() {
    paused_ = false;
}

// Events normally run over (from, to], so after a jump to 2 an event at exactly 2 is passed over.
// A jump to 0 sets atStart_, and an event at 0 still runs.
void Timeline::SetTime(double t) {
    time_ = std::clamp(t, 0.0, std::max(0.0, duration));
    atStart_ = time_ <= 0;
    if (playing_) ApplyActivations();
}

void Timeline::AddEvent(double at, std::function<void()> fn) {
    events_.push_back({at, std::move(fn)});
    // A stable sort keeps events with equal times in the order they were added.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
}

void Timeline::AddActivation(GameObject& target, double start, double end) {
    activations_.push_back({Ref<GameObject>(&target), start, end});
}

void Timeline::AddCompletionListener(std::function<void()> fn) {
    completion_.push_back(std::move(fn));
}

void Timeline::OnEnable() {
    if (playOnAwake) Play();
}

void Timeline::OnDestroy() {
    if (auto* sys = engine().GetSystem<TweenSystem>()) sys->Unregister(*this);
}

void Timeline::FireEvents(double from, double to, bool inclusive) {
    // Copies: a callback may add events or stop the timeline.
    const auto events = events_;
    for (const Event& e : events) {
        if (!playing_) return;
        if ((inclusive ? e.at >= from : e.at > from) && e.at <= to && e.fn) e.fn();
    }
}

void Timeline::ApplyActivations() {
    for (Activation& a : activations_) {
        GameObject* go = a.target.get();
        if (!go) continue;
        // The end is exclusive: with start 1 and end 3, the target is on at 1 and off at 3.
        const bool on = time_ >= a.start && time_ < a.end;
        if (go->activeSelf() != on) go->SetActive(on);
    }
}

void Timeline::Complete() {
    const auto listeners = completion_;
    for (const auto& fn : listeners)
        if (fn) fn();
}

void Timeline::AnimateStep(float gameDt, float realDt) {
    if (!playing_ || paused_) return;
    const double len = std::max(0.0, duration);
    double from = time_;
    double to = time_ + (unscaled ? realDt : gameDt);
    bool inclusive = atStart_;
    atStart_ = false;
    // With length 2, time 1.5 and a step of 1, Loop runs (1.5, 2], completes, then runs [0, 0.5].
    // The cap bounds a step that spans very many loops.
    for (int passes = 0; passes < 64; ++passes) {
        if (to < len) {
            FireEvents(from, to, inclusive);
            time_ = to;
            ApplyActivations();
            return;
        }
        FireEvents(from, len, inclusive);
        if (!playing_) return;
        switch (wrapMode) {
            case TimelineWrap::Hold:
                // Later frames find time_ already at the end, so holding does not complete again.
                if (time_ < len) {
                    time_ = len;
                    ApplyActivations();
                    Complete();
                }
                return;
            case TimelineWrap::None:
                time_ = len;
                ApplyActivations();
                // The state is reset before the listeners run, so one of them can call Play and
                // start over from 0.
                playing_ = false;
                time_ = 0;
                atStart_ = true;
                Complete();
                return;
            case TimelineWrap::Loop:
                Complete();
                if (!playing_ || len <= 0) return;
                to -= len;
                from = 0;
                inclusive = true;
                break;
        }
    }
    time_ = 0;
}

}  // namespace eng
