#pragma once
// A loose prop (a ball) that waits in place until the player's own collider touches it.

#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

class BallPhysics : public StuntTrigger {
public:
    eng::Ref<eng::GameObject> ballRig;  // the object with its own body, at start

    void Start() override { ballRig = &gameObject(); }
    void TriggerEntered(eng::GameObject& other) override;
};
