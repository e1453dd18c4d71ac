// The open world's ground: flat bands hold the plain's height, a hill's plateau holds its top,
// the lake's bed lies past its beach, and the built chunks are what the height field says:
// one collider triangle pair per cell, the same triangles drawn, and every coarser stand-in
// departing from the ground by no more than it claims (the renderer trusts that figure).
#include <algorithm>
#include <cmath>

#include "content/openworld/map_terrain.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "map_fixture.h"

namespace openworld_test {
namespace {

using eng::Vector2;

openworld::MapTerrain SmallTerrain() {
    openworld::MapTerrain t;
    t.size = 400;
    t.cell = 25;
    t.chunkCells = 4;
    t.rimStart = 180;
    t.rimHeight = 30;
    t.lakeCentre = {100, 100};
    t.lakeHalf = {60, 50};
    t.lakeCorner = 20;
    t.hills = {{{-100, -80}, 90, 40, 15}, {{-60, 60}, 70, 25}};
    t.flats = {{{-200, 0}, {200, 0}, 10, 40}};
    return t;
}

TEST(MapTerrain, FlatBandsPlateausAndTheLakeBedAreWhereTheyAre) {
    const openworld::MapTerrain t = SmallTerrain();
    for (float x = -170; x <= 170; x += 5) {
        EXPECT_EQ(t.Height(x, 0), 0) << "on the band at " << x;
        EXPECT_EQ(t.Height(x, 9.5f), 0) << "at its edge";
    }
    EXPECT_NEAR(t.Height(-100, -80), 40, 1e-3f);
    EXPECT_NEAR(t.Height(-100 + 14, -80), 40, 1e-3f) << "the plateau";
    EXPECT_LT(t.Height(-100 + 50, -80), 30) << "sloping off it";
    EXPECT_NEAR(t.Height(100, 100), t.lakeBed, 1e-3f);
    EXPECT_GT(t.LakeInside(100, 100), t.beach);
    EXPECT_LT(t.LakeInside(100, 200), 0);
    EXPECT_GT(t.Height(195, -150), 20) << "the rim rises at the edge";
    EXPECT_GT(t.Normal(-100, -80).y, 0.999f);
    EXPECT_LT(t.Normal(-100 + 45, -80).y, 0.95f);
}

class TerrainBuild : public SceneFixture {
protected:
    void SetUp() override {
        Open("Terrain", [this](eng::World& w) { figures = terrain.Build(w); });
    }
    const openworld::MapTerrain terrain = SmallTerrain();
    openworld::MapTerrain::Figures figures;
};

// The height a mesh's surface has at (x, z): the triangle under the point, interpolated.
std::optional<float> SurfaceAt(const eng::Mesh& m, float x, float z) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-6f) continue;
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float k = 1 - u - v;
        if (u >= -1e-4f && v >= -1e-4f && k >= -1e-4f) return u * a.y + v * b.y + k * c.y;
    }
    return std::nullopt;
}

TEST_F(TerrainBuild, ChunksMatchTheHeightFieldAndTheirStandInsKeepToTheirError) {
    const int cells = static_cast<int>(terrain.size / terrain.cell);
    const int chunks = (cells / terrain.chunkCells) * (cells / terrain.chunkCells);
    EXPECT_EQ(figures.chunks, chunks);
    EXPECT_EQ(figures.colliderTriangles, 2 * cells * cells);
    EXPECT_EQ(figures.drawnTriangles, figures.colliderTriangles) << "every cell drawn once";
    int collidersSeen = 0, lodsSeen = 0;
    for (auto* col : world().FindObjectsOfType<eng::MeshCollider>()) {
        ++collidersSeen;
        EXPECT_FALSE(col->convex());
        for (const Vector3& v : col->vertices()) EXPECT_NEAR(v.y, terrain.Height(v.x, v.z), 1e-4f);
    }
    EXPECT_EQ(collidersSeen, chunks);
    for (auto* r : world().FindObjectsOfType<eng::MeshRenderer>()) {
        ASSERT_TRUE(r->mesh);
        const eng::Mesh& full = *r->mesh;
        EXPECT_FALSE(full.twoSided) << "seen from above only";
        for (size_t i = 0; i + 2 < full.indices.size(); i += 3) {
            const Vector3 a = full.vertices[full.indices[i]],
                          b = full.vertices[full.indices[i + 1]],
                          c = full.vertices[full.indices[i + 2]];
            EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "faces up";
        }
        for (const eng::MeshLod& lod : full.lods()) {
            ++lodsSeen;
            float worst = 0;
            // Every full-detail vertex under the stand-in's own triangles.
            for (const Vector3& v : full.vertices)
                if (auto h = SurfaceAt(*lod.mesh, v.x, v.z))
                    worst = std::max(worst, std::fabs(*h - terrain.Height(v.x, v.z)));
            EXPECT_LE(worst, lod.error + 1e-3f);
        }
    }
    EXPECT_GT(lodsSeen, chunks) << "chunks have coarser stand-ins";
}

}  // namespace
}  // namespace openworld_test
