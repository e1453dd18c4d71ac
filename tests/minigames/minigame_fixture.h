#pragma once
// A headless engine with the game's real build list and frame systems, started as a fresh run
// on a scratch data folder, for driving the mini-game scenes the way a player does.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "tests/support/headless_engine.h"

namespace minigame_test {

struct MiniGameTest : ::testing::Test {
    std::filesystem::path dir = test_support::FreshDir("minigames");
    std::unique_ptr<eng::Engine> engine;

    MiniGameTest() { Reboot(); }
    // A fresh run on a fresh data folder.
    void Reboot() {
        engine.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        content::StartFreshRun();
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
    }
    ~MiniGameTest() override {
        engine.reset();
        content::StartFreshRun();
        std::filesystem::remove_all(dir);
    }

    void Open(const std::string& scene) {
        engine->scenes().LoadImmediately(engine->scenes().BuildIndexOf(scene));
        engine->RunFor(0.05);
    }
    eng::InputSystem& input() { return *engine->GetSystem<eng::InputSystem>(); }
    bool Shown(const char* name) { return engine->world().Find(name) != nullptr; }

    // Runs frames until `done` holds or `seconds` of real time pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine->Step(1.0 / 60);
        }
        return done();
    }
    // A finger on the middle of the screen: down now, up `hold` seconds later.
    void Press(double hold = 0.1) {
        input().QueuePointer(eng::InputSystem::kPointerDown, {640, 360});
        engine->RunFor(hold);
        input().QueuePointer(eng::InputSystem::kPointerUp, {640, 360});
        engine->Step(1.0 / 60);
    }
    // The first visit's daily calendar sits over the main menu: claim and close it.
    void AnswerMenuDialogs() {
        for (int i = 0; i < 10; ++i) {
            bool any = false;
            for (const char* dialog : {"DailyClaim", "DailyCollectOk", "DailyClose"})
                if (Shown(dialog)) {
                    Click(dialog);
                    engine->RunFor(0.5);
                    any = true;
                }
            if (!any) return;
        }
    }
    void Click(const char* name) {
        input().QueueClick(name);
        engine->Step(1.0 / 60);
        engine->Step(1.0 / 60);
    }
};

}  // namespace minigame_test
