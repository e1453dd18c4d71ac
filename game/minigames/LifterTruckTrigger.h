#pragma once
// The loading ramp of a lane-runner lifter truck: the car that drives onto it starts a ride,
// a few seconds of booster during which traffic hits cost nothing from the budget; the
// lifter leaves the road with the car's ride.

#include "engine/core/component.h"

class LifterTruckTrigger : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;

private:
    bool used_ = false;
};
