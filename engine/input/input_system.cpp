/*
 * Collects raw input as queued events and turns it into per-frame button, pointer and axis state
 * that the query methods read. Window and widget calls append to queue_; BeginFrame clears last
 * frame's edges, appends the script events now due, and passes the batch through Apply, which
 * updates the states and drives the UI focus and clicks. States with a fresh edge are listed in
 * fresh_, so the next frame resets just those. Pad axes bypass the queue and take effect at once.
 * BeginFrame must run before a frame's readers, or they see the previous frame's edges.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Null when no engine is running or it has no input system, so callers must check the result.
InputSystem* InputSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

// The pointer aims into the InputSystem itself and is valid only as long as that system lives.
UiEvents* UiEvents::Current() {
    InputSystem* in = InputSystem::Current();
    return in ? &in->ui() : nullptr;
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    queue_.push_back(Event(Event::Kind::Key, down, key));
}

void InputSystem::QueuePad(PadButton button, bool down) {
    Event e(Event::Kind::Pad, down);
    e.padButton = button;
    queue_.push_back(e);
}

void InputSystem::SetVirtualButton(std::string_view name, bool down) {
    // While BeginFrame folds, the current batch is already out of queue_, so a queued event would
    // wait a whole frame; the state is changed directly instead.
    if (folding_) {
        // The first use of a name creates its entry. fresh_ keeps pointers to these states, which
        // works because std::map nodes stay put when other names are added.
        if (down)
            Press(virtual_[std::string(name)]);
        else
            Release(virtual_[std::string(name)]);
        if (down) anyDown_ = true;
        return;
    }
    Event e(Event::Kind::Virtual, down);
    e.name = std::string(name);
    queue_.push_back(std::move(e));
}

void InputSystem::QueuePointer(int kind, Vector2 p, int id) {
    Event e(Event::Kind::Pointer);
    e.pointerKind = kind;
    e.point = p;
    e.id = id;
    queue_.push_back(e);
}

void InputSystem::QueueClick(std::string objectName) {
    Event e(Event::Kind::Click);
    e.name = std::move(objectName);
    queue_.push_back(std::move(e));
}

void InputSystem::QueueReleaseAll() {
    // Releases are queued rather than applied, so the up edges appear in the next folded frame
    // like real ones.
    for (size_t k = 0; k < static_cast<size_t>(KeyCode::Count); ++k)
        if (keys_[k].held) QueueKey(static_cast<KeyCode>(k), false);
    for (size_t b = 0; b < static_cast<size_t>(PadButton::Count); ++b)
        if (pads_[b].held) QueuePad(static_cast<PadButton>(b), false);
    // The pointer is let go where it was last seen, since no newer position is known.
    if (pointer_.held) QueuePointer(kPointerUp, mousePosition_, 0);
    // Axes are levels, not events, so they are zeroed here at once; a stick held over would
    // otherwise keep steering.
    axes_[0] = axes_[1] = 0;
}

void InputSystem::SetPadAxis(int axis, float value) {
    // Axis numbers other than 0 and 1 are ignored, which keeps the write inside axes_.
    if (axis >= 0 && axis < 2) axes_[axis] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::BeginFrame(Engine& engine) {
    // Keys, pad buttons, virtual buttons and the pointer: the ones that went down or up.
    for (State* s : fresh_) {
        // Old edges must go before new events are folded, or this frame's own edges would be
        // wiped. Clearing listed lets the state enter fresh_ again.
        s->NewFrame();
        s->listed = false;
    }
    fresh_.clear();
    anyDown_ = false;
    // Set ahead of the folding loop, because applying events calls into ui_.
    ui_.SetWorld(&engine.world());

    // Due script events go behind whatever the window has already queued, so window events are
    // folded first.
    for (auto& se : script_.TakeDue(engine.clock().realTicks())) {
        // A placeholder that the switch replaces; Event has no default constructor.
        Event e(Event::Kind::Key);
        using K = ScriptedEvent::Kind;
        switch (se.kind) {
            case K::KeyDown:
            case K::KeyUp:
                e = Event(Event::Kind::Key, se.kind == K::KeyDown, se.key);
                break;
            case K::PadDown:
            case K::PadUp:
                e = Event(Event::Kind::Pad, se.kind == K::PadDown);
                e.padButton = se.pad;
                break;
            case K::ButtonDown:
            case K::ButtonUp:
                e = Event(Event::Kind::Virtual, se.kind == K::ButtonDown);
                e.name = se.name;
                break;
            case K::Click:
                e = Event(Event::Kind::Click);
                e.name = se.name;
                break;
        }
        queue_.push_back(std::move(e));
    }

    folding_ = true;
    // An event may queue more (a click whose action presses a virtual button): take turns.
    std::vector<Event> events;
    // Events pushed while the loop runs land in the emptied queue_ and wait for the next
    // BeginFrame, so the vector being iterated never grows.
    events.swap(queue_);
    for (auto& e : events) Apply(engine, e);
    // From here on SetVirtualButton queues again.
    folding_ = false;
    // While a keyboard or pad player is at it, the focus follows panels as they come and go.
    if (ui_.keyboardInUse()) ui_.RepairSelection();
}

// A key or pad button going down or up: its state, the back key, and the menu move it makes
// when it goes down (held keys do not repeat moves).
void InputSystem::ApplyButton(Engine& engine, State& s, bool down, bool isBack, MenuMove move) {
    // Esc / Backspace / pad B over a panel with a back button presses that button, and the
    // game never sees the key (it would act on it a second time: pause again, reopen a dialog).
    if (down && !s.held && move == MenuMove::Cancel && ui_.Cancel()) {
        ui_.SetKeyboardInUse(true);
        // The state stays unheld, so the game reads the key as up. Its address is remembered so
        // that the matching release can be recognised.
        swallowed_.insert(&s);
        return;
    }
    // The release of a swallowed press is dropped too; otherwise the engine would be told of a
    // back key release whose press it never got.
    if (!down && swallowed_.erase(&s) > 0) return;
    // Must be read before Press changes it; it tells a new press from a repeated down event.
    bool wasHeld = s.held;
    if (down) {
        Press(s);
        anyDown_ = true;
    } else {
        Release(s);
    }
    // Both presses and releases are forwarded, so the engine can follow the key's level.
    if (isBack) engine.SetBackKeyDown(down);
    if (!down || wasHeld) return;
    switch (move) {
        case MenuMove::None:
            break;
        case MenuMove::Submit:
            ui_.Submit();
            break;
        // Nothing is left to do: a new Cancel press reaches this point only after ui_.Cancel()
        // above returned false.
        case MenuMove::Cancel:
            break;
        case MenuMove::Left:
            ui_.Navigate(-1, 0);
            break;
        case MenuMove::Right:
            ui_.Navigate(1, 0);
            break;
        case MenuMove::Up:
            // Vertical moves count upwards: Up is +1 and Down is -1.
            ui_.Navigate(0, 1);
            break;
        case MenuMove::Down:
            ui_.Navigate(0, -1);
            break;
    }
}

// Routes one event to the state it changes and to the UI. Keys and pad buttons are first mapped to
// a menu move, so both devices share ApplyButton.
void InputSystem::Apply(Engine& engine, const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key: {
            MenuMove move = MenuMove::None;
            if (e.key == KeyCode::Return || e.key == KeyCode::Space) move = MenuMove::Submit;
            if (e.key == KeyCode::Escape || e.key == KeyCode::Backspace) move = MenuMove::Cancel;
            if (e.key == KeyCode::LeftArrow) move = MenuMove::Left;
            if (e.key == KeyCode::RightArrow) move = MenuMove::Right;
            if (e.key == KeyCode::UpArrow) move = MenuMove::Up;
            if (e.key == KeyCode::DownArrow) move = MenuMove::Down;
            // Backspace cancels a panel like Escape does, but only Escape counts as the engine's
            // back key.
            ApplyButton(engine, keys_[static_cast<size_t>(e.key)], e.down, e.key == KeyCode::Escape,
                        move);
            break;
        }
        case Event::Kind::Pad: {
            MenuMove move = MenuMove::None;
            if (e.padButton == PadButton::A) move = MenuMove::Submit;
            if (e.padButton == PadButton::B || e.padButton == PadButton::Back)
                move = MenuMove::Cancel;
            if (e.padButton == PadButton::DPadLeft) move = MenuMove::Left;
            if (e.padButton == PadButton::DPadRight) move = MenuMove::Right;
            if (e.padButton == PadButton::DPadUp) move = MenuMove::Up;
            if (e.padButton == PadButton::DPadDown) move = MenuMove::Down;
            // B and Back both cancel a panel; only Back is reported as the back key.
            ApplyButton(engine, pads_[static_cast<size_t>(e.padButton)], e.down,
                        e.padButton == PadButton::Back, move);
            break;
        }
        case Event::Kind::Virtual:
            // folding_ is true here, so this changes the state directly instead of queueing the
            // event again.
            SetVirtualButton(e.name, e.down);
            break;
        case Event::Kind::Pointer:
            // The position follows the latest event of any pointer id, and is set before the UI is
            // called.
            mousePosition_ = e.point;
            if (e.pointerKind == kPointerDown) {
                // Only id 0 drives the pointer_ state behind the mouse queries; other ids still
                // set anyDown_ and reach the UI.
                if (e.id == 0) Press(pointer_);
                anyDown_ = true;
                ui_.PointerDown(e.point, e.id);
            } else if (e.pointerKind == kPointerMove) {
                ui_.PointerMove(e.point, e.id);
            } else {
                if (e.id == 0) Release(pointer_);
                ui_.PointerUp(e.point, e.id);
            }
            break;
        case Event::Kind::Click:
            // A click by name goes straight to the UI and leaves the pointer state and position
            // alone.
            ui_.ClickByName(e.name);
            break;
    }
}

// The flag is a pointer to a State member, so this one function answers for down, held and up
// alike.
bool InputSystem::NamedState(std::string_view name, bool State::*flag) const {
    if (name == "Submit")
        return key(KeyCode::Return).*flag || key(KeyCode::Space).*flag || pad(PadButton::A).*flag;
    // Backspace and the pad's Back button are not part of the named "Cancel", although they do
    // cancel panels.
    if (name == "Cancel") return key(KeyCode::Escape).*flag || pad(PadButton::B).*flag;
    return false;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    // find takes the string_view without building a string, and unlike operator[] it adds no entry
    // for an unknown name. A virtual button called "Submit" would combine with the keys of that
    // name.
    auto it = virtual_.find(name);
    return NamedState(name, &State::down) || (it != virtual_.end() && it->second.down);
}

bool InputSystem::GetButton(std::string_view name) const {
    auto it = virtual_.find(name);
    return NamedState(name, &State::held) || (it != virtual_.end() && it->second.held);
}

// With Return and Space both held, letting go of Return sets its up flag, but "Submit" is still
// held through Space, so the result is false until Space goes up too.
bool InputSystem::GetButtonUp(std::string_view name) const {
    auto it = virtual_.find(name);
    bool up = NamedState(name, &State::up) || (it != virtual_.end() && it->second.up);
    return up && !GetButton(name);  // another source still holds it: not released
}

// Opposite directions cancel out: Left and D together give -1 + 1 = 0. Names other than the two
// axes give 0.
float InputSystem::GetAxis(std::string_view name) const {
    float v = 0;
    if (name == "Horizontal") {
        if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A) || GetPadButton(PadButton::DPadLeft))
            v -= 1;
        if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D) || GetPadButton(PadButton::DPadRight))
            v += 1;
        // The stick wins only when it is pushed further than the digital value: with no key, 0.3
        // gives 0.3; with Right held, -0.5 is ignored and the result stays 1.
        if (std::fabs(axes_[kAxisLeftX]) > std::fabs(v)) v = axes_[kAxisLeftX];
    } else if (name == "Vertical") {
        if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S) || GetPadButton(PadButton::DPadDown))
            v -= 1;
        if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W) || GetPadButton(PadButton::DPadUp))
            v += 1;
        if (std::fabs(axes_[kAxisLeftY]) > std::fabs(v)) v = axes_[kAxisLeftY];
    }
    return std::clamp(v, -1.0f, 1.0f);
}

namespace Input {
bool GetKeyDown(KeyCode k) {
    auto* i = InputSystem::Current();
    return i && i->GetKeyDown(k);
}
bool GetKey(KeyCode k) {
    auto* i = InputSystem::Current();
    return i && i->GetKey(k);
}
bool GetKeyUp(KeyCode k) {
    auto* i = InputSystem::Current();
    return i && i->GetKeyUp(k);
}
bool GetButtonDown(std::string_view n) {
    auto* i = InputSystem::Current();
    return i && i->GetButtonDown(n);
}
bool GetButton(std::string_view n) {
    auto* i = InputSystem::Current();
    return i && i->GetButton(n);
}
bool GetButtonUp(std::string_view n) {
    auto* i = InputSystem::Current();
    return i && i->GetButtonUp(n);
}
float GetAxis(std::string_view n) {
    auto* i = InputSystem::Current();
    // With no input system the axis reads as centred.
    return i ? i->GetAxis(n) : 0.0f;
}
bool GetMouseButtonDown(int b) {
    auto* i = InputSystem::Current();
    return i && i->GetMouseButtonDown(b);
}
bool GetMouseButton(int b) {
    auto* i = InputSystem::Current();
    return i && i->GetMouseButton(b);
}
bool GetMouseButtonUp(int b) {
    auto* i = InputSystem::Current();
    return i && i->GetMouseButtonUp(b);
}
bool anyKeyDown() {
    auto* i = InputSystem::Current();
    return i && i->anyKeyDown();
}
}  // namespace Input

}  // namespace eng
