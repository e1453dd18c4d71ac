#pragma once
// A picture by name, or a solid colour when it has none, with a fill amount for progress
// bars (horizontal or vertical) and timers (radial).

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;       // a picture registered with the sprite library; empty: solid colour
    float fillAmount = 1.0f;  // 0..1 of the picture shown
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: fill from the left (false: from the right). Radial: start at the top and go
    // clockwise (false: counter-clockwise).
    bool fillOrigin = true;
    bool fillClockwise = true;

    void SetFillAmount(float f) { fillAmount = Clamp01(f); }
};

}  // namespace eng
