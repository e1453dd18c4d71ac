#pragma once
// The player's input for this frame. Events from the window (keys, mouse, touch, game
// controllers), from on-screen widgets and from a script are queued as they come and folded
// in at the start of each frame, so every reader in a frame sees the same states:
// "down" and "up" are true only in the frame a press began or ended (both, for a press that
// began and ended within one frame), "held" while it lasts.
//
// Named buttons: "Submit" (Return, Space, pad A), "Cancel" (Escape, pad B), and any virtual
// button by name ("NOS", "LEFT", "RIGHT"), driven by on-screen widgets or scripts. Escape and
// the pad's Back button are the back key.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/engine.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_events.h"

namespace eng {

class InputSystem : public EngineSystem {
public:
    static InputSystem* Current();

    // --- sources (queue now, fold in at the next frame's start) ---
    void QueueKey(KeyCode key, bool down);
    void QueuePad(PadButton button, bool down);
    // Outside the frame start it is queued; during it (an on-screen widget pressed by a
    // finger) it takes effect in this frame.
    void SetVirtualButton(std::string_view name, bool down);
    void QueuePointer(int kind, Vector2 screenPoint, int id = 0);  // kind: see Pointer*
    void QueueClick(std::string objectName);
    // The window lost focus: keys and buttons held now will get no release, so release them.
    void QueueReleaseAll();
    // Left stick and triggers, -1..1, as the controller reports them.
    void SetPadAxis(int axis, float value);
    static constexpr int kPointerDown = 0, kPointerMove = 1, kPointerUp = 2;
    static constexpr int kAxisLeftX = 0, kAxisLeftY = 1;  // y up

    // --- this frame's state ---
    bool GetKeyDown(KeyCode k) const { return key(k).down; }
    bool GetKey(KeyCode k) const { return key(k).held; }
    bool GetKeyUp(KeyCode k) const { return key(k).up; }
    bool GetPadButtonDown(PadButton b) const { return pad(b).down; }
    bool GetPadButton(PadButton b) const { return pad(b).held; }
    // Named inputs and virtual buttons.
    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // "Horizontal" / "Vertical": arrows and A/D, W/S, the pad's stick and d-pad; -1..1.
    float GetAxis(std::string_view name) const;
    // The primary pointer (mouse button 0 or the first finger).
    bool GetMouseButtonDown(int button) const { return button == 0 && pointer_.down; }
    bool GetMouseButton(int button) const { return button == 0 && pointer_.held; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointer_.up; }
    Vector2 mousePosition() const { return mousePosition_; }  // screen pixels, y up
    bool anyKeyDown() const { return anyDown_; }

    ScriptedInput& script() { return script_; }
    UiEvents& ui() { return ui_; }

    void BeginFrame(Engine& engine) override;

private:
    struct State {
        bool held = false, down = false, up = false;
        bool listed = false;  // in fresh_
        void Press() {
            if (!held) down = true;
            held = true;
        }
        void Release() {
            if (held) up = true;
            held = false;
        }
        void NewFrame() { down = up = false; }
    };
    // The states whose "down" or "up" is set: the next frame clears just these.
    std::vector<State*> fresh_;
    void Press(State& s) {
        s.Press();
        Listed(s);
    }
    void Release(State& s) {
        s.Release();
        Listed(s);
    }
    void Listed(State& s) {
        if ((s.down || s.up) && !s.listed) {
            s.listed = true;
            fresh_.push_back(&s);
        }
    }
    struct Event {
        enum class Kind { Key, Pad, Virtual, Pointer, Click };
        explicit Event(Kind k, bool d = false, KeyCode kc = KeyCode::None)
            : kind(k), down(d), key(kc) {}
        Kind kind;
        bool down = false;
        KeyCode key = KeyCode::None;
        PadButton padButton = PadButton::A;
        std::string name;
        int pointerKind = 0, id = 0;
        Vector2 point;
    };
    const State& key(KeyCode k) const { return keys_[static_cast<size_t>(k)]; }
    const State& pad(PadButton b) const { return pads_[static_cast<size_t>(b)]; }
    enum class MenuMove { None, Submit, Cancel, Left, Right, Up, Down };
    void Apply(Engine& engine, const Event& e);
    void ApplyButton(Engine& engine, State& s, bool down, bool isBack, MenuMove move);
    // Keys and pad buttons behind a named input ("Submit", "Cancel"); empty for others.
    bool NamedState(std::string_view name, bool State::*flag) const;

    State keys_[static_cast<size_t>(KeyCode::Count)];
    State pads_[static_cast<size_t>(PadButton::Count)];
    std::map<std::string, State, std::less<>> virtual_;
    State pointer_;
    std::set<const State*> swallowed_;  // keys whose press went to a panel's back button
    Vector2 mousePosition_;
    float axes_[2] = {0, 0};
    bool anyDown_ = false;
    bool folding_ = false;
    std::vector<Event> queue_;
    ScriptedInput script_;
    UiEvents ui_;
};

// Game-facing shorthands over the running engine's input (all false without one).
namespace Input {
bool GetKeyDown(KeyCode k);
bool GetKey(KeyCode k);
bool GetKeyUp(KeyCode k);
bool GetButtonDown(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonUp(std::string_view name);
float GetAxis(std::string_view name);
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
bool anyKeyDown();  // any key, pad button, press or touch began this frame
}  // namespace Input

}  // namespace eng
