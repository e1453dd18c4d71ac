#pragma once
// The flying vehicles' camera: it controls a given drone (the player's drone controls steer
// the drone this camera follows) and chases it from behind and above along its heading.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class DroneController;

class DroneCamera : public Component {
public:
    Ref<DroneController> controlledDrone;
    float distance = 14;        // metres behind
    float height = 4.5f;        // metres above
    float lookHeight = 1.5f;    // metres above the drone's origin
    float followSharpness = 5;  // 1/s

    void SetDrone(DroneController* drone);
    void LateUpdate() override;

private:
    bool snapped_ = false;
};

}  // namespace eng
