#pragma once
// What a windowed run's frames took: the median, the 95th and 99th percentiles (nearest rank)
// and the worst, printed when the run ends.

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct FrameTimeSummary {
    size_t frames = 0;
    double median = 0, p95 = 0, p99 = 0, worst = 0;  // milliseconds
};

FrameTimeSummary SummarizeFrameTimes(std::vector<double> milliseconds);

// "Frame times over 600 frames: median 16.7 ms, 95th percentile 18.1 ms, 99th percentile
// 21.0 ms, worst 33.4 ms"
std::string FormatFrameTimes(const FrameTimeSummary& s);

}  // namespace eng
