/*
 * Defines the ground as a height function of position and samples it into chunks of drawn meshes
 * and colliders. Height blends the lake, hills, rim and flat bands, and both Normal and Build go
 * through it, so objects placed by its result match the ground at the grid's corners. Nothing is
 * cached: the shape fields must be set before Build, and changing them later alters the queries
 * but not the chunks already made.
 */
#include "content/openworld/map_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace openworld {

namespace {

using eng::Vector2;
using eng::Vector3;

// Eases from 0 at edge0 to 1 at edge1 with no slope at either end, so blended ground meets its
// surroundings without a crease. Smooth(0, 40, 10) has t = 0.25 and gives 0.0625 * 2.5, about
// 0.16. The two edges must differ.
float Smooth(float edge0, float edge1, float x) {
    const float t = eng::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// The projection is clamped to the segment, so a band ends in a half circle. When a equals b, t is
// 0 and the result is the distance to that point, which makes round yards possible.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0 ? eng::Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0;
    const Vector2 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The ground's colours: grass on the plain, darker grass up the hills, rock on steep or high
// ground, sand in the lake.
enum Ground { kGrass, kUpland, kRock, kSand, kGroundCount };
// Indexed by Ground, so the order must follow the enum.
const std::array<eng::Color, kGroundCount> kGroundColors{
    eng::Color::FromBytes(104, 160, 84), eng::Color::FromBytes(80, 132, 70),
    eng::Color::FromBytes(134, 126, 114), eng::Color::FromBytes(206, 188, 136)};

// The order of the tests is their priority: ground below -0.3 is sand even where steep, and steep
// ground is rock at any greater height. upness is the y of a unit normal, so 0.82 means a slope of
// about 35 degrees.
Ground Classify(float height, float upness) {
    if (height < -0.3f) return kSand;
    if (upness < 0.82f || height > 70) return kRock;
    if (height > 18) return kUpland;
    return kGrass;
}

// A hill's height over the plain at (x, z): a cosine from its plateau to its foot.
float Bump(const MapHill& hill, float x, float z) {
    const float dx = x - hill.centre.x, dz = z - hill.centre.y;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d >= hill.radius) return 0;
    // t stays 0 across the plateau, which keeps the top level. With radius 150, plateau 18 and
    // height 45, a point 84 m out has t = 66 / 132 = 0.5 and rises 22.5 m. The plateau must be
    // smaller than the radius.
    const float t = std::max(d - hill.plateau, 0.0f) / (hill.radius - hill.plateau);
    return hill.height * (0.5f + 0.5f * std::cos(eng::kPi * t));
}

}  // namespace

float MapTerrain::LakeInside(float x, float z) const {
    // Signed distance to a rounded rectangle, negated so that inside is positive.
    const float qx = std::fabs(x - lakeCentre.x) - (lakeHalf.x - lakeCorner);
    const float qz = std::fabs(z - lakeCentre.y) - (lakeHalf.y - lakeCorner);
    const float ox = std::max(qx, 0.0f), oz = std::max(qz, 0.0f);
    // Outside the inset rectangle the root gives the distance to it; inside, the root is 0 and the
    // second term gives the negative depth to the nearest side. At the centre of the default lake
    // qx is -120 and qz is -70, so the function returns 70 + 80 = 150, the distance to the nearer
    // shore.
    const float outside = std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0f);
    return -(outside - lakeCorner);
}

float MapTerrain::FlatDistance(float x, float z) const {
    // Also the result when there are no bands, so a test for clearance then passes.
    float best = 1e9f;
    for (const MapFlat& f : flats)
        best = std::min(best, SegmentDistance({x, z}, f.a, f.b) - f.halfWidth);
    return best;
}

float MapTerrain::Height(float x, float z) const {
    const float inside = LakeInside(x, z);
    if (inside > 0) {
        // Within the lake only islands are added; hills, rim and bands are left out. The depth
        // starts at 0 on the shore line, where the land is also held to 0, so the two sides join.
        float h = lakeBed * Smooth(0, beach, inside);
        for (const MapHill& isle : islands) h += Bump(isle, x, z);
        return h;
    }
    float h = 0;
    for (const MapHill& hill : hills) h += Bump(hill, x, z);
    // Taking the larger axis makes the rim follow the sides of the square map instead of a circle.
    const float edge = std::max(std::fabs(x), std::fabs(z));
    h += rimHeight * Smooth(rimStart, size * 0.5f, edge);
    // Flat bands and the lake's shore hold the ground down to the plain.
    float keep = Smooth(0, 40, -inside);
    for (const MapFlat& f : flats) {
        const float d = SegmentDistance({x, z}, f.a, f.b) - f.halfWidth;
        // The smallest factor wins instead of a product, so overlapping bands do not press the
        // ground lower than the stronger one alone. Inside a band d is negative and the ground is
        // exactly 0; with a blend of 50, half the height is back 25 m out.
        keep = std::min(keep, Smooth(0, f.blend, d));
    }
    return h * keep;
}

// Compares heights half a cell to each side: a rise of 25 over a 25 m cell gives (-25, 25, 0), a
// 45 degree slope. Because it uses Height and not the triangles, neighbouring chunks get equal
// normals along their shared edge.
Vector3 MapTerrain::Normal(float x, float z) const {
    const float e = cell * 0.5f;
    const float dx = Height(x + e, z) - Height(x - e, z);
    const float dz = Height(x, z + e) - Height(x, z - e);
    return Vector3(-dx, 2 * e, -dz).normalized();
}

