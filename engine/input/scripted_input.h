#pragma once
// Timed input for headless runs and tests: key, controller and virtual-button presses and UI
// clicks by object name, each due at a moment of simulated real time. The input system
// delivers every event in the first frame whose clock has reached its time, in time order.
//
// Script files hold one event per line ('#' starts a comment):
//   1.5 key down Space        1.5 key up Space        2 key tap Return
//   3 button down NOS         4 button up NOS         5 button tap LEFT
//   6 pad tap A               7 click PlayButton      (object names may hold spaces)

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/time/clock.h"

namespace eng {

struct ScriptedEvent {
    enum class Kind { KeyDown, KeyUp, PadDown, PadUp, ButtonDown, ButtonUp, Click };
    Ticks at = 0;  // simulated real time, microseconds since start
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    PadButton pad = PadButton::A;
    std::string name;  // virtual button or object
};

class ScriptedInput {
public:
    static constexpr double kTapSeconds = 0.1;  // how long a "tap" holds its key

    void PressKey(double atSeconds, KeyCode key);
    void ReleaseKey(double atSeconds, KeyCode key);
    void TapKey(double atSeconds, KeyCode key, double holdSeconds = kTapSeconds);
    void PressPad(double atSeconds, PadButton b);
    void ReleasePad(double atSeconds, PadButton b);
    void PressButton(double atSeconds, std::string name);
    void ReleaseButton(double atSeconds, std::string name);
    void TapButton(double atSeconds, std::string name, double holdSeconds = kTapSeconds);
    void Click(double atSeconds, std::string objectName);

    // Adds the events of a script text; false with *error set ("line 3: unknown key ...").
    bool Parse(const std::string& text, std::string* error);
    bool LoadFile(const std::filesystem::path& file, std::string* error);

    // Removes and returns the events due at `now`, in time order (ties: order added).
    std::vector<ScriptedEvent> TakeDue(Ticks now);
    bool empty() const { return pending() == 0; }
    size_t pending() const { return events_.size() - next_; }

private:
    void Add(ScriptedEvent e);
    // Events are appended as they come and sorted (stably: ties keep the order added) when
    // next taken, so a script in any line order loads in n log n; the ones already taken sit
    // before next_ until the front is dropped in one go.
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    bool sorted_ = true;
};

}  // namespace eng
