// Frame cost of the renderer at 1280x720: a stunt scene with 2,000 mesh renderers and a full
// HUD, and the HUD alone, each against the minimal renderer drawing the same triangles (the
// scene's every mesh, or the HUD's quads) in one call at the same size, all in this run and on
// the same context kind (Xvfb's GLX when DISPLAY is set, else SDL's offscreen EGL driver).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench_report.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minimal_renderer.h"

namespace {

// Builds a small world in a fresh engine, draws it over and over inside a timed loop and hands the
// results to the report in pairs. RunFrames steps a live engine, while RunMinimal captures a
// single frame and redraws it once that engine is gone. Both draw ten untimed frames first and end
// each iteration with WaitForGpu or Finish, so the two timings cover like work. main picks results
// by benchmark name, which ties its strings to the registrations just above it.
constexpr int kWidth = 1280, kHeight = 720;

// One point serves as both anchors and as the pivot, so pos runs from that point of the parent to
// the same point of the widget, and size is its plain size. Coins, at {1, 1} with {-30, -30}, sits
// 30 in from the right and 30 down from the top.
eng::GameObject* Widget(eng::World& w, const std::string& name, eng::GameObject* parent,
                        eng::Vector2 anchor, eng::Vector2 pos, eng::Vector2 size) {
    auto* go = w.Create(name, &parent->transform());
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

eng::Text* Label(eng::World& w, eng::GameObject* parent, const std::string& s, int size) {
    auto* go = w.Create("Label", &parent->transform());
    go->AddComponent<eng::RectTransform>()->Stretch();
    auto* t = go->AddComponent<eng::Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = eng::TextAnchor::MiddleCenter;
    return t;
}

// The driving HUD: speedometer, nitro and fuel bars, coins, timer, level, pause, the four
// driving buttons with labels, a minimap frame and a message line.
void BuildHud(eng::World& w) {
    auto* canvas = w.Create("Hud");
    canvas->AddComponent<eng::Canvas>();
    auto* speed = Widget(w, "Speed", canvas, {1, 0}, {-30, 20}, {360, 90});
    auto* st = speed->AddComponent<eng::Text>();
    st->text = "142 <size=48>kmph</size>";
    st->fontSize = 72;
    st->alignment = eng::TextAnchor::LowerRight;
    const char* bars[] = {"Nitro", "Fuel"};
    for (int i = 0; i < 2; ++i) {
        // The rows start at -30 and -70; with bars 28 high that leaves a gap of 12. The fill below
        // repeats this position and size, so change both together.
        auto* back = Widget(w, std::string(bars[i]) + "Back", canvas, {0, 1}, {30, -30.0f - 40 * i},
                            {300, 28});
        back->AddComponent<eng::Image>()->color = eng::Color(0, 0, 0, 0.5f);
        auto* fill = Widget(w, bars[i], canvas, {0, 1}, {30, -30.0f - 40 * i}, {300, 28});
        auto* img = fill->AddComponent<eng::Image>();
        img->color = eng::Color::FromBytes(40, 200, 255, 230);
        // Nitro gets 0.4 and Fuel 0.7, so both bars are partly filled.
        img->fillAmount = 0.4f + 0.3f * i;
    }
    auto* coins = Widget(w, "Coins", canvas, {1, 1}, {-30, -30}, {240, 50});
    coins->AddComponent<eng::Image>()->color = eng::Color(0, 0, 0, 0.4f);
    Label(w, coins, "<color=yellow>$</color> 12,450", 36);
    auto* timer = Widget(w, "Timer", canvas, {0.5f, 1}, {0, -20}, {220, 60});
    Label(w, timer, "01:27", 48);
    auto* level = Widget(w, "Level", canvas, {0.5f, 1}, {0, -80}, {300, 40});
    Label(w, level, "<b>LEVEL 12</b>", 28);
    auto* pause = Widget(w, "Pause", canvas, {0, 1}, {30, -120}, {70, 70});
    pause->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.8f);
    pause->AddComponent<eng::Button>();
    const char* pads[] = {"LEFT", "RIGHT", "BRAKE", "GAS"};
    // Paired with pads by index. The first two are offsets from the left edge and the last two
    // from the right, hence the signs. At 150 wide, LEFT covers 30 to 180 and RIGHT starts at 200,
    // a gap of 20 that the right-hand pair mirrors.
    const float xs[] = {30, 200, -200, -30};
    for (int i = 0; i < 4; ++i) {
        auto* b = Widget(w, pads[i], canvas, {i < 2 ? 0.0f : 1.0f, 0}, {xs[i], 130}, {150, 150});
        b->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.35f);
        b->AddComponent<eng::Button>();
        Label(w, b, pads[i], 30);
    }
    // Coins ends 80 below the top (30 + 50), so starting at 100 keeps the map 20 clear of it.
    auto* map = Widget(w, "Minimap", canvas, {1, 1}, {-30, -100}, {220, 220});
    auto* mi = map->AddComponent<eng::Image>();
    mi->color = eng::Color(0.1f, 0.2f, 0.1f, 0.6f);
    mi->fillMethod = eng::FillMethod::Radial360;
    mi->fillAmount = 0.8f;
    auto* msg = Widget(w, "Message", canvas, {0.5f, 0.5f}, {0, 150}, {800, 60});
    Label(w, msg, "Perfect landing! <color=#FFCC00>+500</color>", 40);
}

