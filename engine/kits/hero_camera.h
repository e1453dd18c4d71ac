#pragma once
// The hero's orbit camera: looks at the followed character from `distance` behind, at a yaw
// and pitch the player turns, pulled in when a wall stands between them. RealignBehind puts
// it straight behind the character again (after a spawn or a reset).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;

class HeroCamera : public Component {
public:
    Ref<GameObject> target;   // the followed character
    float distance = 5;       // metres from the look point
    float lookHeight = 1.5f;  // metres above the character's origin
    float yaw = 0;            // degrees round the character (0 looks along +Z)
    float pitch = 15;         // degrees down
    float minPitch = -30, maxPitch = 70;
    float followSharpness = 10;  // 1/s

    void SetTarget(GameObject* character);
    // Straight behind the character, at once.
    void RealignBehind();
    void Orbit(float yawDegrees, float pitchDegrees);
    void LateUpdate() override;

private:
    Vector3 Wanted(const Vector3& look) const;
    bool snapped_ = false;
};

}  // namespace eng
