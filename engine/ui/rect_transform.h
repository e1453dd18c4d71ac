#pragma once
// Where a widget sits inside its parent's rectangle, in canvas units (the canvas's reference
// resolution, y up, origin at the bottom left). Scale comes from the object's transform
// (localScale x and y, about the pivot), so the same scale tweens serve 3D objects and widgets.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

// Maps a widget's local canvas units to screen pixels: p' = p * scale + offset.
struct UiAffine {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    UiRect Apply(const UiRect& r) const {
        Vector2 a = Apply(Vector2{r.x, r.y});
        Vector2 b = Apply(Vector2{r.x + r.width, r.y + r.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    UiAffine Then(const UiAffine& outer) const {  // this first, then `outer`
        return {{scale.x * outer.scale.x, scale.y * outer.scale.y}, outer.Apply(offset)};
    }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot's offset from the anchors' reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchors' span, canvas units
    Vector2 pivot{0.5f, 0.5f};

    // Stretches over the whole parent (a full-screen overlay, a panel background).
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {0, 0};
        sizeDelta = {0, 0};
    }
    // This rectangle inside a parent rectangle, before this object's own scale.
    UiRect LocalRect(const UiRect& parent) const;
    // Pivot point inside a parent rectangle.
    Vector2 PivotPoint(const UiRect& parent) const;

    // Rectangle on screen in pixels (y up, origin bottom left) for a screen of that size.
    UiRect ScreenRect(Vector2 screenSize) const;
};

}  // namespace eng
