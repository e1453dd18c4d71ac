#pragma once
// A sphere-shaped collider.

#include "engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // metres, scaled by the object's largest scale axis

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShapeKind::Sphere;
        s.center = center;
        s.radius = radius;
        s.isTrigger = isTrigger;
        return s;
    }
    bool SameShape(const ColliderShape& s) const override {
        return center == s.center && radius == s.radius && isTrigger == s.isTrigger;
    }
};

}  // namespace eng
