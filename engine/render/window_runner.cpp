/*
 * Runs the engine behind an SDL window until something ends the loop, such as a quit, a closed
 * window or the time limit. A pass first drains the SDL event queue, so focus, size and input are
 * up to date before the engine steps. It then steps the engine by the wall time since the previous
 * pass and sleeps off what is left of the target frame time. Those same wall times make up the
 * summary printed at the end.
 */
#include "engine/render/window_runner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"

namespace eng {

// An empty variable counts as unset. SDL counts subsystem starts, so the start and quit here leave
// video running if it already was.
bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(wl && *wl)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunWindowed(Engine& engine, const WindowRunOptions& o) {
    RenderSystem* rs = engine.GetSystem<RenderSystem>();
    if (!rs || !rs->window()) {
        LogError("No window to run in (add the render system with headless = false)");
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SdlInputBridge bridge;
    bridge.OpenControllers();
    InputSystem* input = engine.GetSystem<InputSystem>();

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    const Ticks start = engine.clock().realTicks();
    // With no file asked for, this starts out true and the request below is never made, which is
    // why the quit test also checks the path.
    bool shotAsked = o.screenshot.empty();
    bool running = true;
    std::vector<double> frameMs;  // wall time from one frame to the next
    while (running && !engine.quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine.SetFocus(false);
                        // Key releases go to another window once focus is lost, so held keys would
                        // otherwise stay down.
                        if (input) input->QueueReleaseAll();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        rs->SetSize(e.window.data1, e.window.data2);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        running = false;
                        break;
                    default:
                        break;
                }
            }
            if (input) bridge.Handle(e, *input, rs->width(), rs->height());
        }
        if (!running) break;

        Uint64 now = SDL_GetPerformanceCounter();
        // Ticks are microseconds: at 10,000,000 counts a second, 166,667 counts give 16,666.
        // Multiplying before dividing keeps the fraction of a second.
        Ticks delta = static_cast<Ticks>((now - last) * 1'000'000ull / freq);
        last = now;
        if (delta < 1) delta = 1;
        frameMs.push_back(static_cast<double>(delta) / 1000.0);
        // Counts the step about to run, so the screenshot is requested before the frame that
        // reaches its time.
        double elapsed = TicksToSeconds(engine.clock().realTicks() + delta - start);
        if (!shotAsked && elapsed >= o.screenshotAt) {
            rs->RequestScreenshot(o.screenshot);
            shotAsked = true;
        }
        engine.StepTicks(delta);
        if (o.quitAfterScreenshot && shotAsked && !o.screenshot.empty()) break;
        if (o.seconds >= 0 && elapsed >= o.seconds) break;

        // Honour the game's frame-rate target when the swap does not already pace us.
        int fps = engine.platform().TargetFrameRate();
        // `last` was read before the step, so any wait for the swap counts as time spent. At 60
        // fps with 10 ms spent, 6.67 ms remain and the delay is cut to 6.
        if (fps > 0) {
            double frame = 1.0 / fps;
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(freq);
            if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
        }
    }
    const FrameTimeSummary summary = SummarizeFrameTimes(std::move(frameMs));
    std::printf("%s\n", FormatFrameTimes(summary).c_str());
    std::fflush(stdout);
    if (o.frameTimes) *o.frameTimes = summary;
    return 0;
}

}  // namespace eng
