#pragma once
// A triangle mesh in the game's frame: positions, per-vertex normals and triangle indices.
// Meshes are shared (std::shared_ptr) between renderers; the renderer uploads one copy and
// re-uploads when `version` changes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/check.h"

namespace eng {

class Mesh;

// A simpler mesh the renderer may draw in place of another while that one is small on the
// screen; `error` is how far (metres) its surface departs from the other's at most.
struct MeshLod {
    std::shared_ptr<Mesh> mesh;
    float error = 0;
};

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // one per vertex; RecalculateNormals fills them
    std::vector<uint32_t> indices;  // three per triangle
    // Drawn from both sides. False only for closed meshes wound clockwise as seen from outside
    // (the generated pieces), whose far sides are then skipped.
    bool twoSided = true;

    // Area-weighted normals of the triangles sharing each vertex: shared vertices come out
    // smooth, split vertices flat (what low-poly content wants on hard edges).
    void RecalculateNormals();
    // Call after editing the lists so the renderer uploads again.
    void MarkChanged() {
        SKV_CHECK(!frozen_.on, "a shared mesh is never edited: edit a mesh of your own");
        ++version_;
    }
    // Shared by every piece drawn with it (Primitives::Shared): from then on an edit aborts,
    // as it would change all of them. A copy of a frozen mesh is a mesh of its own.
    void Freeze() { frozen_.on = true; }
    bool frozen() const { return frozen_.on; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices.size() / 3; }
    void Bounds(Vector3* min, Vector3* max) const;
    // A sphere around every vertex (culling), kept until the mesh changes.
    void BoundingSphere(Vector3* centre, float* radius) const;
    // Appends another mesh, moved by `offset`.
    void Append(const Mesh& other, const Vector3& offset = Vector3::zero());

    // Stand-ins for drawing, least error first, made for the mesh as it is now: once the
    // mesh changes (MarkChanged) they no longer match it and are not used.
    void SetLods(std::vector<MeshLod> lods);
    // The coarsest stand-in departing by at most `metres`, or nullptr (draw this mesh).
    const MeshLod* LodFor(float metres) const;
    const std::vector<MeshLod>& lods() const { return lods_; }

private:
    struct Frozen {
        bool on = false;
        Frozen() = default;
        Frozen(const Frozen&) {}
        Frozen& operator=(const Frozen&) { return *this; }
    };
    std::vector<MeshLod> lods_;
    uint64_t lodsVersion_ = 0;  // the version the stand-ins were made for
    uint64_t version_ = 1;
    mutable uint64_t sphereVersion_ = 0;
    mutable Vector3 sphereCentre_;
    mutable float sphereRadius_ = 0;
    Frozen frozen_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
