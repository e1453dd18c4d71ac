/*
 * Merges static map pieces into a few meshes and colliders. Pieces arrive in world space and in
 * any order; drawn triangles are grouped by cell, colour and sidedness, solid ones by cell alone.
 * Apart from the hulls, which become objects at once, nothing enters the world until Flush turns
 * each group into a child object and readies the batch for new pieces.
 */
#include "content/openworld/map_batch.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace openworld {

namespace {

// Gives red, green, blue and alpha a byte each, red highest, for use as a map key. Channels are
// clamped and rounded, so 0.5 becomes 128 and nearly equal colours share a key.
uint32_t Pack(const eng::Color& c) {
    auto byte = [](float f) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

void MapBatch::Solid(const eng::Vector3& centre, const eng::Vector3& size, eng::Color color,
                     const eng::Quaternion& rot) {
    Paint(centre, size, color, rot);
    Collider(centre, size, rot);
}

void MapBatch::Collider(const eng::Vector3& centre, const eng::Vector3& size,
                        const eng::Quaternion& rot) {
    // Rounding down keeps cells the same width across zero: at the default size x = -10 is in cell
    // -1 and x = 10 in cell 0. The centre alone decides, so a large box is not split at a border.
    CellSolids& m = solids_[{static_cast<int>(std::floor(centre.x / cell_)),
                             static_cast<int>(std::floor(centre.z / cell_))}];
    // Read before the corners are added: the second box in a cell starts at 8, so its corner 6 is
    // vertex 14.
    const int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < 8; ++i)  // corner i: bit 0 is +x, bit 1 +y, bit 2 +z
        m.vertices.push_back(centre + rot * eng::Vector3((i & 1 ? 0.5f : -0.5f) * size.x,
                                                         (i & 2 ? 0.5f : -0.5f) * size.y,
                                                         (i & 4 ? 0.5f : -0.5f) * size.z));
    // Each quad is cut from its first corner to its third: {0, 2, 6, 4} becomes triangles 0-2-6
    // and 0-6-4.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces)
        m.triangles.insert(m.triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                               base + f[2], base + f[3]});
}

void MapBatch::SolidMesh(const eng::Mesh& mesh, const eng::Vector3& position,
                         const eng::Quaternion& rot, eng::Color color) {
    Draw(mesh, position, rot, color);
    auto& m = solids_[{static_cast<int>(std::floor(position.x / cell_)),
                       static_cast<int>(std::floor(position.z / cell_))}];
    const int base = static_cast<int>(m.vertices.size());
    for (const eng::Vector3& v : mesh.vertices) m.vertices.push_back(position + rot * v);
    for (uint32_t i : mesh.indices) m.triangles.push_back(base + static_cast<int>(i));
}

void MapBatch::Hull(const eng::Vector3& position, const eng::Quaternion& rot,
                    std::vector<eng::Vector3> vertices) {
    // A hull keeps an object of its own, since one convex shape round several pieces would fill
    // the gaps between them. Flush uses the stored pointer, so the object must not be destroyed
    // before then.
    auto* go = w_.Create("Solid");
    go->transform().SetPositionAndRotation(position, rot);
    go->AddComponent<eng::MeshCollider>()->SetConvexHull(std::move(vertices));
    hulls_.push_back(go);
}

void MapBatch::Paint(const eng::Vector3& centre, const eng::Vector3& size, eng::Color color,
                     const eng::Quaternion& rot) {
    Draw(*eng::Primitives::Box(size), centre, rot, color);
}

void MapBatch::Draw(const eng::Mesh& mesh, const eng::Vector3& position, const eng::Quaternion& rot,
                    eng::Color color) {
    const uint32_t packed = Pack(color);
    // The key holds only the rounded colour, so the exact one is kept for Flush. If two colours
    // round to the same key, the later one is used for both.
    colors_[packed] = color;
    const Key key{static_cast<int>(std::floor(position.x / cell_)),
                  static_cast<int>(std::floor(position.z / cell_)), packed, mesh.twoSided};
    eng::Mesh& into = meshes_[key];
    into.twoSided = mesh.twoSided;
    const auto base = static_cast<uint32_t>(into.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        into.vertices.push_back(position + rot * mesh.vertices[i]);
        // Vertices without a normal get up, turned with the piece, so both lists stay equally
        // long.
        into.normals.push_back(rot *
                               (i < mesh.normals.size() ? mesh.normals[i] : eng::Vector3::up()));
    }
    for (uint32_t i : mesh.indices) into.indices.push_back(base + i);
    triangles_ += mesh.triangleCount();
}

eng::GameObject* MapBatch::Flush(const char* name) {
    auto* parent = w_.Create(name);
    for (auto& [key, mesh] : meshes_) {
        auto* go = w_.Create(name, &parent->transform());
        auto* r = go->AddComponent<eng::MeshRenderer>();
        auto shared = std::make_shared<eng::Mesh>(std::move(mesh));
        shared->MarkChanged();
        r->mesh = shared;
        r->color = colors_[std::get<2>(key)];
    }
    for (auto& [cell, m] : solids_) {
        auto* go = w_.Create("Solids", &parent->transform());
        go->AddComponent<eng::MeshCollider>()->SetTriangleMesh(std::move(m.vertices),
                                                               std::move(m.triangles));
    }
    for (auto* h : hulls_) h->transform().SetParent(&parent->transform(), true);
    // The groups have been moved from and must not be reused. The triangle count is left alone and
    // runs on across flushes.
    meshes_.clear();
    solids_.clear();
    hulls_.clear();
    return parent;
}

}  // namespace openworld
