// Each driving kit alone on the 5,000-triangle hilly level (a water plane over it for the
// boat), headless, 30 simulated seconds on fixed inputs: simulated seconds per wall second,
// set against the car kit in the same run. A ragdolled rider (a figure thrown off at
// 30 km/h, all eleven limbs on their joints) is set against the car too.
#include <cmath>
#include <filesystem>
#include <memory>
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

std::unique_ptr<Level> MakeLevel(Kit kit) {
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
            r->Throw({0, 2, 8.3f});  // 30 km/h
        }
    return level;
}

void Drive(benchmark::State& state, Kit kit) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = MakeLevel(kit);
        state.ResumeTiming();
        level->engine->RunFor(kSimSeconds);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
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
void RagdollTumbling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = MakeLevel(Kit::Ragdoll);
        state.ResumeTiming();
        level->engine->RunFor(kTumble);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}
void RagdollLying(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = MakeLevel(Kit::Ragdoll);
        level->engine->RunFor(kTumble);
        state.ResumeTiming();
        level->engine->RunFor(kSimSeconds - kTumble);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RagdollTumbling)->Unit(benchmark::kMillisecond);
BENCHMARK(RagdollLying)->Unit(benchmark::kMillisecond);
BENCHMARK(Car)->Unit(benchmark::kMillisecond);
BENCHMARK(Motorbike)->Unit(benchmark::kMillisecond);
BENCHMARK(Hero)->Unit(benchmark::kMillisecond);
BENCHMARK(Helicopter)->Unit(benchmark::kMillisecond);
BENCHMARK(Aeroplane)->Unit(benchmark::kMillisecond);
BENCHMARK(Boat)->Unit(benchmark::kMillisecond);
BENCHMARK(RagdolledRider)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    struct Row {
        const char* measure;
        const char* bench;
        double simSeconds;  // per iteration
    };
    const Row rows[] = {
        {"car kit alone", "Car", kSimSeconds},
        {"motorbike kit alone", "Motorbike", kSimSeconds},
        {"hero kit alone", "Hero", kSimSeconds},
        {"helicopter alone", "Helicopter", kSimSeconds},
        {"aeroplane alone", "Aeroplane", kSimSeconds},
        {"boat alone, on a water plane", "Boat", kSimSeconds},
        {"a ragdolled rider alone (thrown at 30 km/h, 30 s)", "RagdolledRider", kSimSeconds},
        {"a ragdolled rider tumbling (its first 5 s)", "RagdollTumbling", kTumble},
        {"a ragdolled rider lying still (the next 25 s)", "RagdollLying", kSimSeconds - kTumble}};
    std::vector<bench_report::Line> lines;
    for (const Row& r : rows) {
        bench_report::Line l;
        l.measure = r.measure;
        l.benchmark = r.bench;
        l.baseline = "Car";
        l.baselineName = "the car kit alone";
        l.kind = bench_report::Line::PerSecond;
        l.perIterationScale = r.simSeconds;
        l.baselineScale = kSimSeconds;
        l.unit = "simulated s per wall s";
        lines.push_back(l);
    }
    return bench_report::Main(argc, argv, lines);
}
