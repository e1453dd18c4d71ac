#pragma once
// A capsule: a cylinder with round ends, along one local axis.

#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // end to end, metres (at least twice the radius)
    int direction = 1;    // axis: 0 X, 1 Y, 2 Z

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShapeKind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        s.isTrigger = isTrigger;
        return s;
    }
    bool SameShape(const ColliderShape& s) const override {
        return center == s.center && radius == s.radius && height == s.height &&
               direction == s.direction && isTrigger == s.isTrigger;
    }
};

}  // namespace eng
