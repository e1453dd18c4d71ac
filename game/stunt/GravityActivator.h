#pragma once
// Drops props when the player drives in: their bodies stop being kinematic and fall.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

class GravityActivator : public StuntTrigger {
public:
    std::string tagToCompare = "Player";
    std::vector<eng::Ref<eng::GameObject>> objectsToActivateGravityUpon;  // objects with bodies

    void TriggerEntered(eng::GameObject& other) override;
};
