#include "engine/platform/text_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace eng {

double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double fraction = value - floor;  // exact for every finite double
    double result = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
    // Keep the sign of the input on a zero result (-0.4 -> -0), as hardware rounding does.
    return result == 0.0 ? std::copysign(0.0, value) : result;
}

int RoundToIntHalfEven(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfToEven(value);
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(rounded);
}

std::string FormatTwoDigits(int value) {
    // Through int64 so INT_MIN has a magnitude too.
    const int64_t wide = value;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return wide < 0 ? "-" + digits : digits;
}

std::string FormatMinSec(int totalSeconds) {
    const int clamped = std::max(totalSeconds, 0);
    return FormatTwoDigits(clamped / 60) + ":" + FormatTwoDigits(clamped % 60);
}

std::string FormatHMSUnpadded(int hours, int minutes, int seconds) {
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 17);
    // Large enough for the biggest double (309 digits) plus sign, point and 17 decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "";
    std::string text(buffer, result.ptr);
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace eng
