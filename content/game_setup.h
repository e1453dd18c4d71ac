#pragma once
// Puts together the engine the game runs on: its frame systems (input, physics, tweens and
// animation, audio, rendering) and the stand-ins for the platform's services.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace content {

struct GameSetup {
    bool headless = true;
    int width = 1280, height = 720;      // window size in pixels
    bool hiddenWindow = false;           // a real GL context without showing a window
    std::filesystem::path remoteConfig;  // empty: the shipped default document
};

// Adds the frame systems in the order the frame needs them, then the services the game
// expects from the start of the run.
void InstallSystems(eng::Engine& engine, const GameSetup& setup);

// Options for a headless run the machine cannot disturb or be disturbed by: no settings file
// kept, the network off, no browser opened. The level checks, benchmarks and tests use it.
eng::EngineOptions OfflineHeadlessOptions(const std::filesystem::path& dataDir);

// Opens a scene straight from the command line (a level tried at once, a mode opened
// directly): the first scene is built first, so the run-wide components (adverts, analytics,
// fader, warm start, review, push) are there as after a boot, then the asked scene replaces it
// before the first frame. False when the build list has no scene of that name.
bool StartInScene(eng::Engine& engine, std::string_view sceneName);

// Every run-wide static back to its launch value (ResetRunState) and a fresh save record, so
// a level starts as in a fresh run.
void StartFreshRun();

}  // namespace content
