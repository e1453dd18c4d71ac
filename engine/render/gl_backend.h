#pragma once
// The OpenGL backend: an SDL window with a GL 3.3 core context (or GLES 3.0 where that is
// what the machine offers; one shader source serves both). With `offscreen` it uses SDL's
// offscreen video driver: a real EGL context and no display at all.

#include <memory>
#include <string>

#include "engine/render/render_backend.h"

namespace eng {

struct GlBackendOptions {
    int width = 1280, height = 720;
    std::string title = "Skyvaulter";
    bool vsync = false;
    bool hidden = false;
    bool offscreen = false;
};

// nullptr with *error set when no window or context can be made. *window receives the
// SDL_Window* (owned by the backend).
std::unique_ptr<RenderBackend> CreateGlBackend(const GlBackendOptions& options, void** window,
                                               std::string* error);

}  // namespace eng
