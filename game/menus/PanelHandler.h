#pragma once
// Gives a panel its default focused button, so keyboard and pad navigation start there, and
// the button that Esc / pad B presses to back out of it. While the panel is up it is a focus
// scope of the UI: when a panel above it closes, the focus comes back to its default.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class PanelHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> defaultSelectedBtn;
    eng::Ref<eng::GameObject> cancelBtn;  // Esc / pad B presses it; empty: the game's own back

    void OnEnable() override;
    void OnDisable() override;
    void ButtonAction(eng::GameObject* button);
};
