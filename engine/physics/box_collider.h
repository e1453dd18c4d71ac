/*
 * Describes a box as a plain ColliderShape and tells whether such a description still matches the
 * fields.
 */
#pragma once
// A box-shaped collider.

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};  // edge lengths, metres, local space

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShapeKind::Box;
        s.center = center;
        s.size = size;
        s.isTrigger = isTrigger;
        return s;
    }
    // Compares exactly; a field added to shape() needs a test here too.
    bool SameShape(const ColliderShape& s) const override {
        return center == s.center && size == s.size && isTrigger == s.isTrigger;
    }
};

}  // namespace eng
