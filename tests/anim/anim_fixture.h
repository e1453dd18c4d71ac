/*
 * Starts every animation test from a fresh engine with scene 0 loaded and one frame already
 * stepped. Objects made by a test live in that engine's world, and time moves only when the test
 * calls Frames or Run. A derived SetUp must call this one first.
 */
#pragma once
// A headless engine with the tween system and an empty scene; tests add their objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "support/headless_engine.h"

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::FreshDir("anim");
        engine_ = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir_));
        tweens_ = &engine_->AddSystem<eng::TweenSystem>();
        engine_->scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
        engine_->scenes().LoadImmediately(0);
        engine_->Step(kFrame);
    }
    void TearDown() override {
        // The engine goes first, so nothing still uses the folder when it is removed.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    eng::World& world() { return engine_->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(kFrame);
    }
    void Run(double seconds) { engine_->RunFor(seconds); }

    static constexpr double kFrame = 1.0 / 60;
    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    eng::TweenSystem* tweens_ = nullptr;
};
