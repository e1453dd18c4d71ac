#pragma once
// Common base of the collision shapes. A collider on an object with a Rigidbody (or below
// one) moves with that body; without one it is static level geometry. A trigger collider
// reports overlaps (OnTriggerEnter / OnTriggerExit) instead of pushing bodies apart.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class PhysicsSystem;
class Rigidbody;

enum class ColliderShapeKind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

// The shape a collider describes, in its object's local space (before its scale).
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};                           // box edges, metres
    float radius = 0.5f;                             // sphere and capsule, metres
    float height = 2.0f;                             // capsule, end to end, metres
    int direction = 1;                               // capsule axis: 0 X, 1 Y, 2 Z
    const std::vector<Vector3>* vertices = nullptr;  // meshes
    const std::vector<int>* triangles = nullptr;     // triangle mesh: 3 indices per triangle
    uint64_t meshVersion = 0;
    bool isTrigger = false;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Vector3 center;  // offset of the shape from the object's origin, local space
    bool isTrigger = false;

    // The body this collider moves with (on its object or a parent), or nullptr.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;
    // Whether `built` still describes this collider (checked every step, so kept cheap).
    virtual bool SameShape(const ColliderShape& built) const { return shape() == built; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // set while registered
    uint32_t physicsId_ = 0;           // registration order in the system; 0 when not registered
};

}  // namespace eng
