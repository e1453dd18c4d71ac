#pragma once
// Turns the window's SDL events into the input system's events: keys, mouse, touch and game
// controllers (SDL's standard controller layout), with pointer positions flipped to y-up.

#include <map>

#include "engine/input/key_code.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class InputSystem;
class Engine;

class SdlInputBridge {
public:
    ~SdlInputBridge();
    // Opens the controllers already plugged in (needs SDL's game-controller subsystem).
    void OpenControllers();
    // False when the event is not input (window, quit, ...).
    bool Handle(const SDL_Event& e, InputSystem& input, int windowWidth, int windowHeight);

private:
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
};

KeyCode KeyFromSdl(int sdlKeycode);

}  // namespace eng
