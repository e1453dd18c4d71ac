#pragma once
// A figure's ragdoll: every limb a rigid body with a collider, joined to its parent limb by a
// Joint (cone-and-twist at the neck, shoulders, waist and hips; hinges at the elbows and
// knees). Off, the bodies are kinematic and their colliders disabled, and the limbs follow
// the animation; on, the animation player stops and the limbs fall as physics takes them.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Joint;
class Rigidbody;

class Ragdoll : public Component {
public:
    // Bodies non-kinematic and colliders enabled when `on`; kinematic and disabled otherwise
    // (every body and collider under the figure). The animation player stops while on.
    void SetRagdoll(bool on);
    bool ragdollOn() const { return on_; }
    // The same switch over any rig: every Rigidbody below `root` is kinematic exactly when
    // `active` is false and every Collider below it enabled exactly when it is true.
    static void Switch(GameObject& root, bool active);

    // Sets every limb moving at `velocity` (m/s), as the rider leaves a moving bike.
    void Throw(const Vector3& velocity);
    // The fastest limb, m/s.
    float maxLimbSpeed() const;
    std::vector<Rigidbody*> limbs() const;
    std::vector<Joint*> joints() const;

private:
    bool on_ = false;
};

}  // namespace eng
