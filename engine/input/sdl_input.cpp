/*
 * Translates SDL events into InputSystem calls and owns the open game controllers. Handle maps SDL
 * key and button codes to the engine's own, turns positions into pixels with y up, and queues the
 * result for the next frame's fold; stick values are set directly. Open controllers are held in
 * pads_ by SDL joystick instance id, filled by OpenControllers and by connect events, emptied by
 * disconnect events and closed in the destructor.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/platform/log.h"

namespace eng {

// SDL's codes for letters, digits and F1 to F12 run in unbroken sequences, as do the matching
// KeyCode entries, so an offset is enough: SDLK_c is SDLK_a + 2 and gives KeyCode::A + 2, which is
// C.
KeyCode KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        // The keypad's Enter is not told apart from Return.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        // The system back button, as on Android, acts as Escape, which InputSystem reports as the
        // back key.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            // Keys without a KeyCode become None, which Handle does not queue.
            return KeyCode::None;
    }
}

namespace {

// Writes *out only when it returns true, so the caller must test the result before using the
// button.
bool PadFromSdl(int b, PadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            *out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            *out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            *out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            *out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            *out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            *out = PadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            *out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            *out = PadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            *out = PadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            *out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            *out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            *out = PadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            *out = PadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            *out = PadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            *out = PadButton::DPadRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Disconnected controllers have already been closed and erased, so each entry left here is still
// open.
SdlInputBridge::~SdlInputBridge() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlInputBridge::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks for which SDL has no controller mapping are skipped.
        if (!SDL_IsGameController(i)) continue;
        // i is a device index, which can shift as devices come and go. The instance id stays with
        // the device and is what a disconnect event carries, so it serves as the key.
        if (SDL_GameController* pad = SDL_GameControllerOpen(i))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
}

// Returns true for each event type it deals with, even when the event itself is dropped, and false
// for types it does not know. w and h are the size used to convert positions.
bool SdlInputBridge::Handle(const SDL_Event& e, InputSystem& in, int w, int h) {
    // SDL counts y from the top and the engine from the bottom: with h at 720, y 100 becomes 620.
    auto flip = [h](float x, float y) { return Vector2{x, static_cast<float>(h) - y}; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped here, so holding a key sends a single down event.
            if (e.key.repeat) return true;
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k != KeyCode::None) in.QueueKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also sends mouse events made from touches; taking them would count a finger
            // twice, as the finger cases below handle it already. Buttons other than the left are
            // ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            in.QueuePointer(
                e.type == SDL_MOUSEBUTTONDOWN ? InputSystem::kPointerDown : InputSystem::kPointerUp,
                flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // No id is passed, so the mouse uses the default pointer id 0.
            in.QueuePointer(InputSystem::kPointerMove,
                            flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int kind = e.type == SDL_FINGERDOWN ? InputSystem::kPointerDown
                       : e.type == SDL_FINGERUP ? InputSystem::kPointerUp
                                                : InputSystem::kPointerMove;
            // Fingers get their own ids so two thumbs press two buttons.
            int id = 100 + static_cast<int>(e.tfinger.fingerId % 1000);
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // before the flip: x 0.5 with w at 1280 gives 640.
            in.QueuePointer(
                kind,
                flip(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)), id);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event which is a device index, hence the open call and the separate lookup
            // of the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                // SDL may have no name for a controller, and a null pointer must not be appended
                // to a string.
                LogInfo(std::string("Game controller connected: ") +
                        (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here which is the instance id, so it matches the map key directly. Controllers that
            // were never opened are ignored.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            // b has no value until PadFromSdl succeeds, so an unmapped button queues nothing.
            if (PadFromSdl(e.cbutton.button, &b))
                in.QueuePad(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw value runs from -32768 to 32767, so the far negative end falls just below
            // -1; SetPadAxis clamps it.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // A raw 6000 gives about 0.18 and becomes 0, while 7000 gives about 0.21 and is passed
            // on without rescaling. This also lets a resting stick that is slightly off centre
            // read as 0.
            if (std::fabs(v) < 0.2f) v = 0;  // dead zone
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                in.SetPadAxis(InputSystem::kAxisLeftX, v);
            // SDL's stick y grows downwards, so it is negated to match the engine's y up. Axes
            // other than the left stick's two are ignored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                in.SetPadAxis(InputSystem::kAxisLeftY, -v);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
