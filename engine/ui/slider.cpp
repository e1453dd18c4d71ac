/*
 * Keeps a slider's value in range and shows it through anchors. Drags and key steps compute a raw
 * value and hand it to SetValue, which clamps it, ignores repeats and runs the change actions;
 * UpdateVisuals reads the result through normalizedValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace eng {

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) return;  // a bad drag or setting never poisons the value
    // std::clamp needs ordered bounds, and minValue may be the larger for a reversed slider.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, f->anchorMin.y};
        f->anchorMax = {t, f->anchorMax.y};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void Slider::OnDrag(Vector2 screenPoint, const UiRect& r) {
    if (!IsInteractable()) return;
    if (r.width <= 0) return;
    float t = Clamp01((screenPoint.x - r.x) / r.width);
    SetValue(minValue + t * (maxValue - minValue));
}

bool Slider::OnMove(int dx) {
    if (!IsInteractable() || dx == 0) return false;
    // With a range of 0 to 50 and keyStep 0.1, dx = -1 lowers the value by 5.
    SetValue(value + static_cast<float>(dx) * keyStep * (maxValue - minValue));
    return true;
}

}  // namespace eng
