#pragma once
// Simulated time in integer ticks (microseconds), so step counts never drift.
// Game time is scaled by the time scale (0 freezes it); real time is not.

#include <chrono>
#include <cstdint>
#include <functional>

namespace eng {

using Ticks = int64_t;  // microseconds
constexpr Ticks kTicksPerSecond = 1'000'000;
constexpr Ticks SecondsToTicks(double s) {
    return static_cast<Ticks>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
constexpr double TicksToSeconds(Ticks t) {
    return static_cast<double>(t) / kTicksPerSecond;
}

// A calendar reading of local time, as the daily rewards and notifications use it.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 6;  // 0 = Sunday
    auto operator<=>(const LocalDateTime&) const = default;
};

class Clock {
public:
    static constexpr Ticks kFixedStep = 20'000;      // 0.02 s of game time per physics step
    static constexpr Ticks kMaxGameDelta = 333'333;  // a stall never advances game time by more

    // Begins a frame that advanced real time by `realDelta`.
    void BeginFrame(Ticks realDelta);
    // A frame while the game is suspended (a full-screen advert over it): real time moves
    // on, game time and the frame count stand still.
    void BeginSuspendedFrame(Ticks realDelta);
    // True while another fixed step is due; advances the fixed clock when it returns true.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    float deltaTime() const {
        return static_cast<float>(TicksToSeconds(inFixedStep_ ? kFixedStep : gameDelta_));
    }
    float unscaledDeltaTime() const { return static_cast<float>(TicksToSeconds(realDelta_)); }
    float fixedDeltaTime() const { return static_cast<float>(TicksToSeconds(kFixedStep)); }
    // Game time in seconds since start (the fixed clock inside a fixed step).
    float time() const {
        return static_cast<float>(TicksToSeconds(inFixedStep_ ? fixedTime_ : gameTime_));
    }
    float unscaledTime() const { return static_cast<float>(TicksToSeconds(realTime_)); }
    double realtimeSinceStartup() const { return TicksToSeconds(realTime_); }
    float timeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0.0 : s; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    Ticks gameTicks() const { return gameTime_; }
    Ticks realTicks() const { return realTime_; }
    Ticks fixedTicks() const { return fixedTime_; }

    // Local date and time; tests inject a source to move the calendar.
    using DateTimeSource = std::function<LocalDateTime()>;
    void SetDateTimeSource(DateTimeSource src) { dateSource_ = std::move(src); }
    LocalDateTime Now() const;
    static LocalDateTime SystemNow();

private:
    Ticks realTime_ = 0, gameTime_ = 0, fixedTime_ = 0;
    Ticks realDelta_ = 0, gameDelta_ = 0;
    double timeScale_ = 1.0;
    double gameRemainder_ = 0;  // sub-tick game time carried between frames
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    DateTimeSource dateSource_;
};

}  // namespace eng
