// Each driving kit alone on the 5,000-triangle hilly level (a water plane over it for the
// boat), headless, 30 simulated seconds on fixed inputs: simulated seconds per wall second,
// set against the car kit in the same run. A ragdolled rider (a figure thrown off at about
// 30 km/h, all eleven limbs on their joints) is set against the car too.
//
// The machine's speed drifts over a run, so the cases are not timed in blocks one after the
// other: each is repeated, the repetitions of all cases interleaved in a random order, and
// each case counts with the median of its repetitions. One throw's tumble (how long before the
// limbs sleep) swings with the smallest change of the physics, so a repetition throws the
// rider five times, in different directions and at different speeds; the kits drive the same
// number of times.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "content/autoplay/level_drive.h"
#include "content/kits/ridden_bike.h"
#include "engine/anim/figure.h"
#include "engine/anim/ragdoll.h"
#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/kits/boat.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

constexpr int kCells = 50;       // 50 × 50 quads: 5,000 triangles
constexpr float kCellSize = 10;  // metres
constexpr double kSimSeconds = 30;
constexpr double kTumble = 5;  // seconds: the rider's rest after a crash
constexpr int kRuns = 5;       // levels played per timed repetition

// The rider's throws: speed (km/h), heading (degrees about the vertical) and upward speed
// (m/s), all on the same terrain.
struct Throw {
    float kmh, heading, up;
};
constexpr Throw kThrows[kRuns] = {
    {30, 0, 2}, {27, 75, 1.5f}, {33, 150, 2.5f}, {29, 215, 1}, {31, 290, 3}};

Vector3 ThrowVelocity(const Throw& t) {
    const float speed = t.kmh / 3.6f, a = t.heading * eng::kDeg2Rad;
    return {speed * std::sin(a), t.up, speed * std::cos(a)};
}

float Height(float x, float z) {
    return 2.0f * std::sin(x / 40.0f) * std::cos(z / 55.0f);
}

enum class Kit { Car, Bike, Hero, Helicopter, Aeroplane, Boat, Ragdoll };

// Steers a kit on fixed inputs every frame (the hero's view turns slowly, so it runs a circle).
class Driver : public eng::Component {
public:
    Kit kit = Kit::Car;
    eng::Ref<eng::GameObject> target;
    void Update() override {
        eng::GameObject* t = target.get();
        if (!t) return;
        if (kit == Kit::Hero) {
            auto* h = t->GetComponent<eng::HeroController>();
            h->viewYaw += 30 * engine().clock().deltaTime();
            h->SetMove({0, 1}, true);
        }
    }
};

struct Level {
    std::unique_ptr<eng::Engine> engine;
};

std::unique_ptr<Level> MakeLevel(Kit kit, int run) {
    auto level = std::make_unique<Level>();
    eng::EngineOptions o;
    o.persistSettings = false;
    o.headless = true;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-bench-kits";
    level->engine = std::make_unique<eng::Engine>(o);
    level->engine->AddSystem<eng::PhysicsSystem>();
    level->engine->AddSystem<eng::TweenSystem>();
    level->engine->scenes().SetBuildEntry(0, "Bench", [kit](eng::SceneBuild& b) {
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
        const Vector3 start{0, Height(0, 0) + 0.3f, 0};
        auto* driver = w.Create("Driver")->AddComponent<Driver>();
        driver->kit = kit;
        switch (kit) {
            case Kit::Car: {
                auto* car = levels::MakeReferenceCar(w, start, Quaternion::identity());
                car->externallyControlled = true;
                car->throttleInput = 0.6f;
                car->steerInput = 0.25f;
                break;
            }
            case Kit::Bike: {
                auto* bike =
                    eng::MakeMotorbike(w, eng::MotorbikeDesc{}, start, Quaternion::identity());
                bike->externallyControlled = true;
                bike->throttleInput = 0.6f;
                bike->steerInput = 0.3f;
                break;
            }
            case Kit::Hero:
                driver->target = &eng::MakeHero(w, eng::HeroLook(0), start, Quaternion::identity())
                                      ->gameObject();
                break;
            case Kit::Helicopter:
            case Kit::Aeroplane: {
                eng::DroneDesc d;
                d.model = kit == Kit::Helicopter ? eng::FlightModel::Helicopter
                                                 : eng::FlightModel::Aeroplane;
                auto* drone = eng::MakeDrone(w, d, start, Quaternion::identity());
                drone->engineOn = true;
                eng::DroneInputs in;
                in.vertical = kit == Kit::Helicopter ? 0.3f : 1.0f;
                in.forward = 0.6f;
                in.yaw = 0.3f;
                in.pitch = 0.5f;
                in.roll = 0.3f;
                drone->SetInputs(in);
                break;
            }
            case Kit::Boat: {
                eng::MakeWater(w, {0, 2.5f, 0}, {500, 500}, 6);
                auto* boat = eng::MakeBoat(w, eng::BoatDesc{}, {0, 3, 0}, Quaternion::identity());
                boat->controller()->externallyControlled = true;
                boat->controller()->throttleInput = 0.6f;
                boat->controller()->steerInput = 0.25f;
                break;
            }
            case Kit::Ragdoll: {
                eng::Figure* f = eng::MakeFigure(w, eng::RiderLook(0));
                f->transform().SetPosition(start + Vector3(0, 1, 0));
                break;
            }
        }
    });
    level->engine->scenes().LoadImmediately(0);
    // The first step builds the level's collision shapes: loading, not driving.
    level->engine->RunFor(0.1);
    if (kit == Kit::Ragdoll)
        for (auto* r : level->engine->world().FindObjectsOfType<eng::Ragdoll>()) {
            r->SetRagdoll(true);
            r->Throw(ThrowVelocity(kThrows[run % kRuns]));
        }
    return level;
}

