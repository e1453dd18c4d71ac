#pragma once
// A zigzag corner zone: while the car is inside it (and no revive was granted in the run),
// the controller knows a tap here is a turn at a corner.

#include <string>

#include "game/stunt/StuntTrigger.h"

class TurnTrigger : public StuntTrigger {
public:
    std::string touchTargetTag = "Player";

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
