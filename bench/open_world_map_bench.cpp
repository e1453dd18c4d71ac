// The open world's map: how long the scene takes to build (terrain, colliders, batched
// pieces, props) and what it gives the renderer and physics (drawn objects, triangles at full
// detail, colliders), each set against the driving kits' test ground built in the same run.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_report.h"
#include "content/kits/kit_test_ground.h"
#include "content/openworld/open_world_map.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"

namespace {

enum Ground { kOpenWorld = 0, kKitGround = 1 };

std::unique_ptr<eng::Engine> MakeEngine() {
    eng::EngineOptions o;
    o.persistSettings = false;
    o.headless = true;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-bench-map";
    auto engine = std::make_unique<eng::Engine>(o);
    engine->AddSystem<eng::PhysicsSystem>();
    engine->scenes().SetBuildEntry(kOpenWorld, "OpenWorld", [](eng::SceneBuild& b) {
        openworld::BuildOpenWorldMap(b.world());
    });
    engine->scenes().SetBuildEntry(kKitGround, "KitGround",
                                   [](eng::SceneBuild& b) { kits::BuildKitGround(b.world()); });
    return engine;
}

void Build(benchmark::State& state, Ground g) {
    auto engine = MakeEngine();
    for (auto _ : state) {
        engine->scenes().LoadImmediately(g);
        benchmark::DoNotOptimize(engine->world().Find("Sun"));
    }
}
void OpenWorldMap(benchmark::State& state) {
    Build(state, kOpenWorld);
}
void KitGround(benchmark::State& state) {
    Build(state, kKitGround);
}
BENCHMARK(OpenWorldMap)->Unit(benchmark::kMillisecond);
BENCHMARK(KitGround)->Unit(benchmark::kMillisecond);

struct Figures {
    size_t drawn = 0, triangles = 0, colliders = 0;
};

Figures Count(Ground g) {
    auto engine = MakeEngine();
    engine->scenes().LoadImmediately(g);
    Figures f;
    for (auto* r : engine->world().FindObjectsOfType<eng::MeshRenderer>()) {
        ++f.drawn;
        if (r->mesh) f.triangles += r->mesh->triangleCount();
    }
    f.colliders = engine->world().FindObjectsOfType<eng::Collider>().size();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = bench_report::Main(argc, argv,
                                          {{"open world map build", "OpenWorldMap", "KitGround",
                                            bench_report::Line::TimeMicros, 1, "us"}});
    const Figures map = Count(kOpenWorld), ground = Count(kKitGround);
    const auto line = [](const char* what, size_t v, size_t base) {
        std::printf("open world map %s: %zu (ratio %.2f against the kit test ground)\n", what, v,
                    base ? static_cast<double>(v) / static_cast<double>(base) : 0.0);
    };
    line("drawn objects", map.drawn, ground.drawn);
    line("triangles at full detail", map.triangles, ground.triangles);
    line("colliders", map.colliders, ground.colliders);
    return status;
}
