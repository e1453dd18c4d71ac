#pragma once
// What a collision callback receives: the other collider and body, where they touch and how
// fast they met. Valid only during the callback.

#include <vector>

#include "engine/core/math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector3 point;         // world space, on the other collider's surface
    Vector3 normal;        // world space, pointing from the other collider towards this one
    float separation = 0;  // metres; negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or nullptr for static geometry
    GameObject* gameObject = nullptr;  // the other collider's object
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
    Vector3 relativeVelocity;            // m/s: this body's velocity minus the other's
};

}  // namespace eng
