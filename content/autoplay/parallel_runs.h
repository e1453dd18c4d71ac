#pragma once
// Independent runs of the game (level drives) in processes of their own, several at a time,
// with their output printed in the order the runs were added: the same lines, in the same
// order, as running them one after another. Each run has the whole process to itself, so the
// game's run-wide state never crosses between runs.

#include <functional>
#include <string>
#include <vector>

namespace levels {

struct RunCount {
    int total = 0;   // lines reported
    int failed = 0;  // of them, failures
};

class ParallelRuns {
public:
    // A run prints its lines to standard output and says how many it reported and failed.
    using Run = std::function<RunCount()>;

    void Add(Run run) { runs_.push_back(std::move(run)); }
    // Runs everything added, at most `processes` at a time (1: in this process, one after
    // another), and returns the counts summed over all runs. A run whose process dies counts
    // as one failure, reported with a line of its own.
    RunCount RunAll(int processes);

private:
    std::vector<Run> runs_;
};

}  // namespace levels
