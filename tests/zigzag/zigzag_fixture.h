#pragma once
// The "Zigzag" scene of the real build list, opened as a start from the command line opens it
// (over the first scene, so the run-wide services are there), with the network on and plenty
// of memory; input goes through the input system's clicks and keys, as a player's would.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/zigzag/zigzag_scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/services/ad_network.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/zigzag/UlkGameController.h"
#include "game/zigzag/UlkPlayer.h"
#include "support/headless_engine.h"

namespace zigzag_test {

namespace fs = std::filesystem;

class ZigzagRun : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    fs::path dir = test_support::FreshDir("zigzag");
    std::unique_ptr<eng::Engine> engine;
    eng::InputSystem* input = nullptr;

    void SetUp() override {
        content::StartFreshRun();
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
        input = engine->GetSystem<eng::InputSystem>();
    }
    void TearDown() override {
        engine->Shutdown();
        engine.reset();
        content::StartFreshRun();
        fs::remove_all(dir);
    }

    eng::SettingsStore& Store() { return engine->settings(); }
    // Opens the scene as a start from the command line does; its objects are live, their
    // Start comes with the first frame. The launch's app-open advert belongs to the boot a
    // player came through: taken as seen, so no full-screen advert stops a run's frames in
    // the middle of a test.
    void Open() {
        ASSERT_TRUE(content::StartInScene(*engine, "Zigzag"));
        ASSERT_NE(MyAdsManagernew::instance, nullptr);
        MyAdsManagernew::instance->isShownAppOpenOnStart = true;
    }
    UlkGameController& C() { return *UlkGameController::instance; }
    eng::GameObject& Car() { return *C().carObject; }
    eng::Vector3 CarAt() { return Car().transform().position(); }
    float CarYaw() { return Car().transform().eulerAngles().y; }
    void Run(double seconds) { engine->RunFor(seconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    bool Visible(const char* name) { return engine->world().Find(name) != nullptr; }
    // A finger on a widget: the click lands at the next frame's start.
    void Click(const char* name) {
        input->QueueClick(name);
        Frames(2);
    }
    // Frames until `done` holds or `seconds` of real time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            engine->Step(kFrame);
        }
        return done();
    }
    // The text at "Root/child/.../name", the first part naming a root object.
    std::string TextOf(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string root = path.substr(0, slash), rest = path.substr(slash + 1);
        for (eng::GameObject* go : engine->world().AllObjects()) {
            if (go->transform().parent() || go->name != root) continue;
            eng::Transform* t = go->transform().Find(rest);
            if (auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr)
                return text->text;
        }
        return "<no text at " + path + ">";
    }
    int ShownHearts() {
        int shown = 0;
        for (const char* h : {"Heart1", "Heart2", "Heart3"}) shown += Visible(h);
        return shown;
    }
    int Shows(const std::string& format) {
        int n = 0;
        for (const auto& h : eng::AdNetwork::Of(*engine).History())
            n += h.rfind("show " + format + " ", 0) == 0;
        return n;
    }
};

}  // namespace zigzag_test
