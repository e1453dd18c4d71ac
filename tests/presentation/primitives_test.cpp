#include <gtest/gtest.h>

#include <functional>

#include "engine/render/primitives.h"

namespace {

using eng::MeshPtr;
using eng::Vector3;

struct PrimitiveCase {
    const char* name;
    std::function<MeshPtr()> make;
    bool closed;  // a solid: its faces' area vectors cancel out
};

class GeneratedPieces : public ::testing::TestWithParam<PrimitiveCase> {};

// The renderer skips the far side of one-sided pieces and lights by the stored normals, so
// every triangle must be wound clockwise as seen from the side its normals face.
struct Winding {
    int disagree = 0;  // triangles wound against their normals
    Vector3 areaSum;   // zero for a closed surface
    float volume = 0;  // cubic metres enclosed; negative when the faces point inwards
};

Winding Measure(const eng::Mesh& m) {
    Winding w;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (face.magnitude() < 1e-7f) continue;  // a sliver at a pole
        w.areaSum += face;
        w.volume += Vector3::Dot(m.vertices[a], face) / 6;
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (Vector3::Dot(face, n) <= 0) ++w.disagree;
    }
    return w;
}

TEST_P(GeneratedPieces, WindingAgreesWithNormalsAndSolidsAreClosed) {
    MeshPtr m = GetParam().make();
    ASSERT_FALSE(m->indices.empty());
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    Winding w = Measure(*m);
    EXPECT_EQ(w.disagree, 0);
    if (GetParam().closed) {
        EXPECT_LT(w.areaSum.magnitude(), 1e-3f);
        EXPECT_GT(w.volume, 0) << "faces point out";
    }
    EXPECT_EQ(m->twoSided, !GetParam().closed);
}

// Far away a round piece is drawn by a coarser stand-in: each must still be a solid facing
// out (it is drawn one-sided), with fewer triangles and a larger error than the one before.
// The loop band is drawn by a closed copy of itself, so it too skips its far side.
TEST_P(GeneratedPieces, StandInsAreCoarserSolidsFacingOut) {
    MeshPtr m = GetParam().make();
    size_t triangles = m->triangleCount();
    float error = -1;
    for (const eng::MeshLod& lod : m->lods()) {
        ASSERT_TRUE(lod.mesh);
        Winding w = Measure(*lod.mesh);
        EXPECT_EQ(w.disagree, 0);
        EXPECT_LT(w.areaSum.magnitude(), 1e-3f);
        EXPECT_GT(w.volume, 0);
        EXPECT_FALSE(lod.mesh->twoSided);
        EXPECT_GE(lod.error, 0);
        if (lod.error > 0) {
            EXPECT_LT(lod.mesh->triangleCount(), triangles);
            EXPECT_GT(lod.error, error);
            triangles = lod.mesh->triangleCount();
        }
        error = lod.error;
    }
    EXPECT_EQ(m->LodFor(1e6f) != nullptr, !m->lods().empty());
    if (!m->lods().empty()) {
        EXPECT_EQ(m->LodFor(1e6f), &m->lods().back()) << "the coarsest when tiny";
        EXPECT_EQ(m->LodFor(0) == nullptr, m->lods().front().error > 0);
        m->vertices[0] += Vector3{0, 1, 0};
        m->MarkChanged();
        EXPECT_EQ(m->LodFor(1e6f), nullptr) << "stand-ins of the mesh before it was edited";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeneratedPieces,
    ::testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return eng::Primitives::Box({2, 1, 4});
                      },
                      true},
        PrimitiveCase{"wedge",
                      [] {
                          return eng::Primitives::Wedge({6, 2, 8});
                      },
                      true},
        PrimitiveCase{"cylinder", [] { return eng::Primitives::Cylinder(1, 3, 8); }, true},
        PrimitiveCase{"sphere", [] { return eng::Primitives::Sphere(1, 12, 8); }, true},
        PrimitiveCase{"quarterPipe", [] { return eng::Primitives::QuarterPipe(5, 8, 12); }, true},
        PrimitiveCase{"plane", [] { return eng::Primitives::Plane(10, 10); }, false},
        PrimitiveCase{
            "loop", [] { return eng::Primitives::LoopSegment(8, 4, 0, 360, 48, 5, 0.3f); }, false},
        PrimitiveCase{"loopQuarter",
                      [] { return eng::Primitives::LoopSegment(8, 4, 90, 180, 12, 5, 0.3f); },
                      false},
        PrimitiveCase{"contentTriangles",
                      [] {
                          return eng::Primitives::FromTriangles(
                              {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 2, 2, 1, 3});
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedPieces, LoopBandFacesItsCentreAndDriftsSideways) {
    MeshPtr m = eng::Primitives::LoopSegment(8, 4, 0, 360, 48, 5, 0.3f);
    EXPECT_TRUE(m->twoSided) << "an open band: seen through its ends";
    Vector3 lo, hi;
    m->Bounds(&lo, &hi);
    EXPECT_NEAR(lo.y, -0.3f, 1e-3);     // the riding surface touches the ground, its shell below
    EXPECT_NEAR(hi.y, 16.3f, 1e-3);     // diameter plus thickness at the top
    EXPECT_NEAR(hi.x - lo.x, 9, 1e-3);  // width plus a full turn's drift
    // The riding surface (the first strip, two vertices per step) faces the loop's centre line.
    int inward = 0, total = 0;
    for (size_t v = 0; v < 2 * 49; ++v) {
        Vector3 p = m->vertices[v];
        Vector3 toCentre = Vector3{p.x, 8, 0} - p;
        if (toCentre.magnitude() < 1e-3f) continue;
        ++total;
        if (Vector3::Dot(toCentre, m->normals[v]) > 0) ++inward;
    }
    EXPECT_EQ(inward, total);
}

TEST(GeneratedPieces, ContentTrianglesWithBadIndicesAreDropped) {
    MeshPtr m =
        eng::Primitives::FromTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 9, 1, 2});
    EXPECT_EQ(m->indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_NEAR(m->normals[0].y, 1, 1e-5) << "clockwise from above faces up";
}

