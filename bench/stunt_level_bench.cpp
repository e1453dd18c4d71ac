// A whole career level played headless with real physics: the gameplay scene, the level's
// geometry scene, the countdown, then the car on full throttle to the finish. Reports
// simulated seconds per wall second and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/game_setup.h"
#include "content/gameplay/gameplay_scenes.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/stunt/KZT_GameController.h"

namespace {

// Simulated seconds until the level-complete panel shows (at most 90).
double PlayLevelOne(const std::filesystem::path& dir) {
    GameManager::instance.reset();
    SaveData::Instance = std::make_unique<SaveData>();
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = false;
    o.platform.dataDir = dir;
    o.platform.networkOverride = false;
    o.platform.openUrlEnabled = false;
    eng::Engine engine(o);
    content::InstallSystems(engine, content::GameSetup{});
    engine.scenes().SetBuildEntry(4, "GamePlay", gameplay::BuildGamePlayScene);
    engine.scenes().SetBuildEntry(
        8, "Level1", gameplay::LevelGeometrySceneBuilder(gameplay::LevelFamily::Career, 1));
    auto& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    engine.scenes().LoadImmediately(4);
    engine.GetSystem<eng::InputSystem>()->SetVirtualButton("Throttle", true);
    double t = 0;
    auto* c = engine.world().FindObjectOfType<KZT_GameController>();
    while (t < 90) {
        engine.RunFor(0.5);
        t += 0.5;
        if (c && c->Game_Elements.careerLevelComplete &&
            c->Game_Elements.careerLevelComplete->activeSelf())
            break;
    }
    KZT_GameController::instance = nullptr;
    return t;
}

void BM_CareerLevelOne(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() /
               ("skv-stunt-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        simulated += PlayLevelOne(dir);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["level_sim_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CareerLevelOne)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
