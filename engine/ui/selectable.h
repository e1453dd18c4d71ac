#pragma once
// Base of the widgets the player can press and navigate to (Button, Toggle, Slider). The
// target graphic is tinted while the widget is selected, pressed or not interactable; the
// graphic's own `color` is left as set (tweens own it).

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the object's own graphic, if any
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(230, 230, 230);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);

    // Interactable, enabled and on an active object: only then do presses reach it.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    Graphic* tintTarget() const;
    // Multiplier for the target graphic's colour in this frame's state.
    Color Tint(bool selected, bool pressed) const;

    // A press released over the widget, or Submit while it is selected.
    virtual void OnClick() {}
    // The pointer moved while pressing it (sliders follow the finger), screen pixels.
    virtual void OnDrag(Vector2 screenPoint, const UiRect& screenRect) {}
    // Left/right arrows or the pad while selected (sliders step); false: not used.
    virtual bool OnMove(int dx) { return false; }
};

}  // namespace eng
