#pragma once
// Gives a panel its default focused button, so keyboard and pad navigation start there.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class PanelHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> defaultSelectedBtn;

    void OnEnable() override;
    void ButtonAction(eng::GameObject* button);
};
