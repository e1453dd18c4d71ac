// Capsules against the triangles of mesh colliders: the direct test's contacts agree with
// Bullet's general convex test, and capsule bodies rest, roll and stay out of a mesh floor.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/capsule_triangle.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::CapsuleTriangleContact;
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

int Contacts(const Capsule& c, const btVector3 tri[3], float margin,
             CapsuleTriangleContact out[3]) {
    btVector3 seg[2];
    c.Segment(seg);
    return eng::CapsuleTriangleContacts(seg, c.radius, tri, margin, kThreshold, out);
}

// Bullet's general answer: the signed distance between the capsule and the triangle, and
// the normal from the triangle towards the capsule.
float GeneralDistance(const Capsule& c, const btVector3 tri[3], float margin,
                      btVector3* normal = nullptr) {
    btCapsuleShape capsule(c.radius, 2 * c.halfHeight);
    btTriangleShape triangle(tri[0], tri[1], tri[2]);
    triangle.setMargin(margin);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&capsule, &triangle, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = btTransform(c.rotation, c.centre);
    in.m_transformB.setIdentity();
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (normal) *normal = out.m_normalOnBInWorld;
    return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
}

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
        CapsuleTriangleContact out[3];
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
    CapsuleTriangleContact out[3];
    ASSERT_EQ(Contacts({{0.5f, 0.06f, 0}, kLying, 0.05f, 0.2f}, kFloor, 0, out), 2);
    EXPECT_NEAR(std::min(out[0].point.x(), out[1].point.x()), 0.3f, 1e-5f);
    EXPECT_NEAR(std::max(out[0].point.x(), out[1].point.x()), 0.7f, 1e-5f);
    // A triangle without area has no contacts.
    const btVector3 sliver[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(Contacts({{0.5f, 0.01f, 0}, kLying, 0.05f, 0.2f}, sliver, 0, out), 0);
}

TEST(CapsuleTriangle, EdgeAndThroughTheFace) {
    CapsuleTriangleContact out[3];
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
    const btVector3 tri[3] = {{-1, 0, -1}, {1.5f, 0.2f, -1}, {-1, 0.6f, 1.5f}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    int touching = 0, compared = 0;
    for (int i = 0; i < 4000; ++i) {
        // Round a point on the triangle's plane, on it or a little beyond its edges.
        const float a = 0.5f + 0.65f * u(rng), b = 0.5f + 0.65f * u(rng);
        const btVector3 near = tri[0] + (tri[1] - tri[0]) * a * 0.5f + (tri[2] - tri[0]) * b * 0.5f;
        Capsule c;
        c.centre = near + btVector3(u(rng), u(rng), u(rng)).normalized() * (0.28f + 0.17f * u(rng));
        c.rotation = btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), u(rng) * SIMD_PI);
        c.radius = 0.06f + 0.04f * u(rng);
        c.halfHeight = 0.2f + 0.1f * u(rng);
        const float margin = i % 2 ? 0.0f : 0.04f;
        btVector3 generalNormal;
        const float general = GeneralDistance(c, tri, margin, &generalNormal);
        // Deep overlaps are pushed out along the face (a level's ground is walked on from
        // above), where the general test takes the shortest way out: compared elsewhere.
        if (general < -0.25f * c.radius) continue;
        ++compared;
        CapsuleTriangleContact out[3];
        const int n = Contacts(c, tri, margin, out);
        SCOPED_TRACE(::testing::Message() << "pose " << i << ", general distance " << general);
        if (general > kThreshold + 1e-4f) {
            EXPECT_EQ(n, 0);
            continue;
        }
        if (general < kThreshold - 1e-4f) {
            ASSERT_GT(n, 0);
            ++touching;
        }
        int nearest = 0;
        for (int k = 1; k < n; ++k)
            if (out[k].depth < out[nearest].depth) nearest = k;
        if (n > 0) {
            EXPECT_NEAR(out[nearest].depth, general, 2e-3f);
            // Apart, the way out is the general test's too.
            if (general > 2e-3f) {
                EXPECT_GT(out[nearest].normal.dot(generalNormal), 0.99f);
            }
        }
    }
    EXPECT_GT(compared, 1500);
    EXPECT_GT(touching, 300) << "the poses reach the triangle often enough to say something";
}

// Capsule bodies on a floor of two triangles: they rest at their radius (lying) or half their
// length (standing), roll down a slanted floor and stay put on a level one.
TEST_F(PhysicsFixture, CapsuleBodiesRestAndRollOnATriangleMesh) {
    struct Case {
        const char* what;
        float slopeDegrees;
        Vector3 rotation;  // Euler degrees of a capsule along Y
        float restHeight;  // of its centre above the floor, metres (level floors)
    } cases[] = {
        {"lying across a level floor", 0, {0, 0, 90}, 0.1f},
        {"lying along a level floor", 0, {90, 0, 0}, 0.1f},
        {"standing on a level floor", 0, {0, 0, 0}, 0.4f},
        {"lying across a 20 degree slope", 20, {90, 90, 0}, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 100;
        auto* floor = world().Create("Floor");
        floor->transform().SetPosition({x, 0, 0});
        floor->transform().SetRotation(eng::Quaternion::Euler(c.slopeDegrees, 0, 0));
        floor->AddComponent<eng::MeshCollider>()->SetTriangleMesh(
            {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}}, {0, 2, 1, 0, 3, 2});
        auto* go = world().Create("Limb");
        go->transform().SetPosition({x, 0.6f, 0});
        go->transform().SetRotation(
            eng::Quaternion::Euler(c.rotation.x, c.rotation.y, c.rotation.z));
        auto* capsule = go->AddComponent<eng::CapsuleCollider>();
        capsule->radius = 0.1f;
        capsule->height = 0.8f;
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->SetMass(3);
        Run(3.0);
        const Vector3 p = rb->transform().position();
        if (c.slopeDegrees == 0) {
            EXPECT_NEAR(p.y, c.restHeight, 0.01f) << "resting on the floor, not in it";
            EXPECT_NEAR(p.x, x, 0.05f);
            EXPECT_NEAR(p.z, 0, 0.05f);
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
