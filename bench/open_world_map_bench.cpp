// The open world's map: how long the scene takes to build (terrain, colliders, batched
// pieces, props), what a frame of it costs the renderer at 1280x720 from the road out of town
// and from the air over the lake, and what it gives the renderer and physics (drawn objects,
// triangles at full detail, colliders), each set against the driving kits' test ground in the
// same run (frames on the same context kind: Xvfb's GLX when DISPLAY is set, else SDL's
// offscreen EGL driver).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_report.h"
#include "content/kits/kit_test_ground.h"
#include "content/openworld/open_world_map.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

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

// A frame of a ground seen from `eye` looking at `at`, drawn on a hidden window.
void Frame(benchmark::State& state, Ground g, eng::Vector3 eye, eng::Vector3 at) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = false;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-bench-map";
    eng::Engine e(o);
    e.AddSystem<eng::InputSystem>();
    e.AddSystem<eng::PhysicsSystem>();
    eng::RenderOptions ro;
    ro.headless = false;
    ro.hidden = true;
    ro.width = 1280;
    ro.height = 720;
    auto& rs = e.AddSystem<eng::RenderSystem>(ro);
    e.scenes().SetBuildEntry(0, "Frame", [=](eng::SceneBuild& b) {
        g == kOpenWorld ? (void)openworld::BuildOpenWorldMap(b.world())
                        : (void)kits::BuildKitGround(b.world());
        auto* cam = b.world().Create("MainCamera");
        cam->transform().SetPosition(eye);
        cam->transform().LookAt(at);
        cam->AddComponent<eng::Camera>();
    });
    e.scenes().LoadImmediately(0);
    if (!rs.hasContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60);  // uploads and warm-up
    rs.WaitForGpu();
    for (auto _ : state) {
        e.Step(1.0 / 60);
        rs.WaitForGpu();
    }
    if (rs.lastFrame().lastCamera())
        state.counters["renderers"] = rs.lastFrame().lastCamera()->renderersDrawn;
    e.Shutdown();
}
void MapFromTheRoad(benchmark::State& state) {
    Frame(state, kOpenWorld, {-600, 3, -700}, {-600, 1, -500});
}
void MapFromTheAir(benchmark::State& state) {
    Frame(state, kOpenWorld, {-200, 90, 50}, {150, 0, 300});
}
void KitGroundFrame(benchmark::State& state) {
    Frame(state, kKitGround, {0, 3, -20}, {0, 1, 180});
}
// The frames' runs are named with their settings.
const std::string kFrameRun = "/real_time";
BENCHMARK(MapFromTheRoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MapFromTheAir)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KitGroundFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    using bench_report::Line;
    const int status = bench_report::Main(
        argc, argv,
        {{"open world map build", "OpenWorldMap", "KitGround", Line::TimeMicros, 1, "us",
          "the kit test ground"},
         {"open world map frame from the road out of town", "MapFromTheRoad" + kFrameRun,
          "KitGroundFrame" + kFrameRun, Line::TimeMicros, 1, "us", "the kit test ground's frame"},
         {"open world map frame from the air over the lake", "MapFromTheAir" + kFrameRun,
          "KitGroundFrame" + kFrameRun, Line::TimeMicros, 1, "us", "the kit test ground's frame"}});
    const Figures map = Count(kOpenWorld), ground = Count(kKitGround);
    const auto line = [](const char* what, size_t v, size_t base, const char* unit) {
        bench_report::Print(std::string("open world map ") + what, static_cast<double>(v), unit,
                            base ? static_cast<double>(v) / static_cast<double>(base) : 0.0,
                            "the kit test ground");
    };
    line("drawn", map.drawn, ground.drawn, "objects");
    line("at full detail", map.triangles, ground.triangles, "triangles");
    line("physics", map.colliders, ground.colliders, "colliders");
    return status;
}
