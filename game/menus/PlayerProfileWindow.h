#pragma once
// A profile panel whose only action is closing itself.

#include "engine/core/component.h"

class PlayerProfileWindow : public eng::Component {
public:
    void DisableWindow();
};
