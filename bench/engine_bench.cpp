// One engine frame with 10,000 updating components, 1,000 routines waiting on game time and
// 1,000 repeating delayed calls, against a bare loop making the same 10,000 virtual calls on
// packed objects; and a frame of 10,000 components that move their objects' transforms, the
// way most of the game's components do, against packed objects moving their own positions.
#include <filesystem>
#include <vector>

#include "bench_report.h"
#include "engine/engine.h"

namespace {

class Spinner : public eng::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

class Pulser : public eng::Component {
public:
    int pulses = 0;
    void Awake() override {
        OnMessage("Pulse", [this] { ++pulses; });
        InvokeRepeating("Pulse", 0.25f, 0.5f);
        StartCoroutine(Blink());
    }
    eng::Routine Blink() {
        for (;;) {
            co_await eng::WaitForSeconds{0.75f};
            ++pulses;
        }
    }
};

// Moves its object a little every frame through its transform.
class Mover : public eng::Component {
public:
    void Update() override {
        eng::Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + eng::Vector3(0, 0, 0.01f));
    }
};

struct Updater {
    virtual ~Updater() = default;
    virtual void Update() = 0;
};
struct BareSpinner : Updater {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
struct BareMover : Updater {
    eng::Vector3 position;
    uint64_t version = 0;
    void Update() override {
        position = position + eng::Vector3(0, 0, 0.01f);
        ++version;
    }
};

// The packed loop: the objects side by side in one array, walked through a list of pointers
// as the engine walks its components, each called through its virtual Update. The call goes
// through a member pointer the compiler cannot see through (as the engine's walk does), or it
// would know every object's type here and inline the updates: no virtual call left to compare.
template <class T>
void PackedLoop(benchmark::State& state) {
    std::vector<T> objs(10000);
    std::vector<Updater*> list;
    for (auto& o : objs) list.push_back(&o);
    void (Updater::*update)() = &Updater::Update;
    benchmark::DoNotOptimize(update);
    for (auto _ : state) {
        for (Updater* o : list) (o->*update)();
        benchmark::ClobberMemory();
    }
}

// The benchmark's world: 10,000 objects with a Spinner, every tenth with a Pulser; or
// 10,000 objects with a Mover.
template <bool kMovers = false>
std::unique_ptr<eng::Engine> MakeWorld() {
    eng::EngineOptions o;
    o.persistSettings = false;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-bench-engine";
    auto e = std::make_unique<eng::Engine>(o);
    e->scenes().SetBuildEntry(0, "Bench", [](eng::SceneBuild& b) {
        for (int i = 0; i < 10000; ++i) {
            auto* go = b.world().Create("Obj" + std::to_string(i));
            if (kMovers) {
                go->AddComponent<Mover>();
                continue;
            }
            go->AddComponent<Spinner>();
            if (i % 10 == 0) go->AddComponent<Pulser>();
        }
    });
    e->scenes().LoadImmediately(0);
    for (int i = 0; i < 10; ++i) e->Step(1.0 / 60);  // settle: Start calls, first-call discovery
    return e;
}

void EngineFrame(benchmark::State& state) {
    auto e = MakeWorld();
    for (auto _ : state) e->Step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(e->scheduler().RoutineCount());
    state.counters["delayed_calls"] = static_cast<double>(e->scheduler().InvokeCount());
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

void EngineFrameMovers(benchmark::State& state) {
    auto e = MakeWorld<true>();
    for (auto _ : state) e->Step(1.0 / 60);
}
BENCHMARK(EngineFrameMovers)->Unit(benchmark::kMicrosecond);

// The same 10,000 virtual Update calls on the same components, with no engine around them:
// what the frame costs beyond the game's own work.
template <class T, bool kMovers>
void BareLoopSameComponents(benchmark::State& state) {
    auto e = MakeWorld<kMovers>();
    std::vector<eng::Component*> comps;
    for (auto* s : e->world().template FindObjectsOfType<T>()) comps.push_back(s);
    for (auto _ : state) {
        for (auto* c : comps) c->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareLoopSameComponents<Spinner, false>)
    ->Name("BareLoopSameComponents")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLoopSameComponents<Mover, true>)
    ->Name("BareLoopSameMovers")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(PackedLoop<BareSpinner>)->Name("BareLoop")->Unit(benchmark::kMicrosecond);
BENCHMARK(PackedLoop<BareMover>)->Name("BareLoopMovers")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using L = bench_report::Line;
    const std::string packed = "a bare loop of the same virtual calls on packed objects";
    const std::string packedMovers = "packed objects moving their own positions";
    return bench_report::Main(
        argc, argv,
        {{"engine frame (10k updates, 1k routines, 1k delayed calls)", "EngineFrame", "BareLoop",
          L::TimeMicros, 1, "us", packed},
         {"the same 10k updates on the engine's components, no engine", "BareLoopSameComponents",
          "BareLoop", L::TimeMicros, 1, "us", packed},
         {"engine frame (10k components moving their transforms)", "EngineFrameMovers",
          "BareLoopMovers", L::TimeMicros, 1, "us", packedMovers},
         {"the same 10k moves on the engine's components, no engine", "BareLoopSameMovers",
          "BareLoopMovers", L::TimeMicros, 1, "us", packedMovers}});
}
