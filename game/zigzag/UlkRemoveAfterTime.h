#pragma once
// A short-lived effect (a crash, a coin's sparkle) that destroys itself after a while.

#include "engine/core/component.h"

class UlkRemoveAfterTime : public eng::Component {
public:
    float removeAfter = 1;  // seconds of game time

    void Update() override;
};
