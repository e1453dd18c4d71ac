#pragma once
// Puts together the engine the game runs on: its frame systems (input, physics, tweens and
// animation, audio, rendering) and the stand-ins for the platform's services.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/services/ad_network.h"

namespace content {

struct GameSetup {
    bool headless = true;
    int width = 1280, height = 720;      // window size in pixels
    bool hiddenWindow = false;           // a real GL context without showing a window
    std::filesystem::path remoteConfig;  // empty: the shipped default document
    // The advert manager uses the network's test units (every memory class allowed every
    // format) instead of the live units, whose formats follow the device's memory.
    bool adsTestMode = false;
    // How headless full-screen adverts end when nobody presses their close button.
    eng::ViewerAction adViewer = eng::ViewerAction::WatchToEnd;
    // Full-screen adverts wait for their close button, headless too (the autoplay presses
    // it as a player would); the overlay that holds the button is put up headless as well.
    bool playerClosesAdverts = false;
    bool consentRequired = false;  // the device is in a region where adverts need consent
    bool showFps = false;          // the frame-rate read-out on for this run (--show-fps)
};

// Whether the advert manager of the scenes uses test units (set by InstallSystems).
bool AdsTestMode();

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
