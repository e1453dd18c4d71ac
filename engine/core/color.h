/*
 * Stores a colour as four floats, with conversion from bytes, a few constants and blending.
 * Construction does not clamp, so components outside 0..1 are kept as given.
 */
#pragma once
// An RGBA colour with components in 0..1 (what materials, lights, fog and widgets use).

#include <algorithm>
#include <cstdint>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0..255 components, as colours are usually picked.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Dividing by 255 maps the ends exactly: 0 to 0 and 255 to 1, with 51 giving about 0.2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(const Color& x, const Color& y, float t) {
        // A weight outside 0..1 would overshoot the two colours; 1.5 is treated as 1 and gives y.
        // Alpha is blended like the rest.
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

}  // namespace eng
