#pragma once
// The scene-wide look: sky, fog, ambient light and the sun. One per running engine (kept by
// its render system); environment switches and per-camera fog rules change it at will.

#include <string>

#include "engine/core/color.h"
#include "engine/core/handle.h"

namespace eng {

class Light;

// A sky: a vertical gradient from the ground colour below the horizon to the top colour.
struct Sky {
    std::string name = "Default";
    Color top = Color::FromBytes(66, 133, 214);
    Color horizon = Color::FromBytes(190, 220, 240);
    Color ground = Color::FromBytes(110, 110, 100);
    bool operator==(const Sky&) const = default;
};

struct RenderSettings {
    bool fog = true;
    Color fogColor = Color::FromBytes(190, 215, 235);
    float fogDensity = 0.004f;  // exponential-squared, per metre
    Sky skybox;
    Color ambientLight = Color::FromBytes(120, 130, 150);  // added to every lit surface
    Ref<Light> sun;  // empty: the first enabled light of the scene

    // The running engine's settings (a process-wide fallback when it has no render system).
    static RenderSettings& Current();
};

// Whether the running engine draws its frames (a window, an offscreen context, or a
// screenshot due). Effects nobody sees skip their per-frame work when it does not.
bool FramesDrawn();

}  // namespace eng
