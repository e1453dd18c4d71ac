/*
 * Keeps a list of the live canvases and works out how canvas units map to screen pixels; UnitRect
 * and ToScreen share ScaleFactor, so they agree for a given screen size.
 */
#include "engine/ui/canvas.h"

#include <cmath>

namespace eng {
namespace {

// Never freed: canvases owned by statics may outlive any destructor order.
std::vector<Canvas*>& Registry() {
    static auto* canvases = new std::vector<Canvas*>;
    return *canvases;
}

}  // namespace

Canvas::Canvas() {
    allIndex_ = Registry().size();
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& r = Registry();
    // The last canvas fills the gap: destroying A in [A, B, C] leaves [C, B].
    r[allIndex_] = r.back();
    r[allIndex_]->allIndex_ = allIndex_;
    r.pop_back();
}

const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

float Canvas::ScaleFactor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blending logarithms lets opposite changes cancel: 2560x360 against 1280x720 gives 1 and -1,
    // so a match of 0.5 yields scale 1.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
}

UiRect Canvas::UnitRect(Vector2 screen) const {
    float s = ScaleFactor(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

UiAffine Canvas::ToScreen(Vector2 screen) const {
    float s = ScaleFactor(screen);
    return {{s, s}, {0, 0}};
}

}  // namespace eng
