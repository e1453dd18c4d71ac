/*
 * Picks the graphic a widget tints and the colour for its state; not interactable outranks
 * pressed, and pressed outranks selected.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"

namespace eng {

Graphic* Selectable::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

Color Selectable::Tint(bool selected, bool pressed) const {
    if (!IsInteractable()) return disabledColor;
    if (pressed) return pressedColor;
    if (selected) return highlightedColor;
    return normalColor;
}

}  // namespace eng
