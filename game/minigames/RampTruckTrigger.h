#pragma once
// The ramp at the back of a lane-runner ramp truck: the car that drives onto it is launched
// from the truck's top over the traffic, with a second of booster, its lane controls off until
// it lands.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

class RampTruckTrigger : public eng::Component {
public:
    eng::Ref<eng::GameObject> _CarPosition;  // where the launch starts: the truck's top
    eng::Ref<eng::GameObject> _playercar;
    float Speed = 40;  // units per second along +Z at the launch
    eng::Ref<eng::Rigidbody> _rb;

    static constexpr float kLift = 200;  // units per second, over one frame

    void OnTriggerEnter(eng::Collider& other) override;
};
