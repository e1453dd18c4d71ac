#pragma once
// A headless engine with the input and render systems and one scene built by the test, plus
// helpers that make widgets the way content does.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/headless_engine.h"

namespace presentation {

inline std::filesystem::path FreshDir(const std::string& tag) {
    return test_support::FreshDir("pres-" + tag);
}

inline eng::EngineOptions Options(const std::filesystem::path& dir) {
    return test_support::HeadlessOptions(dir);
}

class Presentation : public ::testing::Test {
protected:
    // `systems` adds more systems before the scene loads (physics, say).
    void Build(std::function<void(eng::World&)> build, eng::RenderOptions ro = {},
               std::function<void(eng::Engine&)> systems = {}) {
        engine_ = std::make_unique<eng::Engine>(Options(FreshDir("t")));
        input_ = &engine_->AddSystem<eng::InputSystem>();
        render_ = &engine_->AddSystem<eng::RenderSystem>(ro);
        if (systems) systems(*engine_);
        engine_->scenes().SetBuildEntry(0, "Test",
                                        [build](eng::SceneBuild& b) { build(b.world()); });
        engine_->scenes().LoadImmediately(0);
    }
    void Frame() { engine_->Step(1.0 / 60); }
    void TearDown() override {
        if (engine_) engine_->Shutdown();
    }

    std::unique_ptr<eng::Engine> engine_;
    eng::InputSystem* input_ = nullptr;
    eng::RenderSystem* render_ = nullptr;
};

inline eng::GameObject* MakeCanvas(eng::World& w, const std::string& name, int order = 0) {
    auto* go = w.Create(name);
    go->AddComponent<eng::Canvas>()->sortingOrder = order;
    return go;
}

// A widget of `size` canvas units, centred at `pos` from the parent's centre.
inline eng::GameObject* MakeWidget(eng::World& w, const std::string& name, eng::GameObject* parent,
                                   eng::Vector2 pos, eng::Vector2 size) {
    auto* go = w.Create(name, &parent->transform());
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

}  // namespace presentation