MapTerrain::Figures MapTerrain::Build(eng::World& w) const {
    Figures fig;
    auto* root = w.Create("Terrain");
    const int cellsPerSide = static_cast<int>(std::lround(size / cell));
    // The division drops any remainder, so the cells per side should be a multiple of chunkCells.
    // The defaults give 80 cells and 10 chunks.
    const int chunksPerSide = cellsPerSide / chunkCells;
    const float half = size * 0.5f;
    const int n = chunkCells;
    for (int cz = 0; cz < chunksPerSide; ++cz)
        for (int cx = 0; cx < chunksPerSide; ++cx) {
            const float x0 = -half + cx * n * cell, z0 = -half + cz * n * cell;
            // Heights of the chunk's grid at full detail.
            std::vector<float> hs((n + 1) * (n + 1));
            // One more sample than cells per side, so neighbouring chunks both hold their shared
            // edge.
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    hs[j * (n + 1) + i] = Height(x0 + i * cell, z0 + j * cell);
            auto H = [&](int i, int j) { return hs[j * (n + 1) + i]; };
            auto P = [&](int i, int j) { return Vector3(x0 + i * cell, H(i, j), z0 + j * cell); };

            // One mesh per ground colour and detail step (1 = full, then 2, 4, ... cells).
            struct Level {
                int step;
                float error;
                std::array<eng::Mesh, kGroundCount> meshes;
            };
            std::vector<Level> levels;
            // Eight cells give steps 1, 2, 4 and 8. chunkCells must be a power of two, or the last
            // coarse quad would read beyond the sampled grid.
            for (int step = 1; step <= n; step *= 2) {
                Level lv{step, 0, {}};
                for (int j = 0; j < n; j += step)
                    for (int i = 0; i < n; i += step) {
                        const Vector3 a = P(i, j), b = P(i, j + step), c = P(i + step, j + step),
                                      d = P(i + step, j);
                        // Both triangles wind so that their cross product points up, which
                        // Classify relies on for steepness.
                        const Vector3 tri[2][3] = {{a, b, c}, {a, c, d}};
                        for (const auto& t : tri) {
                            const Vector3 centre = (t[0] + t[1] + t[2]) * (1.0f / 3);
                            const Vector3 up =
                                Vector3::Cross(t[1] - t[0], t[2] - t[0]).normalized();
                            eng::Mesh& m = lv.meshes[Classify(centre.y, up.y)];
                            // Each triangle brings its own three vertices, so it can land in a
                            // different colour's mesh from its neighbour.
                            const auto base = static_cast<uint32_t>(m.vertices.size());
                            for (const Vector3& v : t) {
                                m.vertices.push_back(v);
                                m.normals.push_back(Normal(v.x, v.z));
                            }
                            m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
                        }
                        // How far the coarse quad departs from the full grid under it.
                        for (int v = 0; v <= step; ++v)
                            for (int u = 0; u <= step; ++u) {
                                const float fu = static_cast<float>(u) / step,
                                            fv = static_cast<float>(v) / step;
                                const float ha = a.y, hb = b.y, hc = c.y, hd = d.y;
                                // Follows the same a-c cut as the triangles: a, b, c where fv >=
                                // fu, otherwise a, c, d. In the middle of a quad it is the mean of
                                // ha and hc. The largest gap in the chunk becomes the error for
                                // all colours of this level.
                                const float approx =
                                    fv >= fu ? ha + (fv - fu) * (hb - ha) + fu * (hc - ha)
                                             : ha + fv * (hc - ha) + (fu - fv) * (hd - ha);
                                lv.error = std::max(lv.error, std::fabs(H(i + u, j + v) - approx));
                            }
                    }
                levels.push_back(std::move(lv));
            }

            auto* chunk = w.Create("TerrainChunk", &root->transform());
            ++fig.chunks;
            for (int g = 0; g < kGroundCount; ++g) {
                if (levels[0].meshes[g].indices.empty()) continue;
                auto mesh = std::make_shared<eng::Mesh>(std::move(levels[0].meshes[g]));
                mesh->twoSided = false;
                std::vector<eng::MeshLod> lods;
                for (size_t l = 1; l < levels.size(); ++l) {
                    // Stopping here, not skipping, keeps the list an unbroken run of steps with no
                    // empty mesh in it.
                    if (levels[l].meshes[g].indices.empty()) break;
                    auto lod = std::make_shared<eng::Mesh>(std::move(levels[l].meshes[g]));
                    lod->twoSided = false;
                    lod->MarkChanged();
                    lods.push_back({lod, levels[l].error});
                }
                mesh->MarkChanged();
                mesh->SetLods(std::move(lods));
                fig.drawnTriangles += static_cast<int>(mesh->triangleCount());
                auto* look = w.Create("Ground", &chunk->transform());
                auto* r = look->AddComponent<eng::MeshRenderer>();
                r->mesh = mesh;
                r->color = kGroundColors[g];
            }
            // The collider: the full grid as one static triangle mesh.
            std::vector<Vector3> verts;
            std::vector<int> tris;
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) verts.push_back(P(i, j));
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // The corners and the cut match the full-detail drawing, so vehicles touch the
                    // surface that is seen up close. With n = 8 a row has 9 vertices, so the cell
                    // at i = 0, j = 1 uses 9, 18, 19 and 10.
                    const int a = j * (n + 1) + i, b = a + n + 1, c = b + 1, d = a + 1;
                    tris.insert(tris.end(), {a, b, c, a, c, d});
                }
            auto* col = chunk->AddComponent<eng::MeshCollider>();
            col->SetTriangleMesh(std::move(verts), std::move(tris));
            fig.colliderTriangles += col->triangleCount();
        }
    return fig;
}

}  // namespace openworld
