/*
 * Keeps a list of timed input events, filled by direct calls or from script text, and hands out
 * those whose time has come. The adding methods convert seconds to ticks through At and append
 * through Add, which only notes whether time order was broken. TakeDue sorts when needed and
 * advances next_ past what it returns. Parse builds a whole script in a separate object first, so
 * a bad line adds nothing.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/atomic_file.h"

namespace eng {

namespace {
// One year, or 31,536,000 seconds; the limit keeps the tick conversion in range.
constexpr double kLatestSeconds = 365.0 * 24 * 3600;

Ticks At(double seconds) {
    // NaN, both infinities and negative times become 0, while finite times beyond a year are
    // capped by the min below.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    return SecondsToTicks(std::min(seconds, kLatestSeconds));
}
}  // namespace

void ScriptedInput::Add(ScriptedEvent e) {
    // Only pending events matter, so the check is skipped when all have been taken. Adding 1 s
    // after a pending 2 s clears sorted_; an equal time does not.
    if (events_.size() > next_ && e.at < events_.back().at) sorted_ = false;
    events_.push_back(std::move(e));
}

void ScriptedInput::PressKey(double t, KeyCode k) {
    Add({At(t), ScriptedEvent::Kind::KeyDown, k, PadButton::A, {}});
}
void ScriptedInput::ReleaseKey(double t, KeyCode k) {
    Add({At(t), ScriptedEvent::Kind::KeyUp, k, PadButton::A, {}});
}
// A tap is two separate events: at 2 s with a hold of 0.1 they fall due at 2.0 and 2.1. If one
// frame covers both, the key goes down and up within it.
void ScriptedInput::TapKey(double t, KeyCode k, double hold) {
    PressKey(t, k);
    ReleaseKey(t + hold, k);
}
void ScriptedInput::PressPad(double t, PadButton b) {
    Add({At(t), ScriptedEvent::Kind::PadDown, KeyCode::None, b, {}});
}
void ScriptedInput::ReleasePad(double t, PadButton b) {
    Add({At(t), ScriptedEvent::Kind::PadUp, KeyCode::None, b, {}});
}
void ScriptedInput::PressButton(double t, std::string name) {
    Add({At(t), ScriptedEvent::Kind::ButtonDown, KeyCode::None, PadButton::A, std::move(name)});
}
void ScriptedInput::ReleaseButton(double t, std::string name) {
    Add({At(t), ScriptedEvent::Kind::ButtonUp, KeyCode::None, PadButton::A, std::move(name)});
}
void ScriptedInput::TapButton(double t, std::string name, double hold) {
    // The name is copied here because the release below still needs it.
    PressButton(t, name);
    ReleaseButton(t + hold, std::move(name));
}
void ScriptedInput::Click(double t, std::string objectName) {
    Add({At(t), ScriptedEvent::Kind::Click, KeyCode::None, PadButton::A, std::move(objectName)});
}

std::vector<ScriptedEvent> ScriptedInput::TakeDue(Ticks now) {
    // Most frames nothing is due: the list is in time order, so its next event tells.
    if (next_ == events_.size() || (sorted_ && events_[next_].at > now)) return {};
    const auto first = events_.begin() + static_cast<std::ptrdiff_t>(next_);
    if (!sorted_) {
        // Sorting begins at next_; the entries before it have been taken and moved from.
        std::stable_sort(first, events_.end(), [](const ScriptedEvent& a, const ScriptedEvent& b) {
            return a.at < b.at;
        });
        sorted_ = true;
    }
    // Finds the first event later than now, so one due exactly now is included: with times 1, 2,
    // 2, 3 and now at 2, three are taken.
    auto end = std::upper_bound(first, events_.end(), now,
                                [](Ticks t, const ScriptedEvent& x) { return t < x.at; });
    std::vector<ScriptedEvent> due(std::make_move_iterator(first), std::make_move_iterator(end));
    // The index is worked out before clear or erase below invalidates the iterators.
    next_ = static_cast<size_t>(end - events_.begin());
    // Taken events are dropped once they are half the list: each one is moved O(1) times.
    if (next_ == events_.size()) {
        events_.clear();
        next_ = 0;
    } else if (next_ > events_.size() / 2) {
        // With 10 events, taking 5 leaves the list alone; taking 6 erases those and shifts the
        // other 4 down.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
    return due;
}

bool ScriptedInput::Parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    // Events gather here and are merged only after the last line parses, so a failure leaves the
    // existing list unchanged.
    ScriptedInput staging;
    while (std::getline(in, line)) {
        ++number;
        // Comments are cut before splitting, so a name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeWord, what;
        if (!(words >> timeWord)) continue;
        double t = 0;
        auto [p, ec] = std::from_chars(timeWord.data(), timeWord.data() + timeWord.size(), t);
        // Seconds of a run: finite, not negative, below a year (the tick count must not overflow).
        if (ec != std::errc() || p != timeWord.data() + timeWord.size() || !std::isfinite(t) ||
            t < 0 || t > kLatestSeconds)
            return fail("bad time \"" + timeWord + "\"");
        if (!(words >> what)) return fail("missing event after the time");
        if (what == "click") {
            std::string rest;
            std::getline(words, rest);
            // Trimming \r as well lets files with Windows line endings work. For " Play Button\r",
            // b is 1 and e is 11, which gives the 11 characters of "Play Button".
            size_t b = rest.find_first_not_of(" \t\r");
            size_t e = rest.find_last_not_of(" \t\r");
            if (b == std::string::npos) return fail("click needs an object name");
            staging.Click(t, rest.substr(b, e - b + 1));
            continue;
        }
        std::string action, name;
        // The name is a single word here, unlike for click, and anything after it is ignored.
        if (!(words >> action >> name))
            return fail("expected: <time> " + what + " down|up|tap <name>");
        if (action != "down" && action != "up" && action != "tap")
            return fail("unknown action \"" + action + "\"");
        if (what == "key") {
            auto k = KeyCodeFromName(name);
            if (!k) return fail("unknown key \"" + name + "\"");
            if (action == "down")
                staging.PressKey(t, *k);
            else if (action == "up")
                staging.ReleaseKey(t, *k);
            else
                staging.TapKey(t, *k);
        } else if (what == "pad") {
            auto b = PadButtonFromName(name);
            if (!b) return fail("unknown pad button \"" + name + "\"");
            // A tap passes both this test and the last one, giving a press at t and a release
            // kTapSeconds later.
            if (action != "up") staging.PressPad(t, *b);
            if (action == "up") staging.ReleasePad(t, *b);
            if (action == "tap") staging.ReleasePad(t + kTapSeconds, *b);
        } else if (what == "button") {
            if (action == "down")
                staging.PressButton(t, name);
            else if (action == "up")
                staging.ReleaseButton(t, name);
            else
                staging.TapButton(t, name);
        } else {
            return fail("unknown event \"" + what + "\"");
        }
    }
    // Add compares each event with those already pending here, so merging a script that starts
    // earlier marks the list for sorting.
    for (auto& e : staging.events_) Add(std::move(e));
    return true;
}

bool ScriptedInput::LoadFile(const std::filesystem::path& file, std::string* error) {
    auto text = ReadFile(file);
    if (!text) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    // Parse errors carry the line number but not the file name.
    return Parse(*text, error);
}

}  // namespace eng
