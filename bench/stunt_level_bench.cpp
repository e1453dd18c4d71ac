// Career level 1 played headless the way the self-playing game plays it: the "GamePlay" scene
// and the level's geometry scene from the game's build list, the start countdown, then the
// route driver on the player's car from "GO!" along the level's planned route, until the
// level-complete panel shows. Reports simulated seconds per wall second and the process's
// peak memory.
//
// Baseline in the same run: the same level geometry with a plain kit car on the same route,
// physics and tweens only, for as many simulated seconds as the level took. The ratio says
// what share of the bare drive's speed the whole game keeps.
//
// Timed from the scene load (the engine and its systems are set up before, as at the game's
// start) to the panel, or to the end of the drive. Each iteration's manual time is the wall
// time per simulated second, so the summary line reads simulated seconds per wall second;
// a counter gives the same per second of the process's CPU time, which a busy machine
// disturbs less.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_report.h"
#include "content/autoplay/level_drive.h"
#include "content/autoplay/route_driver.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/levels/level_file.h"
#include "content/levels/level_geometry.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_manager.h"
#include "game/core/GameManager.h"
#include "game/core/ShippedData.h"
#include "game/stunt/KZT_GameController.h"

namespace {

constexpr double kFrame = 1.0 / 60;   // seconds: the headless frame step
constexpr double kGiveUpAfter = 180;  // simulated seconds without the panel: a failed run
constexpr int kGamePlayIndex = 6;     // the "GamePlay" scene in the build list
constexpr int kIterations = 10;       // levels played per case

double g_levelSimSeconds = 0;  // the last full run's length, which the baseline drives too
double g_peakMB = 0;           // the process's peak resident memory after the full runs

std::filesystem::path BenchDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("skv-stunt-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

const levels::LevelFile& LevelOne() {
    static const levels::LevelFile file =
        levels::LoadLevelFile(ShippedDataDir() / "levels" / "career" / "01.json");
    return file;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall and CPU seconds since it was made.
struct Span {
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    double wall() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    double cpu() const { return ProcessCpuSeconds() - cpuStart; }
};

struct Outcome {
    double simulated = 0;      // seconds from the scene load to the level-complete panel
    double wall = 0, cpu = 0;  // seconds the run took
    std::string error;         // empty when the level was won
};

// Sums of the timed runs of one case.
struct Totals {
    double simulated = 0, wall = 0, cpu = 0;
    void Add(const Outcome& run) {
        simulated += run.simulated;
        wall += run.wall;
        cpu += run.cpu;
    }
    void Report(benchmark::State& state) const {
        state.counters["sim_s_per_wall_s"] = simulated / wall;
        state.counters["sim_s_per_cpu_s"] = simulated / cpu;
    }
};

// The whole game: scene load, countdown, AI drive, level-complete panel.
Outcome PlayLevelOne(const std::filesystem::path& dir) {
    content::StartFreshRun();
    eng::Engine engine(content::OfflineHeadlessOptions(dir));
    content::InstallSystems(engine, content::GameSetup{});
    content::RegisterBuildList(engine.scenes());
    auto& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    Outcome out;
    Span span;
    engine.scenes().LoadImmediately(kGamePlayIndex);
    auto* controller = engine.world().FindObjectOfType<KZT_GameController>();
    if (!controller) out.error = "no level controller in the GamePlay scene";
    bool driving = false;
    while (out.error.empty()) {
        engine.Step(kFrame);
        out.simulated += kFrame;
        eng::GameObject* panel = controller->Game_Elements.careerLevelComplete.get();
        if (panel && panel->activeSelf()) break;
        if (gm.GameStatus && *gm.GameStatus == "Loose") out.error = "the level was lost";
        if (out.simulated > kGiveUpAfter) out.error = "no level-complete panel";
        // The countdown said "GO!": drive the planned route, as the self-playing game does.
        eng::VehicleController* car = eng::ActiveVehicle::Get();
        if (!driving && car && car->canControl) {
            content::RouteDriver::Attach(*car, LevelOne());
            driving = true;
        }
    }
    out.wall = span.wall();
    out.cpu = span.cpu();
    KZT_GameController::instance = nullptr;
    return out;
}

void BM_CareerLevelOneAI(benchmark::State& state) {
    auto dir = BenchDir();
    if (!LevelOne().playable) {
        state.SkipWithError(("level 1 unplayable: " + LevelOne().error).c_str());
        return;
    }
    Totals totals;
    for (auto _ : state) {
        Outcome run = PlayLevelOne(dir);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wall / run.simulated);
        totals.Add(run);
        g_levelSimSeconds = run.simulated;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    totals.Report(state);
    state.counters["level_sim_s"] = totals.simulated / static_cast<double>(state.iterations());
    g_peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_rss_MB"] = g_peakMB;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CareerLevelOneAI)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kIterations);

// Physics and a kit car only, on the same geometry and route, for the level's length.
void BM_PhysicsAndCarOnly(benchmark::State& state) {
    auto dir = BenchDir();
    if (g_levelSimSeconds <= 0) {
        state.SkipWithError("the full level did not run first");
        return;
    }
    Totals totals;
    for (auto _ : state) {
        Outcome run;
        {
            eng::Engine engine(content::OfflineHeadlessOptions(dir));
            engine.AddSystem<eng::PhysicsSystem>();
            engine.AddSystem<eng::TweenSystem>();
            engine.scenes().SetBuildEntry(0, "Level", [](eng::SceneBuild& b) {
                levels::BuildLevelGeometry(b.world(), LevelOne());
                const levels::PoseDesc& spawn = LevelOne().record.playerSpawnPoint;
                auto* car = levels::MakeReferenceCar(b.world(), spawn.position,
                                                     eng::Quaternion::Euler(0, spawn.yaw, 0));
                content::RouteDriver::Attach(*car, LevelOne());
            });
            Span span;
            engine.scenes().LoadImmediately(0);
            for (; run.simulated < g_levelSimSeconds; run.simulated += kFrame) engine.Step(kFrame);
            run.wall = span.wall();
            run.cpu = span.cpu();
        }
        state.SetIterationTime(run.wall / run.simulated);
        totals.Add(run);
    }
    totals.Report(state);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PhysicsAndCarOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kIterations);

}  // namespace

int main(int argc, char** argv) {
    bench_report::Line level;
    level.measure = "career level 1, AI-driven, whole game";
    const std::string runs = "/iterations:" + std::to_string(kIterations) + "/manual_time";
    level.benchmark = "BM_CareerLevelOneAI" + runs;
    level.baseline = "BM_PhysicsAndCarOnly" + runs;
    level.kind = bench_report::Line::PerSecond;
    level.unit = "simulated s per wall s";
    int status = bench_report::Main(argc, argv, {level});
    if (g_peakMB > 0)
        std::printf("peak memory: %.1f MB (maximum resident set after the whole levels)\n",
                    g_peakMB);
    return status;
}
