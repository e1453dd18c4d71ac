#pragma once
// A scene object that removes itself when it enters a volume whose object is tagged "Enemy"
// (the clear-the-lot cars leave the scene this way once they are off the ramp).

#include "engine/core/component.h"

class CarDestroyer : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};
