/*
 * Converts keys and pad buttons to and from the names used in scripts. Each name table is indexed
 * by the enum's value, so a lookup by name returns the matching position cast to the enum, and the
 * tables must follow the enum order exactly.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>
#include <string>

namespace eng {
namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// Count fixes the size: a surplus name fails to compile, but a missing one silently leaves an
// empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters because tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A lone digit means the number row: "7" becomes Alpha0 + 7, which is Alpha7.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    if (SameIgnoringCase(name, "Enter")) return KeyCode::Return;
    if (SameIgnoringCase(name, "Esc")) return KeyCode::Escape;
    // Starts at 1 so that "None" counts as unknown.
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (SameIgnoringCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    // Values outside the table, such as Count, read as "None".
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    // Starts at 0, as PadButton has no None entry.
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (SameIgnoringCase(name, kPadNames[i])) return static_cast<PadButton>(i);
    return std::nullopt;
}

}  // namespace eng
