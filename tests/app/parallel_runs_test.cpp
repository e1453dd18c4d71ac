// Runs in processes of their own print in the order they were added, whatever order they end
// in, and a run whose process dies is a failure of its own, not a lost line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/autoplay/parallel_runs.h"

namespace {

// What `runs` prints, run with `processes` at a time.
std::string Output(levels::ParallelRuns& runs, int processes, levels::RunCount* count) {
    testing::internal::CaptureStdout();
    *count = runs.RunAll(processes);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

void AddRuns(levels::ParallelRuns& runs) {
    for (int i = 0; i < 6; ++i)
        runs.Add([i] {
            ::usleep(static_cast<useconds_t>((6 - i) * 20000));  // later runs end first
            std::printf("run %d\n", i);
            return levels::RunCount{1, i % 3 == 0 ? 1 : 0};
        });
}

TEST(ParallelRuns, PrintTheSameLinesInTheSameOrderAsOneAfterAnother) {
    levels::ParallelRuns serial, parallel;
    AddRuns(serial);
    AddRuns(parallel);
    levels::RunCount a, b;
    const std::string one = Output(serial, 1, &a);
    const std::string four = Output(parallel, 4, &b);
    EXPECT_EQ(one, "run 0\nrun 1\nrun 2\nrun 3\nrun 4\nrun 5\n");
    EXPECT_EQ(four, one);
    EXPECT_EQ(a.total, 6);
    EXPECT_EQ(a.failed, 2);
    EXPECT_EQ(b.total, a.total);
    EXPECT_EQ(b.failed, a.failed);
}

TEST(ParallelRuns, ARunWhoseProcessDiesIsAFailureOfItsOwn) {
    levels::ParallelRuns runs;
    runs.Add([] {
        std::printf("before\n");
        return levels::RunCount{1, 0};
    });
    runs.Add([]() -> levels::RunCount {
        std::printf("half a line");
        std::fflush(stdout);
        std::abort();
    });
    runs.Add([] {
        std::printf("after\n");
        return levels::RunCount{1, 0};
    });
    levels::RunCount count;
    const std::string out = Output(runs, 2, &count);
    EXPECT_EQ(out.rfind("before\nhalf a line", 0), 0u) << out;
    EXPECT_NE(out.find("a validation run stopped"), std::string::npos) << out;
    EXPECT_NE(out.find("after\n"), std::string::npos) << out;
    EXPECT_EQ(count.total, 3);
    EXPECT_EQ(count.failed, 1);
}

}  // namespace