// The renderers count includes the ground, so 2000 gives one plane and 1999 pieces. HUD widgets
// are not part of it.
void BuildScene(eng::World& w, int renderers) {
    auto* cam = w.Create("PlayerCam");
    cam->transform().SetPosition({0, 25, -40});
    cam->transform().LookAt({0, 0, 60});
    // The farthest pieces stand about 405 units from the camera, so 600 keeps the whole grid
    // inside the far plane.
    cam->AddComponent<eng::Camera>()->farClipPlane = 600;
    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(eng::Quaternion::Euler(50, 30, 0));
    sun->AddComponent<eng::Light>();
    auto ground = w.Create("Ground")->AddComponent<eng::MeshRenderer>();
    ground->mesh = eng::Primitives::Plane(1000, 1000);
    ground->color = eng::Color::FromBytes(96, 160, 80);
    // Level pieces as levels use them: crates, ramps, posts, pipes and loop pieces.
    eng::MeshPtr meshes[] = {eng::Primitives::Box({2, 2, 2}), eng::Primitives::Wedge({4, 2, 6}),
                             eng::Primitives::Cylinder(1, 3, 8),
                             eng::Primitives::QuarterPipe(3, 4, 6),
                             eng::Primitives::LoopSegment(8, 4, 0, 90, 8, 1)};
    // Indexed with the same i % 5 as meshes, so both arrays must keep five entries; a new piece
    // type needs a colour here and a new modulus in the loop.
    const eng::Color colours[] = {
        eng::Color::FromBytes(70, 110, 200), eng::Color::FromBytes(230, 140, 40),
        eng::Color::FromBytes(40, 120, 60), eng::Color::FromBytes(240, 240, 240),
        eng::Color::FromBytes(220, 60, 60)};
    for (int i = 0; i < renderers - 1; ++i) {
        auto* go = w.Create("Piece");
        // Rows of 50, spaced 8 apart: x runs from -200 to 192. With 1999 pieces the last has i =
        // 1998, so gx = 48, gz = 39 and z = 312.
        int gx = i % 50, gz = i / 50;
        go->transform().SetPosition({(gx - 25) * 8.0f, 1, gz * 8.0f});
        // 37 shares no factor with 360, so the headings go through all 360 whole degrees before
        // one repeats, and are the same on each run.
        go->transform().SetRotation(eng::Quaternion::Euler(0, static_cast<float>(i * 37 % 360), 0));
        auto* mr = go->AddComponent<eng::MeshRenderer>();
        // The pieces share five mesh objects. As 50 is a multiple of 5, each column of the grid
        // holds a single shape and colour.
        mr->mesh = meshes[i % 5];
        mr->color = colours[i % 5];
    }
}

std::unique_ptr<eng::Engine> MakeEngine(bool scene, bool hud, int renderers) {
    // This has to come before the render system is added, since SDL reads the variable when it
    // starts video. The final 0 keeps a driver the caller has already chosen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = false;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-render-bench";
    auto e = std::make_unique<eng::Engine>(o);
    e->AddSystem<eng::InputSystem>();
    eng::RenderOptions ro;
    // Separate from the engine's own headless flag above: the render system must still draw for
    // real, into a window that stays hidden.
    ro.headless = false;
    ro.hidden = true;
    ro.width = kWidth;
    ro.height = kHeight;
    e->AddSystem<eng::RenderSystem>(ro);
    // Captures by value, so the builder does not depend on this function's parameters still being
    // alive when it runs.
    e->scenes().SetBuildEntry(0, "Bench", [=](eng::SceneBuild& b) {
        if (scene) {
            BuildScene(b.world(), renderers);
        } else {
            // BuildScene brings its own camera; without it the HUD-only world needs one here.
            auto* c = b.world().Create("Cam")->AddComponent<eng::Camera>();
            c->clearFlags = eng::CameraClearFlags::SolidColor;
        }
        if (hud) BuildHud(b.world());
    });
    e->scenes().LoadImmediately(0);
    return e;
}

