#pragma once
// A horizontal slider: drag it, click along it, or step it with left/right while selected.
// SetValue runs the change actions when the value changes; writing `value` directly is silent.

#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Slider : public Selectable {
public:
    float value = 0;  // minValue..maxValue
    float minValue = 0, maxValue = 1;
    float keyStep = 0.1f;  // of the range, per left/right press
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the left edge to the value
    Ref<RectTransform> handleRect;  // centred on the value

    void SetValue(float v);
    float normalizedValue() const;
    // Places the fill and handle for the current value (the renderer calls it every frame).
    void UpdateVisuals();

    void OnDrag(Vector2 screenPoint, const UiRect& screenRect) override;
    bool OnMove(int dx) override;
};

}  // namespace eng
