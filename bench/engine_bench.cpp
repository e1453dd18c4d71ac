// One engine frame with 10,000 updating components, 1,000 routines waiting on game time and
// 1,000 repeating delayed calls, against a bare loop making the same 10,000 virtual calls.
#include <filesystem>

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

struct Updater {
    virtual ~Updater() = default;
    virtual void Update() = 0;
};
struct BareSpinner : Updater {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// The benchmark's world: 10,000 objects with a Spinner, every tenth with a Pulser.
std::unique_ptr<eng::Engine> MakeWorld() {
    eng::EngineOptions o;
    o.persistSettings = false;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-bench-engine";
    auto e = std::make_unique<eng::Engine>(o);
    e->scenes().SetBuildEntry(0, "Bench", [](eng::SceneBuild& b) {
        for (int i = 0; i < 10000; ++i) {
            auto* go = b.world().Create("Obj" + std::to_string(i));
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

// The same 10,000 virtual Update calls on the same components, with no engine around them:
// what the frame costs beyond the game's own work.
void BareLoopSameComponents(benchmark::State& state) {
    auto e = MakeWorld();
    std::vector<eng::Component*> comps;
    for (auto* s : e->world().FindObjectsOfType<Spinner>()) comps.push_back(s);
    for (auto _ : state) {
        for (auto* c : comps) c->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareLoopSameComponents)->Unit(benchmark::kMicrosecond);

void BareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updater>> objs;
    for (int i = 0; i < 10000; ++i) objs.push_back(std::make_unique<BareSpinner>());
    for (auto _ : state) {
        for (auto& o : objs) o->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_report::Main(argc, argv,
                              {{"engine frame (10k updates, 1k routines, 1k delayed calls)",
                                "EngineFrame", "BareLoopSameComponents"},
                               {"engine frame against packed objects", "EngineFrame", "BareLoop"}});
}
