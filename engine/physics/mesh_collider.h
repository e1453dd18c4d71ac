#pragma once
// A collider from vertex and index lists that level code builds: a convex hull of the
// vertices (for moving bodies and ramps) or an exact triangle mesh (static level geometry).

#include <vector>

#include "engine/physics/collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    // A hull of the vertices; triangles are not needed.
    void SetConvexHull(std::vector<Vector3> vertices);
    // An exact static mesh; 3 indices per triangle. On a moving body the hull of the
    // vertices is used instead (moving triangle soups are not supported).
    void SetTriangleMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    bool convex() const { return convex_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    ColliderShape shape() const override;
    bool SameShape(const ColliderShape& s) const override {
        return center == s.center && isTrigger == s.isTrigger && version_ == s.meshVersion &&
               &vertices_ == s.vertices;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = true;
    uint64_t version_ = 0;
};

}  // namespace eng