// Pieces placed many times over share one mesh per set of parameters; the shared mesh is the
// one the plain generator makes, stand-ins included, and a copy of it is a mesh to edit.
TEST(GeneratedPieces, SharedMeshesAreMadeOncePerParametersAndMatchTheirGenerator) {
    namespace S = eng::Primitives::Shared;
    struct SharedCase {
        const char* name;
        std::function<MeshPtr()> shared, again, other, fresh;
    };
    const SharedCase cases[] = {
        {"box",
         [] {
             return S::Box({2, 1, 4});
         },
         [] {
             return S::Box({2, 1, 4});
         },
         [] {
             return S::Box({2, 4, 1});
         },
         [] {
             return eng::Primitives::Box({2, 1, 4});
         }},
        {"cylinder", [] { return S::Cylinder(0.5f, 0.12f); },
         [] { return S::Cylinder(0.5f, 0.12f, 16); }, [] { return S::Cylinder(0.5f, 0.12f, 12); },
         [] { return eng::Primitives::Cylinder(0.5f, 0.12f); }},
        {"cylinderFewSides", [] { return S::Cylinder(1, 2, 1); },
         [] { return S::Cylinder(1, 2, 3); }, [] { return S::Cylinder(2, 1, 3); },
         [] { return eng::Primitives::Cylinder(1, 2, 3); }},
        {"sphere", [] { return S::Sphere(0.6f, 10, 6); }, [] { return S::Sphere(0.6f, 10, 6); },
         [] { return S::Sphere(0.6f, 6, 10); },
         [] { return eng::Primitives::Sphere(0.6f, 10, 6); }},
    };
    for (const SharedCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.shared();
        EXPECT_EQ(m, c.again());
        EXPECT_NE(m, c.other());
        EXPECT_TRUE(m->frozen());
        MeshPtr f = c.fresh();
        EXPECT_FALSE(f->frozen());
        EXPECT_NE(f, c.fresh()) << "the plain generator makes a mesh of its own every time";
        EXPECT_EQ(m->vertices, f->vertices);
        EXPECT_EQ(m->normals, f->normals);
        EXPECT_EQ(m->indices, f->indices);
        EXPECT_EQ(m->twoSided, f->twoSided);
        ASSERT_EQ(m->lods().size(), f->lods().size());
        for (size_t i = 0; i < m->lods().size(); ++i) {
            EXPECT_TRUE(m->lods()[i].mesh->frozen());
            EXPECT_EQ(m->lods()[i].mesh->indices, f->lods()[i].mesh->indices);
            EXPECT_EQ(m->lods()[i].error, f->lods()[i].error);
        }
        auto copy = std::make_shared<eng::Mesh>(*m);
        EXPECT_FALSE(copy->frozen());
        copy->vertices[0] += Vector3{0, 1, 0};
        copy->MarkChanged();
        EXPECT_NE(copy->vertices[0], m->vertices[0]) << "the shared mesh stays as it was";
    }
}

}  // namespace
