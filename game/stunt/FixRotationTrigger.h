#pragma once
// A zone that asks the player's vehicle to right itself in the air (a jump's take-off).

#include "game/stunt/StuntTrigger.h"

class FixRotationTrigger : public StuntTrigger {
public:
    void TriggerEntered(eng::GameObject& other) override;
};
