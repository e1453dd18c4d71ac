#include "engine/render/mesh.h"

#include <algorithm>

namespace eng {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise seen from outside in a left-handed frame: (b-a) x (c-a) points outward.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product's length is twice the triangle's area, so summing before normalizing
        // gives larger triangles more weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices without a usable triangle, or whose normals cancel out, point up.
    for (auto& n : normals) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3::up();
    MarkChanged();
}

void Mesh::Bounds(Vector3* mn, Vector3* mx) const {
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    if (vertices.empty()) lo = hi = Vector3::zero();
    *mn = lo;
    *mx = hi;
}

void Mesh::BoundingSphere(Vector3* centre, float* radius) const {
    // Versions start at 1 and this stamp at 0, so the first call always computes.
    if (sphereVersion_ != version_) {
        Vector3 lo, hi;
        Bounds(&lo, &hi);
        sphereCentre_ = (lo + hi) * 0.5f;
        sphereRadius_ = 0;
        for (auto& v : vertices)
            sphereRadius_ = std::max(sphereRadius_, Vector3::Distance(v, sphereCentre_));
        sphereVersion_ = version_;
    }
    *centre = sphereCentre_;
    *radius = sphereRadius_;
}

void Mesh::SetLods(std::vector<MeshLod> lods) {
    SKV_CHECK(!frozen_.on, "a shared mesh is never edited: edit a mesh of your own");
    lods_ = std::move(lods);
    lodsVersion_ = version_;
}

const MeshLod* Mesh::LodFor(float metres) const {
    if (lodsVersion_ != version_) return nullptr;
    const MeshLod* best = nullptr;
    for (const MeshLod& l : lods_) {
        // Relies on ascending errors: with 0.1, 0.5 and 2, a limit of 1 metre picks 0.5.
        if (l.error > metres) break;
        best = &l;
    }
    return best;
}

void Mesh::Append(const Mesh& o, const Vector3& offset) {
    // Taken before vertices are added: with 4 already here, the other mesh's index 2 becomes 6.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (auto& v : o.vertices) vertices.push_back(v + offset);
    for (size_t i = 0; i < o.vertices.size(); ++i)
        normals.push_back(i < o.normals.size() ? o.normals[i] : Vector3::up());
    for (uint32_t i : o.indices) indices.push_back(base + i);
    MarkChanged();
}

}  // namespace eng
