#pragma once
// What the offer panels do with their watch button and their optional message.

#include <string>

#include "engine/core/handle.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace menus {

// Shows the button and makes it pressable and pulsing, or stops both.
void SetButtonLive(const eng::Ref<eng::Button>& button, bool live);
// Sends the named message when both are set (no receiver is fine).
void SendOptional(const eng::Ref<eng::GameObject>& target, const std::string& message);

}  // namespace menus
