#pragma once
// A cut-scene timeline on an object: a duration, play and stop, its time, callbacks at
// given times and objects shown for a stretch of it. It runs in game time unless
// `unscaled`. When it reaches its end it stops (or holds, or loops, by `wrapMode`) and runs
// its completion callbacks.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/core/component.h"

namespace eng {

class GameObject;

enum class TimelineWrap {
    None,  // stops at the end and rewinds to 0
    Hold,  // stays on its last moment, still playing, until stopped
    Loop,  // starts over
};

class Timeline : public Component, public Animated {
public:
    double duration = 1;  // seconds
    TimelineWrap wrapMode = TimelineWrap::None;
    bool playOnAwake = false;
    bool unscaled = false;

    // Plays from the current time (from 0 after a stop or at the end).
    void Play();
    // Stops and rewinds to 0; completion callbacks run only when the end is reached.
    void Stop();
    void Pause();
    void Resume();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    // Jumps to `t` seconds without running the callbacks on the way.
    void SetTime(double t);

    // A callback track: `fn` runs once each time playback passes `at` seconds.
    void AddEvent(double at, std::function<void()> fn);
    // An activation track: `target` is shown from `start` to `end` seconds and hidden
    // outside, while the timeline plays.
    void AddActivation(GameObject& target, double start, double end);
    // Runs every time the end is reached (each pass for a looping timeline).
    void AddCompletionListener(std::function<void()> fn);

    void OnEnable() override;
    void OnDestroy() override;
    void AnimateStep(float gameDt, float realDt) override;

private:
    struct Event {
        double at;
        std::function<void()> fn;
    };
    struct Activation {
        Ref<GameObject> target;
        double start, end;
    };
    // Runs the events in (from, to], or [from, to] when `inclusive`.
    void FireEvents(double from, double to, bool inclusive);
    void ApplyActivations();
    void Complete();

    std::vector<Event> events_;
    std::vector<Activation> activations_;
    std::vector<std::function<void()>> completion_;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool atStart_ = true;  // events at the very start still to run
};

}  // namespace eng
