#pragma once
// The marker beside a parked vehicle: when the segment's flying hero reaches it, the hero
// boards the vehicle (GT_ModeHandler::EnableVehicle).

#include "engine/core/component.h"

class CarHolderPoint : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};
