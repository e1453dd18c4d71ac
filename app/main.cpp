// The executable: command line, then the headless or windowed frame loop.
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/engine.h"
#include "engine/platform/log.h"

int main(int argc, char** argv) {
    CLI::App app{"Skyvaulter: a 3D car-stunt game"};
    bool headless = false;
    std::string dataDir;
    double seconds = -1;
    double fps = 60;
    std::string logLevel = "info";
    app.add_flag("--headless", headless, "Run without a window, GL or sound device, on simulated time");
    app.add_option("--data-dir", dataDir, "Folder for save files, settings and logs");
    app.add_option("--seconds", seconds, "Stop after this many seconds of simulated real time");
    app.add_option("--fps", fps, "Headless frame rate (fixed step)")->check(CLI::Range(1.0, 10000.0));
    app.add_option("--log-level", logLevel, "info, warning or error");
    CLI11_PARSE(app, argc, argv);

    bool ok = false;
    eng::SetLogLevel(eng::ParseLogLevel(logLevel, &ok));
    eng::EngineOptions opts;
    opts.headless = true;
    opts.platform.dataDir = dataDir;
    eng::Engine engine(opts);
    engine.scenes().SetBuildEntry(0, "Boot", [](eng::SceneBuild&) {});
    engine.scenes().LoadImmediately(0);
    while (!engine.quitRequested() && (seconds < 0 || engine.clock().realtimeSinceStartup() < seconds))
        engine.Step(1.0 / fps);
    engine.Shutdown();
    return 0;
}
