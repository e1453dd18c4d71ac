#pragma once

// Seeded random numbers for gameplay (pickup placement, sky colours, AI wobble). The mapping
// from engine output to numbers is our own, not the standard distributions, because those
// differ between standard libraries and a seed must give the same run on every build.

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 12345);

    // Restarts the sequence as if freshly constructed with `seed`.
    void InitState(uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); returns minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends reachable; the arguments may come in either order.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable.
    float Value();

    // The mapping Value() applies to one engine output: its top 24 bits over 2^24 - 1.
    static float UnitFromBits(uint64_t bits);

private:
    std::mt19937_64 engine_;
};

}  // namespace eng
