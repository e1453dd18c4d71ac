#pragma once
// The frame loop of the windowed game: window events, input, one engine step per frame by
// the wall-clock frame time, render and swap, the platform's target frame rate, and an
// optional screenshot at a set moment. When the run ends it prints what its frames took
// (FormatFrameTimes) on standard output.

#include <filesystem>

#include "engine/render/frame_times.h"

namespace eng {

class Engine;

struct WindowRunOptions {
    std::filesystem::path screenshot;  // empty: none
    double screenshotAt = 0;           // seconds of real time since the run began
    bool quitAfterScreenshot = false;
    double seconds = -1;                     // < 0: until the game quits or the window closes
    FrameTimeSummary* frameTimes = nullptr;  // also filled in at the end, when set
};

// Needs a RenderSystem with a context (added with headless = false); adds none itself.
// Returns 0, or 1 when there is no window to run in.
int RunWindowed(Engine& engine, const WindowRunOptions& options);

// A display to open a window on: DISPLAY or WAYLAND_DISPLAY set and SDL's video starts.
bool DisplayAvailable();

}  // namespace eng
