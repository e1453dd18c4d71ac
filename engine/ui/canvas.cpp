#include "engine/ui/canvas.h"

#include <cmath>

namespace eng {

float Canvas::ScaleFactor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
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