// The library may call a benchmark several times with growing iteration counts, so the setup,
// warm-up and screenshot here can repeat; all of it stays outside the timed loop.
void RunFrames(benchmark::State& state, eng::Engine& e) {
    auto* rs = e.GetSystem<eng::RenderSystem>();
    if (!rs->hasContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60);  // uploads and warm-up
    // SKV_BENCH_SHOT=FILE.png writes a warmed-up frame, to compare the picture across changes.
    if (const char* shot = std::getenv("SKV_BENCH_SHOT")) {
        // The request comes before a step of its own, so the shot is taken from an untimed frame.
        rs->RequestScreenshot(shot);
        e.Step(1.0 / 60);
    }
    // Drains what the warm-up queued, so that the first timed iteration does not pay for it.
    rs->WaitForGpu();
    // CPU time of every thread, the rasteriser's included: on a busy machine this shows the
    // work a frame costs better than the wall clock does.
    timespec t0{}, t1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    for (auto _ : state) {
        // A fixed step advances the game equally in each iteration, however long the frame really
        // took.
        e.Step(1.0 / 60);
        rs->WaitForGpu();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    // The nanosecond part may be negative and the sum still holds: from 1.9 s to 3.2 s gives 2 -
    // 0.7 = 1.3 s.
    double cpu = (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9;  // seconds
    // Guards the division below. As the clock adds up all threads, the figure can exceed the wall
    // time of a frame: 1.3 s over 100 iterations is 13 ms.
    if (state.iterations() > 0)
        state.counters["all_threads_cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
    state.SetLabel(rs->backendDescription());
}

// The minimal renderer over the frame the game's renderer would draw: the frame is taken
// down from the game's scene, then that engine goes and the minimal renderer opens its own
// context of the same kind.
void RunMinimal(benchmark::State& state, bool scene, bool hud, int renderers) {
    auto e = MakeEngine(scene, hud, renderers);
    auto* rs = e->GetSystem<eng::RenderSystem>();
    if (!rs->hasContext()) {
        state.SkipWithError("no GL context");
        return;
    }
    // One step is needed before the capture, because the HUD path reads the UI of the last frame
    // drawn.
    e->Step(1.0 / 60);
    minimal::Capture capture;
    // The scene path takes the world and the other path only the UI, so passing both flags as true
    // would not add the HUD to the capture. The list holds one frame, hence index 0 in each Draw.
    std::vector<minimal::Frame> frames{scene ? capture.Take(e->world(), kWidth, kHeight)
                                             : capture.TakeUi(rs->lastFrame().ui, kWidth, kHeight)};
    e->Shutdown();
    // rs dangles from here on; only capture and frames carry over to the minimal renderer.
    e.reset();
    minimal::Renderer mini;
    std::string error;
    if (!mini.Open(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    mini.Prepare(frames, capture.meshes);
    for (int i = 0; i < 10; ++i) mini.Draw(frames, 0);
    mini.Finish();
    timespec t0{}, t1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    for (auto _ : state) {
        mini.Draw(frames, 0);
        mini.Finish();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    double cpu = (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9;  // seconds
    if (state.iterations() > 0)
        state.counters["all_threads_cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
}

void BM_MinimalSceneFrame(benchmark::State& state) {
    RunMinimal(state, true, false, 2000);
}

void BM_MinimalHudFrame(benchmark::State& state) {
    RunMinimal(state, false, true, 0);
}

void BM_SceneFrame(benchmark::State& state) {
    auto e = MakeEngine(true, true, 2000);
    RunFrames(state, *e);
    // Read before Shutdown, while the last frame is still there. It reports how many renderers
    // were drawn, which may differ from the 2000 asked for.
    if (auto* rs = e->GetSystem<eng::RenderSystem>(); rs->lastFrame().lastCamera())
        state.counters["renderers"] = rs->lastFrame().lastCamera()->renderersDrawn;
    e->Shutdown();
}

void BM_HudOnlyFrame(benchmark::State& state) {
    auto e = MakeEngine(false, true, 0);
    RunFrames(state, *e);
    e->Shutdown();
}

// MinTime and UseRealTime add suffixes to the reported name, here /min_time:1.000/real_time.
// Changing either means changing the matching string in main.
BENCHMARK(BM_MinimalSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_MinimalHudFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_HudOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
// Runs for at least 2 seconds, so its name in main carries min_time:2.000 while the others carry
// 1.000.
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    using L = bench_report::Line;
    // Each entry names the measured benchmark first and its minimal baseline second.
    return bench_report::Main(
        argc, argv,
        {{"frames per second, 2000 mesh renderers and a full HUD at 1280x720",
          "BM_SceneFrame/min_time:2.000/real_time", "BM_MinimalSceneFrame/min_time:1.000/real_time",
          L::PerSecond, 1, "fps"},
         {"frames per second, full HUD only at 1280x720",
          "BM_HudOnlyFrame/min_time:1.000/real_time", "BM_MinimalHudFrame/min_time:1.000/real_time",
          L::PerSecond, 1, "fps"}});
}
