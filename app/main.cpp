// The executable: reads the command line, puts the engine together, then runs the game in a
// window, or headless on simulated time.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "content/autoplay/autoplay.h"
#include "content/autoplay/level_validator.h"
#include "content/build_list.h"
#include "content/game_script.h"
#include "content/game_setup.h"
#include "content/kits/kit_test_ground.h"
#include "content/mode_starts.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/platform/profile_lock.h"
#include "engine/render/render_system.h"
#include "engine/render/window_runner.h"
#include "engine/services/ad_network.h"
#include "engine/services/push_messaging.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressFile.h"
#include "game/core/ShippedData.h"

namespace {

struct AppOptions {
    bool headless = false;
    std::string dataDir;
    double seconds = -1;  // of simulated real time; < 0: until the game quits
    double fps = 60;      // headless frame step
    std::string logLevel = "warning";
    int memoryMb = -1;
    std::string network;  // "", "on" or "off"
    std::string remoteConfig;
    std::string screenshot;
    double screenshotAt = 0;
    std::string adViewer;  // "", "watch" or "close-early": how headless adverts end
    bool adsTestMode = false;
    std::string consentRegion = "not-required";
    bool autoplay = false;
    bool validateLevels = false;
    bool allVehicles = false;  // with validateLevels: every level with every vehicle
    int validateJobs = 0;      // with validateLevels: drives at once; 0: one per core
    int levels = 1;
    bool soak = false;  // with autoplay: levels in a loop until --seconds
    std::string script;
    std::vector<std::string> pushMessages;  // "sender:payload" or a file of messages
    bool listWidgets = false;               // at the end: what a script's click can press
    std::string mode;                       // start straight in a level of this mode
    int level = 1;
    int vehicle = 0;
    std::string kitTest;  // a driving kit's test ground: bike, hero, helicopter, aeroplane, boat
    bool showFps = false;
};

// Headless: frame i ends at exactly i / fps seconds of simulated real time; nothing waits
// on the wall clock.
int RunHeadless(eng::Engine& engine, const AppOptions& o) {
    eng::Ticks end = o.seconds < 0 ? INT64_MAX : eng::SecondsToTicks(o.seconds);
    eng::Ticks shotAt = o.screenshot.empty() ? -1 : eng::SecondsToTicks(o.screenshotAt);
    bool shotAsked = false;
    auto* render = engine.GetSystem<eng::RenderSystem>();
    for (int64_t i = 1; !engine.quitRequested(); ++i) {
        eng::Ticks target = static_cast<eng::Ticks>(
            std::llround(static_cast<double>(i) * eng::kTicksPerSecond / o.fps));
        if (target > end) break;
        if (shotAt >= 0 && !shotAsked && target >= shotAt && render) {
            render->RequestScreenshot(o.screenshot);
            shotAsked = true;
        }
        engine.StepTicks(target - engine.clock().realTicks());
    }
    if (shotAsked && render && !render->lastScreenshotWritten()) {
        eng::LogError("Screenshot " + o.screenshot + " was not written");
        return 1;
    }
    return 0;
}

// A fresh folder under the system's temporary folder for the demo's profile.
std::filesystem::path MakeDemoProfile() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "skyvaulter-demo-XXXXXX");
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "Could not create a profile folder for the demo\n");
        return {};
    }
    return pattern;
}

// Time values: CLI11's range check lets "nan" through (every comparison with it is false), and
// "inf" or 1e16 s overflow the microsecond ticks. A billion seconds (31 years) of simulated
// time is far past any run.
constexpr double kMaxRunSeconds = 1e9;

CLI::Validator FiniteRange(double lo, double hi, const std::string& range) {
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            double v = 0;
            if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v < lo || v > hi)
                return "expected a number from " + range + ", got " + text;
            return {};
        },
        "FLOAT in " + range);
}

// SIGTERM and SIGINT end the game the way quitting does: at the next frame, with the settings
// written, the soak's summary printed and failed saves tried once more; the exit status is
// then 128 + the signal. A second signal ends it at once.
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int signal) {
    g_quitSignal = signal;
}

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

