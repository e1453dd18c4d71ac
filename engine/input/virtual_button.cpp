/*
 * Passes pointer presses to the current input system, if any, as a named held button.
 */
#include "engine/input/virtual_button.h"

#include "engine/input/input_system.h"

namespace eng {

void VirtualButton::OnPointerDown(Vector2) {
    if (auto* in = InputSystem::Current()) in->SetVirtualButton(buttonName, true);
    pressed_ = true;
}

void VirtualButton::OnPointerUp(Vector2) {
    // OnDisable also calls this, so unpressed widgets must not release anything.
    if (!pressed_) return;
    pressed_ = false;
    if (auto* in = InputSystem::Current()) in->SetVirtualButton(buttonName, false);
}

void VirtualButton::OnDisable() {
    OnPointerUp({});
}

}  // namespace eng
