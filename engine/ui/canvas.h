#pragma once
// The root of a widget tree, drawn over the 3D view. The canvas scales its reference
// resolution to the screen (a blend of width and height matching), so layouts authored for
// 1280x720 keep their proportions at other sizes.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0: follow width, 1: follow height
    int sortingOrder = 0;             // higher canvases draw later (on top) and are hit first

    // Screen pixels per canvas unit.
    float ScaleFactor(Vector2 screenSize) const;
    // The canvas's own rectangle in canvas units (origin 0,0).
    UiRect UnitRect(Vector2 screenSize) const;
    // Canvas units to screen pixels.
    UiAffine ToScreen(Vector2 screenSize) const;

    // Every canvas in existence, in no particular order: the UI is drawn every frame, and
    // a search of the world for its few canvases would pass every object.
    static const std::vector<Canvas*>& all();

private:
    size_t allIndex_ = 0;
};

}  // namespace eng
