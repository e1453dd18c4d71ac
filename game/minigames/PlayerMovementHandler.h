#pragma once
// The clear-the-lot gate at the foot of the ramp: the car that reaches it stops the queue, and
// the player's touch sends it onto the ramp.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/minigames/RampPlayerCarHandler.h"

class PlayerMovementHandler : public eng::Component {
public:
    eng::Ref<RampPlayerCarHandler> SelectedPlayerCarHandler;  // the car held at the gate

    static constexpr float kStartDelay = 1;  // seconds of game time before the queue rolls

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
