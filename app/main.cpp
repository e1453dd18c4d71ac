// The executable: reads the command line, then runs the game in a window or headless.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace {

struct AppOptions {
    bool headless = false;
    std::string dataDir;
    double seconds = -1;  // of simulated real time; < 0: until the game quits
    double fps = 60;      // headless frame step
    std::string logLevel = "info";
    int memoryMb = -1;
    std::string network;  // "", "on" or "off"
};

// Headless: frame i ends at exactly i / fps seconds of simulated real time; nothing waits
// on the wall clock.
int RunHeadless(eng::Engine& engine, const AppOptions& o) {
    eng::Ticks end = o.seconds < 0 ? INT64_MAX : eng::SecondsToTicks(o.seconds);
    for (int64_t i = 1; !engine.quitRequested(); ++i) {
        eng::Ticks target = static_cast<eng::Ticks>(std::llround(static_cast<double>(i) * eng::kTicksPerSecond / o.fps));
        if (target > end) break;
        engine.StepTicks(target - engine.clock().realTicks());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyvaulter: a 3D car-stunt game"};
    AppOptions o;
    app.add_flag("--headless", o.headless, "Run without a window, GL context or sound device, on simulated time");
    app.add_option("--data-dir", o.dataDir, "Folder for save files, settings and logs");
    app.add_option("--seconds", o.seconds, "Stop after this many seconds of simulated real time");
    app.add_option("--fps", o.fps, "Headless frame rate (fixed step)")->check(CLI::Range(1.0, 10000.0));
    app.add_option("--log-level", o.logLevel, "info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}, CLI::ignore_case));
    app.add_option("--memory-mb", o.memoryMb, "Device memory to report, in MB")->check(CLI::Range(1, 1 << 24));
    app.add_option("--network", o.network, "Network reachability: on or off")->check(CLI::IsMember({"on", "off"}));
    CLI11_PARSE(app, argc, argv);

    eng::SetLogLevel(eng::ParseLogLevel(o.logLevel, nullptr));
    eng::EngineOptions eo;
    eo.headless = true;
    eo.platform.dataDir = o.dataDir;
    eo.platform.memoryMbOverride = o.memoryMb;
    if (!o.network.empty()) eo.platform.networkOverride = o.network == "on";
    eng::Engine engine(eo);
    engine.scenes().SetBuildEntry(0, "Boot", [](eng::SceneBuild&) {});
    engine.scenes().LoadImmediately(0);
    int status = RunHeadless(engine, o);
    engine.Shutdown();
    return status;
}
