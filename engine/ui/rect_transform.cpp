/*
 * Lays out a widget from its anchors, pivot and size, and carries the result to screen pixels.
 * ScreenRect collects the RectTransforms up to the nearest canvas, then works back down, each
 * LocalRect serving as the parent of the next while the scales gather in one transform.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace eng {

Vector2 RectTransform::PivotPoint(const UiRect& p) const {
    Vector2 amin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    Vector2 amax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    return {amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x,
            amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y};
}

// With a parent 1000 wide, anchors 0.25 to 0.75, sizeDelta.x 20, a centred pivot and no offset, w
// is 520, the pivot lies at 500 and x is 240.
UiRect RectTransform::LocalRect(const UiRect& p) const {
    float w = p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    Vector2 piv = PivotPoint(p);
    return {piv.x - w * pivot.x, piv.y - h * pivot.y, w, h};
}

UiRect RectTransform::ScreenRect(Vector2 screenSize) const {
    // Walk up to the canvas, then lay out back down the chain.
    std::vector<const RectTransform*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (auto* c = go.GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        if (auto* rt = go.GetComponent<RectTransform>()) chain.push_back(rt);
    }
    UiAffine toScreen;
    UiRect parent{0, 0, screenSize.x, screenSize.y};
    if (canvas) {
        toScreen = canvas->ToScreen(screenSize);
        parent = canvas->UnitRect(screenSize);
    }
    UiRect local = parent;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = *it;
        local = rt->LocalRect(parent);
        Vector3 s = rt->transform().localScale();
        Vector2 piv = rt->PivotPoint(parent);
        // Scales about the pivot, which stays put: with pivot 100 and scale 2 the offset is -100,
        // so 100 maps to 100 and 110 to 120. It goes ahead of the ancestors' transform because it
        // acts in the parent's units.
        UiAffine about{{s.x, s.y}, {piv.x - piv.x * s.x, piv.y - piv.y * s.y}};
        toScreen = about.Then(toScreen);
        parent = local;
    }
    return toScreen.Apply(local);
}

}  // namespace eng
