/*
 * Pointer events and the polled key and button all end in Touch, which passes the state to the
 * current controller or drops it if there is none. Only the pointer's state is remembered, for use
 * when the control is disabled.
 */
#include "game/minigames/ClearTheLotTouch.h"

#include "engine/input/input_system.h"
#include "game/minigames/ClearTheLotHandler.h"

void ClearTheLotTouch::Touch(bool down) {
    if (auto* handler = ClearTheLotHandler::Instance.get()) handler->TapInputAction(down);
}

void ClearTheLotTouch::OnPointerDown(eng::Vector2) {
    pointerHeld_ = true;
    Touch(true);
}

void ClearTheLotTouch::OnPointerUp(eng::Vector2) {
    pointerHeld_ = false;
    Touch(false);
}

void ClearTheLotTouch::Update() {
    using eng::Input::GetButtonDown;
    using eng::Input::GetButtonUp;
    using eng::Input::GetKeyDown;
    using eng::Input::GetKeyUp;
    if (GetKeyDown(eng::KeyCode::Space) || GetButtonDown(kButton)) Touch(true);
    if (GetKeyUp(eng::KeyCode::Space) || GetButtonUp(kButton)) Touch(false);
}

void ClearTheLotTouch::OnDisable() {
    // A panel that opens under a finger ends the touch.
    if (pointerHeld_) Touch(false);
    // Clearing the flag keeps a second disable from sending another release.
    pointerHeld_ = false;
}
