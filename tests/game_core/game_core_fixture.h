/*
 * Gives the test fixtures built on CoreTest an engine they drive by hand. Load puts a scene at
 * build index 0 and loads it at once, and Frame moves time on by one step, so nothing advances
 * unless a test asks. ReadText and WriteText work in the folder the engine was given.
 */
#pragma once
// A headless engine on a scratch data folder, with the run-wide game singletons cleared so
// every test starts like a fresh run.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "game/RunState.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/SaveDatanew.h"
#include "support/headless_engine.h"

namespace game_core_test {

inline std::filesystem::path ScratchDir(const std::string& tag) {
    return test_support::FreshDir("core-" + tag);
}

struct CoreTest {
    std::filesystem::path dir = ScratchDir("t");
    std::unique_ptr<eng::Engine> engine;

    CoreTest() {
        ResetRun();
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir));
    }
    // The engine goes first, while the run-wide state and its folder still exist; clearing the
    // state afterwards also removes what the shutdown may have left.
    ~CoreTest() {
        engine.reset();
        ResetRun();
        std::filesystem::remove_all(dir);
    }
    static void ResetRun() { ResetRunState(); }
    eng::World& world() { return engine->world(); }
    void Load(const std::string& name, std::function<void(eng::SceneBuild&)> build) {
        engine->scenes().SetBuildEntry(0, name, std::move(build));
        engine->scenes().LoadImmediately(0);
    }
    void Frame(double dt = 1.0 / 60) { engine->Step(dt); }
    std::string ReadText(const std::string& file) const {
        return eng::ReadFile(dir / file).value_or("<missing>");
    }
    void WriteText(const std::string& file, const std::string& text) const {
        eng::WriteFileAtomic(dir / file, text, false);
    }
};

}  // namespace game_core_test
