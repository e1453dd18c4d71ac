#pragma once
// What drives along the lane runner's road besides the player: traffic, ramp trucks, lifter
// trucks and the pickups, each moving forward at its own pace (0 for a pickup lying on the
// road) and gone once the car has left it far behind.

#include "engine/core/component.h"

class LaneTraffic : public eng::Component {
public:
    float speed = 12;        // units per second along +Z
    float behindLimit = 40;  // units behind the car before it goes
    float aheadLimit = 600;  // units ahead of the car before it goes

    void Update() override;
};
