/*
 * Holds a mesh collider's geometry and describes it by pointer and version, so the check made
 * every step never compares vertices.
 */
#include "engine/physics/mesh_collider.h"

namespace eng {

void MeshCollider::SetConvexHull(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    triangles_.clear();
    convex_ = true;
    // The vector's address outlives the assignment, so this count is what tells SameShape the
    // geometry changed.
    ++version_;
}

void MeshCollider::SetTriangleMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    convex_ = false;
    ++version_;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex_ ? ColliderShapeKind::ConvexMesh : ColliderShapeKind::TriangleMesh;
    s.center = center;
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    s.meshVersion = version_;
    s.isTrigger = isTrigger;
    return s;
}

}  // namespace eng
