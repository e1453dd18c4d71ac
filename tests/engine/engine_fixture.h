/*
 * Gives engine tests a way to record lifecycle calls and a world to step by hand. Each Recorder
 * writes its calls into a Journal owned by the test, while EngineTest creates the engine, loads
 * scenes into it and runs frames. The Journal is held by reference, so it must be declared before
 * the EngineTest: tearing the engine down still records into it.
 */
#pragma once
// A headless engine on a fresh data folder, with one scene built by the test.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/headless_engine.h"

namespace testing_support {

using test_support::FreshDir;
using test_support::HeadlessOptions;

// Records lifecycle calls as "name:Event" lines.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Hands over the lines and leaves the journal empty, so a later check starts from nothing.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public eng::Component {
public:
    Recorder(Journal& j, std::string label) : j_(j), label_(std::move(label)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override {
        if (logFrames) Log("FixedUpdate");
    }
    void Update() override {
        if (logFrames) Log("Update");
    }
    void LateUpdate() override {
        if (logFrames) Log("LateUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Log(f ? "Focus" : "Unfocus"); }
    bool logFrames = false;
    std::function<void()> onUpdate;

private:
    void Log(const char* what) { j_.Add(label_ + ":" + what); }
    Journal& j_;
    std::string label_;
};

struct EngineTest {
    // Must stay above engine, whose initializer already reads this path.
    std::filesystem::path dir = FreshDir("engine");
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>(HeadlessOptions(dir));
    ~EngineTest() {
        // Members are destroyed after this body, so without the reset the folder would vanish
        // under a running engine.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    eng::World& world() { return engine->world(); }
    // Puts `build` at build index `index` and loads it at once.
    void Load(int index, const std::string& name, std::function<void(eng::SceneBuild&)> build) {
        engine->scenes().SetBuildEntry(index, name, std::move(build));
        engine->scenes().LoadImmediately(index);
    }
    void Frame(double dt = 1.0 / 60) { engine->Step(dt); }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
};

}  // namespace testing_support