// The timed stretch of a play, apart so a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedStretch*').
[[gnu::noinline]] void TimedStretch(Level& level, double seconds) {
    level.engine->RunFor(seconds);
}

// Plays the kit's level kRuns times per iteration, timing `seconds` of each from `from`
// (simulated seconds after the start); the level's making and the time before `from` are not
// timed.
void Play(benchmark::State& state, Kit kit, double from, double seconds) {
    for (auto _ : state)
        for (int run = 0; run < kRuns; ++run) {
            state.PauseTiming();
            auto level = MakeLevel(kit, run);
            if (from > 0) level->engine->RunFor(from);
            state.ResumeTiming();
            TimedStretch(*level, seconds);
            state.PauseTiming();
            level.reset();
            state.ResumeTiming();
        }
}
void Drive(benchmark::State& state, Kit kit) {
    Play(state, kit, 0, kSimSeconds);
}

void Car(benchmark::State& s) {
    Drive(s, Kit::Car);
}
void Motorbike(benchmark::State& s) {
    Drive(s, Kit::Bike);
}
void Hero(benchmark::State& s) {
    Drive(s, Kit::Hero);
}
void Helicopter(benchmark::State& s) {
    Drive(s, Kit::Helicopter);
}
void Aeroplane(benchmark::State& s) {
    Drive(s, Kit::Aeroplane);
}
void Boat(benchmark::State& s) {
    Drive(s, Kit::Boat);
}
void RagdolledRider(benchmark::State& s) {
    Drive(s, Kit::Ragdoll);
}
// The same rider in its two phases: tumbling (the first 5 s, a crash's rest) and lying still.
void RagdollTumbling(benchmark::State& s) {
    Play(s, Kit::Ragdoll, 0, kTumble);
}
void RagdollLying(benchmark::State& s) {
    Play(s, Kit::Ragdoll, kTumble, kSimSeconds - kTumble);
}
// One iteration is kRuns plays; the repetitions (see main) give the spread.
#define KIT_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)
KIT_BENCHMARK(RagdollTumbling);
KIT_BENCHMARK(RagdollLying);
KIT_BENCHMARK(Car);
KIT_BENCHMARK(Motorbike);
KIT_BENCHMARK(Hero);
KIT_BENCHMARK(Helicopter);
KIT_BENCHMARK(Aeroplane);
KIT_BENCHMARK(Boat);
KIT_BENCHMARK(RagdolledRider);

// Simulated seconds until every limb of a throw's rider sleeps (kSimSeconds when they never
// all do): how long each throw tumbles, said next to the table.
double SettleSeconds(int run) {
    auto level = MakeLevel(Kit::Ragdoll, run);
    const auto limbs = level->engine->world().FindObjectsOfType<eng::Ragdoll>().front()->limbs();
    constexpr double kLook = 0.1;
    for (double t = 0; t < kSimSeconds; t += kLook) {
        if (std::all_of(limbs.begin(), limbs.end(), [](auto* rb) { return rb->IsSleeping(); }))
            return t;
        level->engine->RunFor(kLook);
    }
    return kSimSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    struct Row {
        const char* measure;
        const char* bench;
        double simSeconds;  // per play
    };
    const Row rows[] = {
        {"car kit alone", "Car", kSimSeconds},
        {"motorbike kit alone", "Motorbike", kSimSeconds},
        {"hero kit alone", "Hero", kSimSeconds},
        {"helicopter alone", "Helicopter", kSimSeconds},
        {"aeroplane alone", "Aeroplane", kSimSeconds},
        {"boat alone, on a water plane", "Boat", kSimSeconds},
        {"a ragdolled rider alone (five throws at 27-33 km/h, 30 s each)", "RagdolledRider",
         kSimSeconds},
        {"a ragdolled rider tumbling (its first 5 s)", "RagdollTumbling", kTumble},
        {"a ragdolled rider lying still (the next 25 s)", "RagdollLying", kSimSeconds - kTumble}};
    const std::string oneIteration = "/iterations:1";
    std::vector<bench_report::Line> lines;
    for (const Row& r : rows) {
        bench_report::Line l;
        l.measure = r.measure;
        l.benchmark = r.bench + oneIteration;
        l.baseline = "Car" + oneIteration;
        l.baselineName = "the car kit alone";
        l.kind = bench_report::Line::PerSecond;
        l.perIterationScale = r.simSeconds * kRuns;
        l.baselineScale = kSimSeconds * kRuns;
        l.unit = "simulated s per wall s";
        lines.push_back(l);
    }
    std::string settle = "the rider's throws lie still after";
    for (int run = 0; run < kRuns; ++run) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.1f", SettleSeconds(run));
        settle += buf;
    }
    bench_report::Note(settle + " simulated s");
    // Repetitions interleaved at random among the cases; the command line may override both.
    return bench_report::Main(
        argc, argv, lines,
        {"--benchmark_repetitions=25", "--benchmark_enable_random_interleaving=true"});
}
