#pragma once
// Runs the registered Google Benchmark cases, then prints one summary line per measure:
//   <measure>: <value> <unit> (ratio <r> against <baseline>)
// with the value and its baseline both measured in this run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_report {

class Capture : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIteration;  // by benchmark name
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                nsPerIteration[r.benchmark_name()] =
                    r.GetAdjustedRealTime() * Multiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double Multiplier(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond:
                return 1;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1;
    }
};

struct Line {
    std::string measure;
    std::string benchmark;  // the measured case
    std::string baseline;   // the case it is compared with
    enum Kind { TimeMicros, PerSecond } kind = TimeMicros;
    double perIterationScale = 1;  // for PerSecond: units of work per iteration
    std::string unit = "us";
};

inline int Main(int argc, char** argv, const std::vector<Line>& lines) {
    benchmark::Initialize(&argc, argv);
    Capture cap;
    benchmark::RunSpecifiedBenchmarks(&cap);
    for (auto& l : lines) {
        auto m = cap.nsPerIteration.find(l.benchmark);
        auto b = cap.nsPerIteration.find(l.baseline);
        if (m == cap.nsPerIteration.end() || b == cap.nsPerIteration.end()) continue;
        if (l.kind == Line::TimeMicros) {
            std::printf("%s: %.3f %s (ratio %.2f against %s)\n", l.measure.c_str(), m->second / 1e3,
                        l.unit.c_str(), m->second / b->second, l.baseline.c_str());
        } else {
            double rate = l.perIterationScale * 1e9 / m->second;
            double base = l.perIterationScale * 1e9 / b->second;
            std::printf("%s: %.1f %s (ratio %.2f against %s)\n", l.measure.c_str(), rate,
                        l.unit.c_str(), rate / base, l.baseline.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_report
