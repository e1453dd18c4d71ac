// Capsules and boxes against the triangles of mesh colliders: the direct tests' contacts agree
// with Bullet's general convex test, and such bodies rest, roll and stay out of a mesh floor.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/triangle_contacts.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::TriangleContact;
using eng::Vector3;

constexpr float kThreshold = 0.02f;  // Bullet's contact breaking threshold

struct Capsule {
    btVector3 centre;
    btQuaternion rotation;  // of a capsule along Y
    float radius, halfHeight;
    void Segment(btVector3 out[2]) const {
        btVector3 half = btMatrix3x3(rotation).getColumn(1) * halfHeight;
        out[0] = centre - half;
        out[1] = centre + half;
    }
};

int Contacts(const Capsule& c, const btVector3 tri[3], float margin, TriangleContact out[3]) {
    btVector3 seg[2];
    c.Segment(seg);
    return eng::CapsuleTriangleContacts(seg, c.radius, tri, margin, kThreshold, out);
}

// Bullet's general answer: the signed distance between a shape and the triangle, and the
// normal from the triangle towards the shape.
float GeneralDistance(const btConvexShape& shape, const btTransform& pose, const btVector3 tri[3],
                      float margin, btVector3* normal = nullptr) {
    btTriangleShape triangle(tri[0], tri[1], tri[2]);
    triangle.setMargin(margin);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&shape, &triangle, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = pose;
    in.m_transformB.setIdentity();
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (normal) *normal = out.m_normalOnBInWorld;
    return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
}
float GeneralDistance(const Capsule& c, const btVector3 tri[3], float margin,
                      btVector3* normal = nullptr) {
    const btCapsuleShape capsule(c.radius, 2 * c.halfHeight);
    return GeneralDistance(capsule, btTransform(c.rotation, c.centre), tri, margin, normal);
}

// The nearest of `n` contacts agrees with the general test's distance (and, apart, its way
// out); there are contacts exactly when that is within the threshold. Returns whether the
// two touch.
bool AgreeWithGeneral(const TriangleContact* out, int n, float general,
                      const btVector3& generalNormal) {
    if (general > kThreshold + 1e-4f) {
        EXPECT_EQ(n, 0);
        return false;
    }
    if (general < kThreshold - 1e-4f) {
        EXPECT_GT(n, 0);
    }
    if (n <= 0) return false;
    int nearest = 0;
    for (int k = 1; k < n; ++k)
        if (out[k].depth < out[nearest].depth) nearest = k;
    EXPECT_NEAR(out[nearest].depth, general, 2e-3f);
    if (general > 2e-3f) {
        EXPECT_GT(out[nearest].normal.dot(generalNormal), 0.99f);
    }
    return general < kThreshold - 1e-4f;
}

// Poses all round a slanted triangle: round a point on its plane, on it or a little beyond
// its edges, up to `reach` metres off, turned any way.
struct Poses {
    const btVector3* tri;
    std::mt19937 rng{7};
    std::uniform_real_distribution<float> u{-1, 1};
    btTransform Next(float reach) {
        const float a = 0.5f + 0.65f * u(rng), b = 0.5f + 0.65f * u(rng);
        const btVector3 near = tri[0] + (tri[1] - tri[0]) * a * 0.5f + (tri[2] - tri[0]) * b * 0.5f;
        const btVector3 off =
            btVector3(u(rng), u(rng), u(rng)).normalized() * (reach * (0.62f + 0.38f * u(rng)));
        return btTransform(
            btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), u(rng) * SIMD_PI),
            near + off);
    }
};
const btVector3 kSlanted[3] = {{-1, 0, -1}, {1.5f, 0.2f, -1}, {-1, 0.6f, 1.5f}};

const btVector3 kFloor[3] = {{-2, 0, -2}, {4, 0, -2}, {-2, 0, 4}};  // its long edge on x + z = 2
const btQuaternion kLying(btVector3(0, 0, 1), SIMD_HALF_PI);        // along X
const btQuaternion kUpright = btQuaternion::getIdentity();

