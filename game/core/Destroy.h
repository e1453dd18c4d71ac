#pragma once
// Removes its object 2 s of game time after it starts (short-lived effects).

#include "engine/core/component.h"

class Destroy : public eng::Component {
public:
    static constexpr float kLifetime = 2.0f;  // seconds of game time

    void Start() override;
};