class QuitOnSignal : public eng::EngineSystem {
public:
    void BeginFrame(eng::Engine& engine) override {
        if (g_quitSignal != 0) engine.Quit();
    }
};

// The last chance for a save that failed during the run; then says on stderr what never
// reached the disk. Non-zero when any save of the run failed.
int ReportSaves() {
    progress_file::RetryPendingSaves();
    for (const auto& p : progress_file::PendingSaves())
        std::fprintf(stderr, "Progress not saved: %s: %s\n", p.file.c_str(), p.reason.c_str());
    return progress_file::AnySaveFailed() ? 4 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: a signal while the game starts ends it at its first frame. (A game
    // started in the background by a script inherits SIGINT ignored, so one that came before
    // the handler was there would leave it running.) Installed again once the engine (and
    // whatever it set up) is there.
    InstallQuitSignals();
    CLI::App app{"Skyvaulter: a 3D car-stunt game"};
    AppOptions o;
    app.add_flag("--headless", o.headless,
                 "Run without a window, GL context or sound device, on simulated time");
    app.add_option("--data-dir", o.dataDir, "Folder for save files, settings and logs");
    auto* seconds = app.add_option("--seconds", o.seconds,
                                   "Stop after this many seconds of simulated real time")
                        ->check(FiniteRange(0, kMaxRunSeconds, "0 to 1e9"));
    app.add_option("--fps", o.fps, "Headless frame rate (fixed step)")
        ->check(FiniteRange(1, 10000, "1 to 10000"));
    app.add_option("--log-level", o.logLevel, "info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}, CLI::ignore_case));
    app.add_option("--memory-mb", o.memoryMb, "Device memory to report, in MB")
        ->check(CLI::Range(1, 1 << 24));
    app.add_option("--network", o.network, "Network reachability: on or off")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--remote-config", o.remoteConfig, "Remote configuration document to serve")
        ->check(CLI::ExistingFile);
    auto* shot =
        app.add_option("--screenshot", o.screenshot, "Write a PNG of the frame at --at seconds");
    app.add_option("--at", o.screenshotAt, "When to take the screenshot, in seconds")
        ->needs(shot)
        ->check(FiniteRange(0, kMaxRunSeconds, "0 to 1e9"));
    app.add_option("--ad-viewer", o.adViewer,
                   "Headless full-screen adverts are watched to the end or closed early")
        ->check(CLI::IsMember({"watch", "close-early"}));
    app.add_flag("--ads-test-mode", o.adsTestMode,
                 "The advert manager uses the network's test units (every format on every "
                 "device) instead of the live units chosen by the device's memory");
    app.add_option("--consent-region", o.consentRegion,
                   "Whether the device's region requires advert consent (the consent form)")
        ->check(CLI::IsMember({"required", "not-required"}));
    auto* validate = app.add_flag(
        "--validate-levels", o.validateLevels,
        "Check every level file and drive each level with the AI driver; non-zero if any fails");
    app.add_option("-j,--jobs", o.validateJobs,
                   "With --validate-levels: how many drives run at once, each in a process of "
                   "its own (default: one per core)")
        ->needs(validate)
        ->check(CLI::Range(1, 256));
    app.add_flag("--all-vehicles", o.allVehicles,
                 "With --validate-levels: drive every level with every vehicle")
        ->needs(validate);
    auto* autoplayFlag = app.add_flag("--autoplay", o.autoplay,
                                      "The game plays itself through the menus and levels");
    app.add_flag("--soak", o.soak,
                 "With --autoplay: play levels in a loop through menus, adverts, retries and "
                 "pauses until --seconds, "
                 "with a memory line every simulated minute and a summary at the end")
        ->needs(autoplayFlag)
        ->needs(seconds);
    app.add_option("--levels", o.levels, "With --autoplay: how many levels to finish")
        ->check(CLI::Range(1, 25));
    app.add_option("--script", o.script,
                   "Timed actions: clicks, keys, buttons, network, focus, screenshots, quit");
    app.add_flag("--list-widgets", o.listWidgets,
                 "At the end of the run (--seconds), print the widget names a script's click "
                 "can press");
    app.add_option(
        "--push-message", o.pushMessages,
        "Deliver a push message: sender:payload, or a JSON file of messages (repeatable)");
    auto* mode = app.add_option("--mode", o.mode,
                                "Start this mode in its scene (the README lists the modes)");
    auto* level = app.add_option("--level", o.level, "With --mode: the level to start (1-based)")
                      ->needs(mode);
    auto* vehicle = app.add_option("--vehicle", o.vehicle,
                                   "With --mode or --validate-levels: the vehicle index (0-based)");
    app.add_option("--kit-test", o.kitTest,
                   "Open a driving kit's test ground: bike, hero, helicopter, aeroplane or boat")
        ->check([](const std::string& v) {
            return kits::ParseKitTest(v) ? std::string()
                                         : "expected bike, hero, helicopter, aeroplane or boat";
        });
    app.add_flag("--show-fps", o.showFps,
                 "Show the frame-rate read-out at the top of the screen for this run (the "
                 "settings' \"Show FPS\" shows it in every run)");
    CLI11_PARSE(app, argc, argv);
    if (vehicle->count() > 0 && o.mode.empty() && !o.validateLevels) {
        std::fprintf(stderr, "--vehicle needs --mode or --validate-levels\n");
        return 2;
    }
    // One rule for every mode: its row says which levels and vehicles it has.
    const content::ModeStart* startMode = nullptr;
    std::optional<int> startLevel, startVehicle;
    if (level->count() > 0) startLevel = o.level;
    if (vehicle->count() > 0) startVehicle = o.vehicle;
    if (!o.mode.empty()) {
        std::string error = content::CheckModeStart(o.mode, startLevel, startVehicle);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        startMode = content::FindModeStart(o.mode);
    }

    eng::SetLogLevel(eng::ParseLogLevel(o.logLevel, nullptr));
    if (o.validateLevels) {
        std::vector<int> vehicles{o.vehicle};
        if (o.allVehicles) {
            vehicles.clear();
            for (int i = 0; i < static_cast<int>(vehicles::StuntVehicleDescs().size()); ++i)
                vehicles.push_back(i);
        }
        const int jobs = o.validateJobs > 0
                             ? o.validateJobs
                             : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        return levels::ValidateLevels(vehicles, jobs);
    }
    if (!o.headless && !eng::DisplayAvailable()) {
        std::fprintf(stderr, "No display found: running the self-playing headless demo instead.\n");
        o.headless = true;
        if (o.script.empty() && o.mode.empty()) o.autoplay = true;
    }

    // The self-playing demo plays in a fresh profile of its own, so it never accepts consent,
    // claims a daily reward or finishes a level in the player's real profile.
    // Removed however the run ends (a refused option included), after the engine is gone.
    struct DemoProfile {
        std::filesystem::path dir;
        ~DemoProfile() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } demo;
    if (o.autoplay && o.dataDir.empty()) {
        demo.dir = MakeDemoProfile();
        if (demo.dir.empty()) return 1;
        o.dataDir = demo.dir.string();
    }

    eng::EngineOptions eo;
    eo.headless = o.headless;
    eo.platform.dataDir = o.dataDir;
    // A second game on the same profile plays on, but writes neither saves nor settings.
    eng::ProfileLock profileLock(o.dataDir.empty() ? eng::Platform::DefaultDataDir()
                                                   : std::filesystem::path(o.dataDir));
    if (profileLock.takenByOther()) {
        std::fprintf(stderr,
                     "Another Skyvaulter is running on this profile: this one plays without "
                     "saving\n");
        eo.persistSettings = false;
        progress_file::SetWritesOff(
            "Another game is running on this profile: nothing is saved in this one.");
    }
    eo.platform.memoryMbOverride = o.memoryMb;
    if (!o.network.empty()) eo.platform.networkOverride = o.network == "on";
    eng::Engine engine(eo);
    InstallQuitSignals();
    engine.AddSystem<QuitOnSignal>();
    content::GameSetup setup;
    setup.headless = o.headless;
    setup.remoteConfig = o.remoteConfig;
    setup.adsTestMode = o.adsTestMode;
    setup.consentRequired = o.consentRegion == "required";
    setup.showFps = o.showFps;
    if (o.adViewer == "close-early") setup.adViewer = eng::ViewerAction::CloseEarly;
    // The self-playing game closes adverts with their close button, as a player does.
    setup.playerClosesAdverts = o.autoplay;
    content::InstallSystems(engine, setup);
    content::RegisterBuildList(engine.scenes());
    if (!o.script.empty()) {
        std::vector<content::ScriptAction> actions;
        std::string error;
        if (!content::GameScript::Load(o.script, engine.GetSystem<eng::InputSystem>()->script(),
                                       actions, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        engine.AddSystem<content::GameScript>(std::move(actions));
    }
    content::AutoPlay* autoplay = nullptr;
    if (o.autoplay) {
        content::AutoPlayOptions ao;
        ao.levels = o.levels;
        ao.soak = o.soak;
        if (startMode) {
            // Played from the boot as a player would: the menus, the mode's entry, its level.
            if (startMode->menuEntry.empty()) {
                std::fprintf(stderr, "--autoplay --mode %s: the mode panel has no entry for it\n",
                             startMode->name.c_str());
                return 2;
            }
            ao.mode = startMode->name;
            ao.modeEntry = startMode->menuEntry;
            ao.modeScene = startMode->scene;
            ao.firstLevel = startLevel.value_or(startMode->hasLevels() ? startMode->firstLevel : 1);
        }
        autoplay = &engine.AddSystem<content::AutoPlay>(ao);
    }
    for (const auto& m : o.pushMessages) {
        auto& push = eng::PushMessaging::Of(engine);
        // Not the throwing form: a long "sender:payload" is no file name the system takes.
        std::error_code notAFile;
        bool ok = std::filesystem::is_regular_file(m, notAFile) ? push.InjectFromFile(m)
                                                                : push.InjectFromArgument(m);
        if (!ok) {
            std::fprintf(stderr,
                         "--push-message: '%s' is neither sender:payload nor a message file\n",
                         m.c_str());
            return 2;
        }
    }
    if (!o.kitTest.empty()) {
        kits::StartKitTest(engine, *kits::ParseKitTest(o.kitTest));
    } else if (startMode && !o.autoplay) {
        // A level designer's quick start: the mode's scene with the menus' choices made.
        content::StartMode(engine, *startMode, startLevel, startVehicle);
    } else {
        engine.scenes().LoadImmediately(0);
    }

    int status;
    if (o.headless) {
        status = RunHeadless(engine, o);
    } else {
        eng::WindowRunOptions wo;
        wo.screenshot = o.screenshot;
        wo.screenshotAt = o.screenshotAt;
        wo.seconds = o.seconds;
        status = eng::RunWindowed(engine, wo);
    }
    if (autoplay && o.soak) autoplay->PrintSummary(engine);
    if (o.listWidgets) content::PrintClickableWidgets(engine);
    engine.Shutdown();
    if (g_quitSignal != 0) status = 128 + g_quitSignal;
    if (int saveStatus = ReportSaves(); saveStatus != 0 && o.headless && status == 0)
        status = saveStatus;
    if (autoplay && o.soak) return status != 0 ? status : autoplay->failed() ? 3 : 0;
    if (autoplay && status == 0) {
        if (autoplay->failed()) return 3;
        if (!autoplay->done()) {
            std::printf("autoplay: FAILED: stopped after %d of %d levels\n", autoplay->levelsWon(),
                        o.levels);
            return 3;
        }
    }
    return status;
}