TEST(CapsuleTriangle, ContactsByHowTheCapsuleLies) {
    struct Case {
        const char* what;
        Capsule capsule;
        float margin;
        int contacts;
        btVector3 normal;  // of every contact
        float depth;       // of the deepest
    } cases[] = {
        {"lying flat just above: both ends",
         {{0, 0.06f, 0}, kLying, 0.05f, 0.2f},
         0,
         2,
         {0, 1, 0},
         0.01f},
        {"lying flat, sunk 2 cm, a 1 cm margin",
         {{0, 0.03f, 0}, kLying, 0.05f, 0.2f},
         0.01f,
         2,
         {0, 1, 0},
         -0.03f},
        {"standing on its lower end",
         {{0, 0.34f, 0}, kUpright, 0.05f, 0.3f},
         0,
         1,
         {0, 1, 0},
         -0.01f},
        {"under the triangle: pushed down",
         {{0, -0.06f, 0}, kLying, 0.05f, 0.2f},
         0,
         2,
         {0, -1, 0},
         0.01f},
        {"a metre above: nothing", {{0, 1, 0}, kLying, 0.05f, 0.2f}, 0, 0, {0, 1, 0}, 0},
        {"beyond the edge by more than the threshold",
         {{2.2f, 0, -3}, kUpright, 0.05f, 0.2f},
         0,
         0,
         {0, 1, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriangleContact out[3];
        const int n = Contacts(c.capsule, kFloor, c.margin, out);
        ASSERT_EQ(n, c.contacts);
        float deepest = BT_LARGE_FLOAT;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(out[i].normal.dot(c.normal), 1.0f, 1e-5f);
            deepest = std::min(deepest, out[i].depth);
            // On the triangle's surface: its margin off the plane, on the capsule's side.
            EXPECT_NEAR(out[i].point.y(), c.normal.y() * c.margin, 1e-5f);
        }
        if (n > 0) {
            EXPECT_NEAR(deepest, c.depth, 1e-5f);
        }
    }
    // A capsule lying flat is held at both ends, one contact under each.
    TriangleContact out[3];
    ASSERT_EQ(Contacts({{0.5f, 0.06f, 0}, kLying, 0.05f, 0.2f}, kFloor, 0, out), 2);
    EXPECT_NEAR(std::min(out[0].point.x(), out[1].point.x()), 0.3f, 1e-5f);
    EXPECT_NEAR(std::max(out[0].point.x(), out[1].point.x()), 0.7f, 1e-5f);
    // A triangle without area has no contacts.
    const btVector3 sliver[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(Contacts({{0.5f, 0.01f, 0}, kLying, 0.05f, 0.2f}, sliver, 0, out), 0);
}

TEST(CapsuleTriangle, EdgeAndThroughTheFace) {
    TriangleContact out[3];
    // Upright beside the long edge, 1 cm clear of it: one contact, pointing out.
    const float clear = 0.01f, r = 0.05f;
    const float off = 1 + (r + clear) / std::sqrt(2.0f);
    ASSERT_EQ(Contacts({{off, 0, off}, kUpright, r, 0.2f}, kFloor, 0, out), 1);
    EXPECT_NEAR(out[0].depth, clear, 1e-5f);
    EXPECT_NEAR(out[0].normal.dot(btVector3(1, 0, 1).normalized()), 1.0f, 1e-4f);
    // A long capsule through a small triangle's middle, both ends beyond its edges: pushed
    // out along the face, as far as its lower end went.
    const btVector3 small[3] = {{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {-0.1f, 0, 0.1f}};
    const Capsule through{{-0.277f, 0.1f, -0.02f}, btQuaternion(btVector3(0, 0, 1), 1.2f), r, 0.5f};
    btVector3 seg[2];
    through.Segment(seg);
    ASSERT_EQ(Contacts(through, small, 0, out), 1);
    EXPECT_NEAR(out[0].normal.y(), 1.0f, 1e-5f);
    EXPECT_NEAR(out[0].depth, std::min(seg[0].y(), seg[1].y()) - r, 1e-5f);
    EXPECT_LT(out[0].depth, -0.1f);
}

// Over poses all round a slanted triangle, the nearest contact is as deep as the general test
// finds the two apart, and there is one exactly when that is within the threshold.
TEST(CapsuleTriangle, AgreesWithTheGeneralConvexTest) {
    Poses poses{kSlanted};
    int touching = 0, compared = 0;
    for (int i = 0; i < 4000; ++i) {
        const btTransform pose = poses.Next(0.45f);
        Capsule c{pose.getOrigin(), pose.getRotation(), 0.06f + 0.04f * poses.u(poses.rng),
                  0.2f + 0.1f * poses.u(poses.rng)};
        const float margin = i % 2 ? 0.0f : 0.04f;
        btVector3 generalNormal;
        const float general = GeneralDistance(c, kSlanted, margin, &generalNormal);
        // Deep overlaps are pushed out along the face (a level's ground is walked on from
        // above), where the general test takes the shortest way out: compared elsewhere.
        if (general < -0.25f * c.radius) continue;
        ++compared;
        TriangleContact out[3];
        const int n = Contacts(c, kSlanted, margin, out);
        SCOPED_TRACE(::testing::Message() << "pose " << i << ", general distance " << general);
        touching += AgreeWithGeneral(out, n, general, generalNormal);
    }
    EXPECT_GT(compared, 1500);
    EXPECT_GT(touching, 300) << "the poses reach the triangle often enough to say something";
}

TEST(BoxTriangle, ContactsByHowTheBoxLies) {
    const btVector3 core(0.16f, 0.06f, 0.11f);  // half extents inside the margin
    const float boxMargin = 0.04f;
    const btQuaternion level = btQuaternion::getIdentity();
    // Turned about X and Z so that one corner hangs lowest, the next 5 cm and more above it.
    const btQuaternion onACorner =
        btQuaternion(btVector3(1, 0, 0), 0.5f) * btQuaternion(btVector3(0, 0, 1), 0.6f);
    struct Case {
        const char* what;
        btVector3 centre;
        btQuaternion rotation;
        int contacts;   // -1: the general test answers
        float normalY;  // of every contact
        float depth;    // of the deepest
    } cases[] = {
        {"lying flat 1 cm above: its four low corners", {0, 0.11f, 0}, level, 4, 1, 0.01f},
        {"lying flat, sunk 2 cm", {0.5f, 0.08f, -0.5f}, level, 4, 1, -0.02f},
        {"under the triangle: pushed down", {0, -0.11f, 0}, level, 4, -1, 0.01f},
        {"over the long edge", {1, 0.1f, 1}, level, -1, 0, 0},
        {"a metre above", {0, 1, 0}, level, 0, 0, 0},
        {"beyond the long edge by a metre", {2.5f, 0.1f, 2.5f}, level, 0, 0, 0},
        {"on one corner", {0, 0, 0}, onACorner, 1, 1, -0.005f},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        btTransform pose(c.rotation, c.centre);
        if (c.centre.y() == 0) {  // set down so its lowest corner's margin is 5 mm in
            btScalar lowest = BT_LARGE_FLOAT;
            for (int i = 0; i < 8; ++i)
                lowest = std::min(lowest, (pose * btVector3(i & 1 ? core.x() : -core.x(),
                                                            i & 2 ? core.y() : -core.y(),
                                                            i & 4 ? core.z() : -core.z()))
                                              .y());
            pose.setOrigin({0, boxMargin - 0.005f - lowest, 0});
        }
        TriangleContact out[4];
        const int n = eng::BoxTriangleContacts(pose, core, boxMargin, kFloor, 0, kThreshold, out);
        ASSERT_EQ(n, c.contacts);
        float deepest = BT_LARGE_FLOAT;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(out[i].normal.y(), c.normalY, 1e-5f);
            EXPECT_NEAR(out[i].point.y(), 0, 1e-5f) << "on the triangle's plane";
            deepest = std::min(deepest, out[i].depth);
        }
        if (n > 0) {
            EXPECT_NEAR(deepest, c.depth, 1e-5f);
        }
    }
    // Lying flat, the four contacts sit under its core's corners.
    TriangleContact out[4];
    ASSERT_EQ(eng::BoxTriangleContacts(btTransform(level, {0.5f, 0.1f, 0}), core, boxMargin, kFloor,
                                       0, kThreshold, out),
              4);
    for (const TriangleContact& c : out) {
        EXPECT_NEAR(std::fabs(c.point.x() - 0.5f), core.x(), 1e-5f);
        EXPECT_NEAR(std::fabs(c.point.z()), core.z(), 1e-5f);
    }
}

// Where the direct test answers, it agrees with the general test; over the triangle's edges
// it leaves the answer to it.
TEST(BoxTriangle, AgreesWithTheGeneralConvexTest) {
    Poses poses{kSlanted};
    int touching = 0, compared = 0, leftToGeneral = 0;
    for (int i = 0; i < 10000; ++i) {
        const btTransform pose = poses.Next(0.4f);
        const btVector3 half(0.15f + 0.05f * poses.u(poses.rng), 0.1f + 0.03f * poses.u(poses.rng),
                             0.12f + 0.04f * poses.u(poses.rng));
        btBoxShape box(half);
        const float margin = i % 2 ? 0.0f : 0.04f;
        btVector3 generalNormal;
        const float general = GeneralDistance(box, pose, kSlanted, margin, &generalNormal);
        if (general < -0.5f * box.getMargin()) continue;  // deep: pushed out along the face
        TriangleContact out[4];
        const int n = eng::BoxTriangleContacts(pose, box.getHalfExtentsWithoutMargin(),
                                               box.getMargin(), kSlanted, margin, kThreshold, out);
        if (n < 0) {
            ++leftToGeneral;
            continue;
        }
        ++compared;
        SCOPED_TRACE(::testing::Message() << "pose " << i << ", general distance " << general);
        touching += AgreeWithGeneral(out, n, general, generalNormal);
    }
    EXPECT_GT(compared, 2000);
    EXPECT_GT(touching, 250) << "the poses reach the triangle often enough to say something";
    EXPECT_GT(leftToGeneral, 300) << "and lie over its edges too";
}

// Limb shapes on a floor of two triangles: capsules rest at their radius (lying) or half their
// length (standing), boxes at half their height, over one triangle or across the two's shared
// edge; a capsule rolls down a slanted floor. A box across the edge still rests when another
// physics world was made and done away with meanwhile (each world's tests are its own).
TEST_F(PhysicsFixture, LimbShapesRestAndRollOnATriangleMesh) {
    struct Case {
        const char* what;
        bool box;    // a 0.6 x 0.5 x 0.4 m box; else a capsule 0.8 m long, 0.1 m round
        Vector3 at;  // on the floor (its shared edge runs along x = z)
        float slopeDegrees;
        Vector3 rotation;  // Euler degrees (a capsule lies along Y)
        float restHeight;  // of its centre above a level floor, metres
        bool otherWorldCameAndWent = false;
    } cases[] = {
        {"a capsule lying across a level floor", false, {}, 0, {0, 0, 90}, 0.1f},
        {"a capsule lying along a level floor", false, {}, 0, {90, 0, 0}, 0.1f},
        {"a capsule standing on a level floor", false, {}, 0, {0, 0, 0}, 0.4f},
        {"a box over one triangle", true, {6, 0, -6}, 0, {0, 30, 0}, 0.25f},
        {"a box across the shared edge", true, {}, 0, {0, 30, 0}, 0.25f},
        {"a capsule lying across a 20 degree slope", false, {}, 20, {90, 90, 0}, 0},
        {"a box across the edge, another world gone", true, {}, 0, {0, 30, 0}, 0.25f, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherWorldCameAndWent) {
            eng::Engine other(test_support::HeadlessOptions(FreshDir("other")));
            other.AddSystem<eng::PhysicsSystem>();
        }
        x += 100;
        auto* floor = world().Create("Floor");
        floor->transform().SetPosition({x, 0, 0});
        floor->transform().SetRotation(eng::Quaternion::Euler(c.slopeDegrees, 0, 0));
        floor->AddComponent<eng::MeshCollider>()->SetTriangleMesh(
            {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}}, {0, 2, 1, 0, 3, 2});
        auto* go = world().Create("Limb");
        const Vector3 start = Vector3(x, 0.6f, 0) + c.at;
        go->transform().SetPosition(start);
        go->transform().SetRotation(
            eng::Quaternion::Euler(c.rotation.x, c.rotation.y, c.rotation.z));
        if (c.box) {
            go->AddComponent<eng::BoxCollider>()->size = {0.6f, 0.5f, 0.4f};
        } else {
            auto* capsule = go->AddComponent<eng::CapsuleCollider>();
            capsule->radius = 0.1f;
            capsule->height = 0.8f;
        }
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->SetMass(3);
        Run(3.0);
        const Vector3 p = rb->transform().position();
        if (c.slopeDegrees == 0) {
            EXPECT_NEAR(p.y, c.restHeight, 0.01f) << "resting on the floor, not in it";
            EXPECT_NEAR(p.x, start.x, 0.05f);
            EXPECT_NEAR(p.z, start.z, 0.05f);
            EXPECT_LT(rb->velocity().magnitude(), 0.02f);
        } else {
            // The floor is turned about X: it rolled away along Z, downhill, and stayed on
            // the floor's surface.
            EXPECT_GT(std::fabs(p.z), 2.0f) << "it rolled";
            EXPECT_LT(p.y, -0.5f) << "downhill";
            const Vector3 local = floor->transform().InverseTransformPoint(p);
            EXPECT_NEAR(local.y, 0.1f, 0.02f) << "on the slope's surface";
        }
    }
}

}  // namespace
}  // namespace physics_test
