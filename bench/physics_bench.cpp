// One car driven by the AI driver round a 5,000-triangle hilly level with 50 trigger volumes
// on its path, 60 simulated seconds headless: (a) the whole engine frame loop at 60 frames a
// second (physics at 50 steps a second, contacts reported to the triggers' components)
// against (b) Bullet stepping the same world alone: the wall time its 3,000 steps took inside
// that same run, so both see the very same drive.
//
// There is no second world stepped by Bullet alone: the car's engine force, brakes, steering,
// anti-roll bars, downforce and speed caps come from its kit's fixed step, so a copy that only
// Bullet steps drives somewhere else (on fixed inputs, 41 against 200 m/s after 60 s, the
// kit's car having run off the level and fallen), and the figure would compare two different
// drives. A copy that ran the kit's step too would be the engine's loop again.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "content/autoplay/level_drive.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using eng::Vector3;

constexpr int kCells = 50;             // 50 × 50 quads: 5,000 triangles
constexpr float kCellSize = 10;        // metres
constexpr float kCircuitRadius = 150;  // metres
constexpr int kTriggers = 50;
constexpr double kSimSeconds = 60;

float Height(float x, float z) {
    return 2.0f * std::sin(x / 40.0f) * std::cos(z / 55.0f);
}

// Counts the car's passes through a trigger volume (the contacts have a receiver).
class PassCounter : public eng::Component {
public:
    int passes = 0;
    void OnTriggerEnter(eng::Collider&) override { ++passes; }
};

struct Level {
    std::unique_ptr<eng::Engine> engine;
    eng::PhysicsSystem* physics = nullptr;
    eng::VehicleController* car = nullptr;
    std::vector<PassCounter*> counters;
};

std::unique_ptr<Level> MakeLevel() {
    auto level = std::make_unique<Level>();
    eng::EngineOptions o;
    o.persistSettings = false;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-bench-physics";
    level->engine = std::make_unique<eng::Engine>(o);
    level->physics = &level->engine->AddSystem<eng::PhysicsSystem>();
    Level* l = level.get();
    level->engine->scenes().SetBuildEntry(0, "Bench", [l](eng::SceneBuild& b) {
        eng::World& w = b.world();
        std::vector<Vector3> verts;
        std::vector<int> tris;
        const float half = kCells * kCellSize * 0.5f;
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                float x = -half + static_cast<float>(i) * kCellSize,
                      z = -half + static_cast<float>(j) * kCellSize;
                verts.push_back({x, Height(x, z), z});
            }
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                int a = i * (kCells + 1) + j, c = a + kCells + 1;
                tris.insert(tris.end(), {a, a + 1, c, c, a + 1, c + 1});
            }
        w.Create("Terrain")->AddComponent<eng::MeshCollider>()->SetTriangleMesh(std::move(verts),
                                                                                std::move(tris));

        std::vector<Vector3> waypoints;
        for (int k = 0; k < 36; ++k) {
            float a = 2 * eng::kPi * static_cast<float>(k) / 36;
            float x = kCircuitRadius * std::sin(a), z = kCircuitRadius * std::cos(a);
            waypoints.push_back({x, Height(x, z) + 0.5f, z});
        }
        for (int k = 0; k < kTriggers; ++k) {
            float a = 2 * eng::kPi * (static_cast<float>(k) + 0.5f) / kTriggers;
            float x = kCircuitRadius * std::sin(a), z = kCircuitRadius * std::cos(a);
            auto* t = w.Create("Gate");
            t->transform().SetPositionAndRotation(
                {x, Height(x, z) + 1.5f, z}, eng::Quaternion::Euler(0, a * eng::kRad2Deg + 90, 0));
            auto* c = t->AddComponent<eng::BoxCollider>();
            c->size = {14, 4, 1};
            c->isTrigger = true;
            l->counters.push_back(t->AddComponent<PassCounter>());
        }
        Vector3 start = waypoints[0];
        // The level checks' reference car, the car the physics tests drive too.
        l->car = levels::MakeReferenceCar(w, start + Vector3(0, 0.3f, 0),
                                          eng::Quaternion::Euler(0, 90, 0));
        auto* ai = l->car->gameObject().AddComponent<eng::AIDriver>();
        ai->waypoints = waypoints;
        ai->loop = true;
        ai->targetSpeed = 90;
        ai->waypointRadius = 10;
    });
    level->engine->scenes().LoadImmediately(0);
    return level;
}

int g_passes = 0;            // trigger passes in the last engine-loop run (the run is real)
double g_loopSeconds = 0;    // wall time of every engine-loop run
double g_bulletSeconds = 0;  // of which inside Bullet's step
int g_runs = 0;

void EngineLoop(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = MakeLevel();
        // The first physics step builds the level's collision shapes (the mesh's tree):
        // loading, not driving, so it stays out of the measure.
        level->engine->RunFor(0.1);
        double bulletBefore = eng::PhysicsAccess::BulletStepWallSeconds(*level->physics);
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        level->engine->RunFor(kSimSeconds);
        double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        g_loopSeconds += took;
        g_bulletSeconds +=
            eng::PhysicsAccess::BulletStepWallSeconds(*level->physics) - bulletBefore;
        ++g_runs;
        g_passes = 0;
        for (auto* c : level->counters) g_passes += c->passes;
        level.reset();
        state.ResumeTiming();
    }
    state.counters["gate_passes"] = g_passes;
}
BENCHMARK(EngineLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench_report::Run(argc, argv);
    if (g_runs > 0 && g_bulletSeconds > 0) {
        const double loopRate = kSimSeconds * g_runs / g_loopSeconds;
        const double bulletRate = kSimSeconds * g_runs / g_bulletSeconds;
        const std::string bullet = "Bullet stepping the same world alone";
        const std::string unit = "simulated s per wall s";
        bench_report::Print("engine frame loop (one AI car, 5,000-triangle level, 50 triggers)",
                            loopRate, unit, loopRate / bulletRate, bullet);
        bench_report::Print(bullet, bulletRate, unit, 1.0, bullet);
        bench_report::Note("gate passes in the last engine run: " + std::to_string(g_passes));
    }
    benchmark::Shutdown();
    return 0;
}
