/*
 * Turns buttons and keys into left and right requests that last a single frame. Update gathers the
 * pressed, released and held state of each side and passes it to Direction, which decides whether
 * this frame counts as a request. Both sides share one countdown, which goes back to full once
 * neither is held.
 */
#include "game/minigames/InputManager.h"

#include "engine/engine.h"
#include "engine/input/input_system.h"

void InputManager::Awake() {
    if (!Instance) Instance = this;
    // Both buttons start released, with no request pending.
    if (auto* input = eng::InputSystem::Current()) {
        input->SetVirtualButton("LEFT", false);
        input->SetVirtualButton("RIGHT", false);
    }
    left = right = false;
}

bool InputManager::Direction(bool pressed, bool released, bool held) {
    // A press is answered at once and leaves the countdown alone; it only runs on the held frames
    // that follow.
    if (pressed) return true;
    if (released) return false;
    if (held) {
        inputCheckDelay -= eng::Time::deltaTime();
        // At 0.03 s a frame the default 0.2 s runs out on the seventh held frame.
        if (inputCheckDelay <= 0) {
            inputCheckDelay = nextInputCheckDelay;
            return true;
        }
    }
    return false;
}

void InputManager::Update() {
    using eng::KeyCode;
    namespace in = eng::Input;
    // The buttons, and (a desktop's keyboard) the arrows and A / D: either drives a direction.
    auto down = [&](const char* button, KeyCode a, KeyCode b) {
        return in::GetButtonDown(button) ||
               (keyboardControls && (in::GetKeyDown(a) || in::GetKeyDown(b)));
    };
    auto up = [&](const char* button, KeyCode a, KeyCode b) {
        return in::GetButtonUp(button) ||
               (keyboardControls && (in::GetKeyUp(a) || in::GetKeyUp(b)));
    };
    auto held = [&](const char* button, KeyCode a, KeyCode b) {
        return in::GetButton(button) || (keyboardControls && (in::GetKey(a) || in::GetKey(b)));
    };
    const bool leftHeld = held("LEFT", KeyCode::LeftArrow, KeyCode::A);
    const bool rightHeld = held("RIGHT", KeyCode::RightArrow, KeyCode::D);
    left = Direction(down("LEFT", KeyCode::LeftArrow, KeyCode::A),
                     up("LEFT", KeyCode::LeftArrow, KeyCode::A), leftHeld);
    right = Direction(down("RIGHT", KeyCode::RightArrow, KeyCode::D),
                      up("RIGHT", KeyCode::RightArrow, KeyCode::D), rightHeld);
    // Without this refill a new hold would start with what the last one left and repeat too soon.
    if (!leftHeld && !rightHeld) {
        right = false;
        inputCheckDelay = nextInputCheckDelay;
    }
}
