#pragma once
// The motorbike's camera: behind and above its follow target, turning with the bike's heading
// but never rolling with its lean (a leaning horizon is hard to ride by).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;

class BikeCamera : public Component {
public:
    Ref<GameObject> target;     // the followed bike
    float distance = 4.5f;      // metres behind it
    float height = 1.8f;        // metres above it
    float lookHeight = 0.9f;    // metres above its origin the camera looks at
    float followSharpness = 7;  // 1/s
    float turnSharpness = 9;    // 1/s

    void SetTarget(GameObject* bike);
    void SnapToTarget();
    void LateUpdate() override;

private:
    Vector3 WantedPosition(const Transform& t) const;
    bool snapped_ = false;
};

}  // namespace eng
