#pragma once
// Shared ending of the benchmark programs. Google Benchmark's table goes to standard error
// (coloured only when that is a terminal, unless --benchmark_color says otherwise); standard
// output gets one summary line per measure and nothing else:
//   <measure>: <value> <unit> (ratio <r> against <baseline>)
// with the value and its baseline both measured in this run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench_report {

// Per-iteration times of one benchmark case, in nanoseconds.
struct Times {
    double wall = 0;
    double cpu = 0;
};

// The cases' times by their full names (as the table prints them).
using Results = std::map<std::string, Times>;

// The middle value (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const double upper = v[mid];
    if (v.size() % 2) return upper;
    return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
}

// Collects every repetition of every case; a case run several times (--benchmark_repetitions,
// interleaved with the others or not) counts with the medians of its repetitions, so one
// repetition that met a busy moment of the machine moves nothing.
class Capture : public benchmark::ConsoleReporter {
public:
    explicit Capture(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            const double scale = Multiplier(r.time_unit);
            const double wall = r.GetAdjustedRealTime() * scale,
                         cpu = r.GetAdjustedCPUTime() * scale;
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                auto& reps = repetitions_[r.benchmark_name()];
                reps.wall.push_back(wall);
                reps.cpu.push_back(cpu);
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                // Shown alone when the repetitions themselves are not reported.
                medians_[r.run_name.str()] = {wall, cpu};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    Results results() const {
        Results out = medians_;
        for (auto& [name, reps] : repetitions_) out[name] = {Median(reps.wall), Median(reps.cpu)};
        return out;
    }

private:
    struct Repetitions {
        std::vector<double> wall, cpu;
    };
    std::map<std::string, Repetitions> repetitions_;
    Results medians_;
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

// Colour for the table on standard error: --benchmark_color=true|false|auto (auto when not
// given: colour only on a terminal that shows it).
inline bool WantsColour(int argc, char** argv) {
    std::string_view choice = "auto";
    constexpr std::string_view kFlag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.substr(0, kFlag.size()) == kFlag) choice = a.substr(kFlag.size());
    }
    if (choice == "auto") {
        const char* term = std::getenv("TERM");
        return ::isatty(STDERR_FILENO) && !(term && std::strcmp(term, "dumb") == 0);
    }
    return !(choice == "false" || choice == "no" || choice == "0" || choice == "off");
}

// Runs the registered cases (after Google Benchmark's own flags are read from argv).
inline Results Run(int& argc, char** argv) {
    const bool colour = WantsColour(argc, argv);
    benchmark::Initialize(&argc, argv);
    Capture capture(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                           : benchmark::ConsoleReporter::OO_Tabular);
    capture.SetOutputStream(&std::cerr);
    capture.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&capture);
    return capture.results();
}

// Three significant figures, without an exponent; a count as a whole number.
inline std::string FormatValue(double v) {
    char buf[64];
    const double a = v < 0 ? -v : v;
    const bool whole = a < 1e15 && static_cast<double>(static_cast<long long>(v)) == v;
    const char* format = a >= 100 || whole ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3g";
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// One summary line on standard output.
inline void Print(const std::string& measure, double value, const std::string& unit, double ratio,
                  const std::string& baseline) {
    std::printf("%s: %s %s (ratio %.2f against %s)\n", measure.c_str(), FormatValue(value).c_str(),
                unit.c_str(), ratio, baseline.c_str());
    std::fflush(stdout);
}

// A remark that is not a measure (a check of the run, a count): on standard error, next to
// the table.
inline void Note(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

struct Line {
    std::string measure;
    std::string benchmark;  // the measured case
    std::string baseline;   // the case it is compared with
    // A time per iteration (ratio: measured time over the baseline's), or units of work per
    // second (ratio: measured rate over the baseline's).
    enum Kind { TimeMicros, PerSecond } kind = TimeMicros;
    double perIterationScale = 1;  // for PerSecond: units of work per iteration
    std::string unit = "us";
    // How the line names the baseline; the baseline case's name when empty.
    std::string baselineName{};
    // For PerSecond: the baseline's units of work per iteration; perIterationScale when 0.
    double baselineScale = 0;
    // Which time counts: the wall clock's, or the CPU time of the benchmark's thread.
    enum Clock { Wall, Cpu } clock = Wall;
};

// The summary lines of the cases that ran (a filtered run prints the lines it can).
inline void Report(const Results& results, const std::vector<Line>& lines) {
    for (auto& l : lines) {
        auto m = results.find(l.benchmark);
        auto b = results.find(l.baseline);
        if (m == results.end() || b == results.end()) continue;
        const double mt = l.clock == Line::Cpu ? m->second.cpu : m->second.wall;
        const double bt = l.clock == Line::Cpu ? b->second.cpu : b->second.wall;
        if (mt <= 0 || bt <= 0) continue;
        const std::string& baseline = l.baselineName.empty() ? l.baseline : l.baselineName;
        if (l.kind == Line::TimeMicros) {
            Print(l.measure, mt / 1e3, l.unit, mt / bt, baseline);
        } else {
            const double rate = l.perIterationScale * 1e9 / mt;
            const double base =
                (l.baselineScale > 0 ? l.baselineScale : l.perIterationScale) * 1e9 / bt;
            Print(l.measure, rate, l.unit, rate / base, baseline);
        }
    }
}

// `defaults` are Google Benchmark flags of the program's own (repetitions, say), read before
// those on the command line, which therefore override them.
inline int Main(int argc, char** argv, const std::vector<Line>& lines,
                const std::vector<std::string>& defaults = {}) {
    std::vector<std::string> owned(defaults);
    std::vector<char*> args{argv[0]};
    for (std::string& d : owned) args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    Results results = Run(count, args.data());
    Report(results, lines);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_report
