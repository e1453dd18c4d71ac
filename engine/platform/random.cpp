#include "engine/platform/random.h"

#include <cmath>

namespace eng {

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::InitState(uint64_t seed) {
    engine_.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Width fits in 32 bits even for the full int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                                static_cast<int64_t>(minInclusive));
    // Reject the lowest (2^64 mod span) outputs so every remainder is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw = engine_();
    while (draw < threshold) draw = engine_();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    // std::lerp returns exactly `min` at 0 and exactly `max` at 1, so both ends stay reachable.
    return std::lerp(min, max, Value());
}

float Random::Value() {
    return UnitFromBits(engine_());
}

float Random::UnitFromBits(uint64_t bits) {
    constexpr float kMax24 = 16777215.0f;  // 2^24 - 1, exact in a float
    return static_cast<float>(bits >> 40) / kMax24;
}

}  // namespace eng
