// The frame-time summary a windowed run prints when it ends.

#include <gtest/gtest.h>

#include "engine/render/frame_times.h"

namespace {

TEST(FrameTimes, MedianPercentilesAndWorstByNearestRank) {
    std::vector<double> hundred;  // 1..100 ms, shuffled
    for (int i = 0; i < 100; ++i) hundred.push_back((i * 37) % 100 + 1);
    std::vector<double> spikes(200, 16.0);
    // Three slow frames in two hundred: the 99th percentile is the 198th, the slowest but two.
    spikes[7] = 50;
    spikes[120] = 90;
    spikes[150] = 33;
    const struct {
        std::vector<double> ms;
        double median, p95, p99, worst;
    } cases[] = {
        {{}, 0, 0, 0, 0},
        {{20}, 20, 20, 20, 20},
        {{10, 30}, 20, 30, 30, 30},
        {{16, 17, 15}, 16, 17, 17, 17},
        {hundred, 50.5, 95, 99, 100},
        {spikes, 16, 16, 33, 90},
    };
    for (const auto& c : cases) {
        eng::FrameTimeSummary s = eng::SummarizeFrameTimes(c.ms);
        EXPECT_EQ(s.frames, c.ms.size());
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.ms.size() << " frames";
        EXPECT_DOUBLE_EQ(s.p95, c.p95) << c.ms.size() << " frames";
        EXPECT_DOUBLE_EQ(s.p99, c.p99) << c.ms.size() << " frames";
        EXPECT_DOUBLE_EQ(s.worst, c.worst) << c.ms.size() << " frames";
    }
    EXPECT_EQ(eng::FormatFrameTimes(eng::SummarizeFrameTimes(spikes)),
              "Frame times over 200 frames: median 16.0 ms, 95th percentile 16.0 ms, 99th "
              "percentile 33.0 ms, worst 90.0 ms");
}

}  // namespace
