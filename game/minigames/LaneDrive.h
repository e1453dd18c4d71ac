#pragma once
// The lane runner car's drive: forward at the speed PlayerControl works out, and across to the
// lane the player asked for, one lane per request. A ramp-truck jump (PlayerControl off) flies
// on its own; the car lands in the lane nearest to where it comes down.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Rigidbody;
}
class PlayerControl;

class LaneDrive : public eng::Component {
public:
    std::vector<float> lanes{-3.5f, 0, 3.5f};  // world x of each lane, left to right
    float laneGain = 8;       // sideways units per second for each unit off the lane
    float maxSideSpeed = 10;  // units per second

    int targetLane() const { return lane_; }
    // The lane nearest to the car now.
    int NearestLane() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    eng::Ref<PlayerControl> control_;
    eng::Ref<eng::Rigidbody> body_;
    int lane_ = 1;
    bool wasDriving_ = true;
};
