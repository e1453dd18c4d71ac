/*
 * Gives each test a running engine on a fresh scratch folder, already past its first frame. SetUp
 * registers a builder for scene 0 and then loads it, and the builder fills in speaker_ and
 * source_, so both are set before a test body runs. The raw pointers are borrowed from the engine
 * and go stale once TearDown resets engine_.
 */
#pragma once
// A headless engine with the audio system and one object carrying a sound player.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "support/headless_engine.h"

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::FreshDir("audio");
        engine_ = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir_));
        audio_ = &engine_->AddSystem<eng::AudioSystem>(true);
        engine_->scenes().SetBuildEntry(0, "Test", [this](eng::SceneBuild& b) {
            speaker_ = b.world().Create("Speaker");
            source_ = speaker_->AddComponent<eng::AudioSource>();
        });
        engine_->scenes().LoadImmediately(0);
        engine_->Step(1.0 / 60);
    }
    void TearDown() override {
        // The engine goes first, so the folder is not removed under a running one.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    eng::NullAudioBackend& record() { return *audio_->nullBackend(); }
    void Run(double seconds) { engine_->RunFor(seconds); }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    eng::AudioSystem* audio_ = nullptr;
    eng::GameObject* speaker_ = nullptr;
    eng::AudioSource* source_ = nullptr;
};
