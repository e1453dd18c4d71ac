#pragma once
// A screen that shows the coin balance (the main menu). Rewards that pay coins ask it to
// refresh, which also saves the progress.

#include "engine/core/component.h"

class ICoinDisplay : public eng::Component {
public:
    virtual void updateCoinText() = 0;
};
