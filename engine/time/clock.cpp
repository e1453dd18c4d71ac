/*
 * Turns real frame time into scaled game time, which NextFixedStep then uses up in whole steps.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace eng {

void Clock::BeginFrame(Ticks realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++frameCount_;
    realDelta_ = realDelta;
    realTime_ += realDelta;
    // At scale 0.5, a delta of 16667 gives 8333.5: 8333 ticks now and 0.5 carried, so the next
    // such frame gets 8334.
    double scaled =
        static_cast<double>(std::min(realDelta, kMaxGameDelta)) * timeScale_ + gameRemainder_;
    Ticks whole = static_cast<Ticks>(std::floor(scaled));
    whole = std::min(whole, kMaxGameDelta);
    // Time cut off by the cap is dropped, save for one tick at most.
    gameRemainder_ = std::min(scaled - static_cast<double>(whole), 1.0);
    gameDelta_ = whole;
    gameTime_ += whole;
}

void Clock::BeginSuspendedFrame(Ticks realDelta) {
    if (realDelta < 0) realDelta = 0;
    realDelta_ = realDelta;
    realTime_ += realDelta;
    gameDelta_ = 0;
}

bool Clock::NextFixedStep() {
    // With 50000 ticks due, two steps run and 10000 wait for later frames.
    if (fixedTime_ + kFixedStep > gameTime_) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += kFixedStep;
    inFixedStep_ = true;
    return true;
}

LocalDateTime Clock::Now() const {
    return dateSource_ ? dateSource_() : SystemNow();
}

LocalDateTime Clock::SystemNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

}  // namespace eng
