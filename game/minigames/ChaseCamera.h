#pragma once
// A camera that follows an object from behind and above, looking a little ahead of it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class GameObject;
}

class ChaseCamera : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;  // empty: the object tagged "Player"
    eng::Vector3 offset{0, 6, -12};    // from the target, world units
    eng::Vector3 lookAhead{0, 1, 10};
    float sideFollow = 0.6f;    // how much of the target's sideways moves the camera takes
    float heightFollow = 0.8f;  // and of its rises (a jump)

    void LateUpdate() override;
};
