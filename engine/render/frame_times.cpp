/*
 * Sorts its own copy of the frame times once, then reads the median, percentiles and worst by
 * position; an empty list gives zeros.
 */
#include "engine/render/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

FrameTimeSummary SummarizeFrameTimes(std::vector<double> ms) {
    FrameTimeSummary s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    // An even count averages the two middle times.
    s.median = n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    // Nearest rank: the smallest time at least p of the frames stay within.
    auto rank = [&](double p) {
        // With 30 frames p95 gives ceil(28.5) = 29, so ms[28]; the clamp keeps the rank within
        // 1..n.
        size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        return ms[std::clamp<size_t>(k, 1, n) - 1];
    };
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    s.worst = ms.back();
    return s;
}

std::string FormatFrameTimes(const FrameTimeSummary& s) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Frame times over %zu frames: median %.1f ms, 95th percentile %.1f ms, 99th "
                  "percentile %.1f ms, worst %.1f ms",
                  s.frames, s.median, s.p95, s.p99, s.worst);
    return line;
}

}  // namespace eng
