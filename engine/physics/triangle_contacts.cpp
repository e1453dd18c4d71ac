/*
 * Finds the contacts of a capsule or a box with a single triangle by direct geometry, in place of
 * Bullet's general convex test. TriangleContacts registers a create function for each of the two
 * pairs; the dispatcher then builds an algorithm whose processCollision gathers world-space
 * geometry, calls the matching contact function and reports the result into a manifold. A box that
 * reaches over a triangle's edge goes on to Bullet's own algorithm, which writes to the same
 * manifold. Contact depths are signed distances between surfaces, negative when they overlap.
 */
#include "engine/physics/triangle_contacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <new>

namespace eng {

namespace {

// The closest points of the segments p1-q1 and p2-q2: c1 = p1 + (q1 - p1) * s on the first,
// c2 on the second.
void ClosestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                       const btVector3& q2, btScalar& s, btVector3& c1, btVector3& c2) {
    // Compared with squared lengths, so a segment shorter than about 1e-6 is treated as a point
    // and its zero length never becomes a divisor.
    constexpr btScalar kTiny = 1e-12f;
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar t;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0;
    } else if (a <= kTiny) {
        s = 0;
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            t = 0;
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            // denom shrinks to 0 as the segments become parallel. Any s then serves as a start, so
            // 0 is taken and t follows from it.
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            // When t leaves its segment it is clamped and s is solved again for that end. From
            // (0,0,0)-(4,0,0) to (3,1,0)-(3,5,0): s = 0.75 and t = -0.25, so t becomes 0, s = 12 /
            // 16 = 0.75, and the points are (3,0,0) and (3,1,0).
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Whether `q`, on the triangle's plane, lies on the triangle (`n` its winding's normal).
bool OnTriangle(const btVector3 tri[3], const btVector3& n, const btVector3& q) {
    for (int i = 0; i < 3; ++i) {
        const btVector3& a = tri[i];
        const btVector3& b = tri[(i + 1) % 3];
        if ((b - a).cross(q - a).dot(n) < 0) return false;
    }
    return true;
}

// What every algorithm here shares: the manifold it writes to (the mesh's, handed down by
// the walk over its triangles; its own when it is used alone), and the general test for what
// it cannot tell itself.
class TriangleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    TriangleAlgorithm(btPersistentManifold* manifold,
                      const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* shape,
                      const btCollisionObjectWrapper* triangle,
                      btCollisionAlgorithmCreateFunc* general)
        : btActivatingCollisionAlgorithm(ci, shape, triangle),
          manifold_(manifold),
          general_(general) {
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(shape->getCollisionObject(),
                                                     triangle->getCollisionObject());
            ownManifold_ = true;
        }
    }
    ~TriangleAlgorithm() override {
        // A manifold that was handed in belongs to the caller and outlives this algorithm, so only
        // one made here is released.
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 means the whole step passes without a hit: no continuous test is made here.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // A shared manifold is listed by its owner; adding it here would list it twice.
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

protected:
    static void Corners(const btCollisionObjectWrapper* triangleWrap, btVector3 out[3]) {
        const auto* tri = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
        const btTransform& t = triangleWrap->getWorldTransform();
        // The shape keeps its vertices in local space; the contact functions work in world space
        // throughout.
        for (int i = 0; i < 3; ++i) out[i] = t * tri->m_vertices1[i];
    }
    static float Margin(const btCollisionObjectWrapper* triangleWrap) {
        return triangleWrap->getCollisionShape()->getMargin();
    }
    void Report(btManifoldResult* out, const TriangleContact* found, int n) {
        for (int i = 0; i < n; ++i)
            out->addContactPoint(found[i].normal, found[i].point, found[i].depth);
        // Refreshing drops points that have since separated. For a mesh's manifold that is left to
        // the walk, which does it after its last triangle.
        if (ownManifold_) out->refreshContactPoints();
    }

    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    btCollisionAlgorithmCreateFunc* general_;
};

class CapsuleTriangleAlgorithm : public TriangleAlgorithm {
public:
    using TriangleAlgorithm::TriangleAlgorithm;

    void processCollision(const btCollisionObjectWrapper* capsuleWrap,
                          const btCollisionObjectWrapper* triangleWrap, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        if (!manifold_) return;
        // Has to come before any addContactPoint, which writes to the manifold set here.
        out->setPersistentManifold(manifold_);
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const btTransform& tc = capsuleWrap->getWorldTransform();
        // The capsule is handled as its core segment plus a radius. getHalfHeight() reaches to the
        // centres of the round caps, not to their tips.
        const btVector3 half =
            tc.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        const btVector3 segment[2] = {tc.getOrigin() - half, tc.getOrigin() + half};
        btVector3 corners[3];
        Corners(triangleWrap, corners);
        // Three is the most there can be: one for each end over the face and one for a crossing or
        // an edge.
        TriangleContact found[3];
        Report(out, found,
               CapsuleTriangleContacts(segment, capsule->getRadius(), corners, Margin(triangleWrap),
                                       manifold_->getContactBreakingThreshold(), found));
    }
};

class BoxTriangleAlgorithm : public TriangleAlgorithm {
public:
    using TriangleAlgorithm::TriangleAlgorithm;

    void processCollision(const btCollisionObjectWrapper* boxWrap,
                          const btCollisionObjectWrapper* triangleWrap,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        if (!manifold_) return;
        out->setPersistentManifold(manifold_);
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        btVector3 corners[3];
        Corners(triangleWrap, corners);
        TriangleContact found[4];
        // The half extents go in without the margin, which is passed separately: corners are
        // measured on the inner box and the margin is counted in the reach.
        const int n = BoxTriangleContacts(
            boxWrap->getWorldTransform(), box->getHalfExtentsWithoutMargin(), box->getMargin(),
            corners, Margin(triangleWrap), manifold_->getContactBreakingThreshold(), found);
        // 0 is a final answer too, meaning no contact; only a negative count asks for the general
        // test.
        if (n >= 0) {
            Report(out, found, n);
            return;
        }
        // Over an edge: the general test, into the same manifold.
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 1);
        // Given a manifold, the general algorithm does not make or release one of its own, so its
        // points join those of the other triangles.
        ci.m_manifold = manifold_;
        btCollisionAlgorithm* algorithm =
            general_->CreateCollisionAlgorithm(ci, boxWrap, triangleWrap);
        algorithm->processCollision(boxWrap, triangleWrap, info, out);
        // The memory came from the dispatcher, so the destructor is run by hand and the block
        // handed back; delete would be wrong here.
        algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(algorithm);
        if (ownManifold_) out->refreshContactPoints();
    }
};

// The dispatcher keeps its algorithms in a pool sized for Bullet's own (the convex pair's is
// among them): these fit in it.
static_assert(sizeof(CapsuleTriangleAlgorithm) <= sizeof(btConvexConvexAlgorithm));
static_assert(sizeof(BoxTriangleAlgorithm) <= sizeof(btConvexConvexAlgorithm));

template <class Algorithm>
struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* general = nullptr;  // what the algorithm falls back on
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* shape,
                                                   const btCollisionObjectWrapper* tri) override {
        // The dispatcher provides the memory and takes it back later, hence the placement new. A
        // null ci.m_manifold makes the algorithm create its own.
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (mem) Algorithm(ci.m_manifold, ci, shape, tri, general);
    }
};

}  // namespace

int CapsuleTriangleContacts(const btVector3 segment[2], float radius, const btVector3 tri[3],
                            float margin, float threshold, TriangleContact out[3]) {
    btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
    const btScalar area = n.length();
    // A triangle squashed to a line or point has no normal, and dividing by its length would spoil
    // everything after.
    if (area < 1e-9f) return 0;
    n /= area;
    const btScalar reach = radius + margin, range = reach + threshold;
    // The face's side the capsule is on, judged by its middle.
    const btVector3 mid = (segment[0] + segment[1]) * 0.5f;
    const btVector3 face = (mid - tri[0]).dot(n) < 0 ? -n : n;
    // Signed heights over the face. The middle is never below it, so at most one end can be
    // negative.
    const btScalar height[2] = {(segment[0] - tri[0]).dot(face), (segment[1] - tri[0]).dot(face)};

    int count = 0;
    bool over[2] = {false, false};
    btScalar nearestFace = BT_LARGE_FLOAT;
    for (int i = 0; i < 2; ++i) {
        const btVector3 q = segment[i] - face * height[i];
        // Noted before the range test, because the check for the whole core lying over the face
        // needs it for distant ends too.
        over[i] = OnTriangle(tri, n, q);
        if (!over[i] || height[i] < 0 || height[i] >= range) continue;
        out[count++] = {face, q + face * margin, height[i] - reach};
        nearestFace = std::min(nearestFace, height[i]);
    }
    // The core passing through the face: pushed out along the face's normal, as far as its
    // deeper end went.
    if ((height[0] < 0) != (height[1] < 0)) {
        // Where the core meets the plane, as a share of its length: heights 0.3 and -0.1 give 0.3
        // / 0.4 = 0.75. The signs differ, so the divisor is not 0.
        const btScalar along = height[0] / (height[0] - height[1]);
        const btVector3 cross = segment[0] + (segment[1] - segment[0]) * along;
        if (OnTriangle(tri, n, cross)) {
            out[count++] = {face, cross + face * margin, std::min(height[0], height[1]) - reach};
            return count;
        }
    } else if (over[0] && over[1]) {
        return count;  // the whole core over the face, on one side: the face is what it touches
    }

    // Beyond the face: the nearest edge, when it is nearer than any end over the face.
    btScalar best = BT_LARGE_FLOAT;
    btVector3 onCore(0, 0, 0), onEdge(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        btScalar s;
        btVector3 c1(0, 0, 0), c2(0, 0, 0);
        ClosestOnSegments(segment[0], segment[1], tri[i], tri[(i + 1) % 3], s, c1, c2);
        // Squared distances are enough for comparing; the root is taken once, for the winner.
        const btScalar d2 = (c1 - c2).length2();
        if (d2 < best) {
            best = d2;
            onCore = c1;
            onEdge = c2;
        }
    }
    const btScalar distance = btSqrt(best);
    // nearestFace stays huge when no end made a face contact, so then only the range decides.
    if (distance >= range || distance >= nearestFace) return count;
    // The normal points from the edge to the core, which lets the capsule roll over an edge. If
    // the core lies on the edge that direction vanishes, and the face's normal stands in.
    const btVector3 normal = distance > 1e-6f ? (onCore - onEdge) / distance : face;
    out[count++] = {normal, onEdge + normal * margin, distance - reach};
    return count;
}

// Returns the number of contacts, 0 when the box is out of range, or -1 when it reaches past an
// edge and `out` holds no answer.
int BoxTriangleContacts(const btTransform& box, const btVector3& half, float boxMargin,
                        const btVector3 tri[3], float margin, float threshold,
                        TriangleContact out[4]) {
    btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
    const btScalar area = n.length();
    if (area < 1e-9f) return 0;
    n /= area;
    const btScalar reach = boxMargin + margin, range = reach + threshold;
    // The triangle is two-sided: the normal is turned to whichever side the box's centre is on.
    const btVector3 face = (box.getOrigin() - tri[0]).dot(n) < 0 ? -n : n;
    const btMatrix3x3& basis = box.getBasis();
    const btVector3 ax = basis.getColumn(0) * half.x(), ay = basis.getColumn(1) * half.y(),
                    az = basis.getColumn(2) * half.z();
    btVector3 corner[8];
    btScalar height[8];
    btScalar lowest = BT_LARGE_FLOAT;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sign along each box axis: i = 5 (binary 101) is +ax, -ay, +az.
        corner[i] = box.getOrigin() + (i & 1 ? ax : -ax) + (i & 2 ? ay : -ay) + (i & 4 ? az : -az);
        height[i] = (corner[i] - tri[0]).dot(face);
        lowest = std::min(lowest, height[i]);
    }
    if (lowest >= range) return 0;
    // Against each edge's upright plane (outwards from the triangle): a box wholly beyond one
    // by the range touches nothing; one partly beyond lies over the edge.
    bool over = true;
    for (int k = 0; k < 3; ++k) {
        // Edge × n points out of the triangle only with the winding's own normal, so `face` must
        // not be used here. Normalised, d is a true distance that can be compared with range.
        const btVector3 side = ((tri[(k + 1) % 3] - tri[k]).cross(n)).normalized();
        btScalar nearest = BT_LARGE_FLOAT, farthest = -BT_LARGE_FLOAT;
        for (const btVector3& c : corner) {
            const btScalar d = (c - tri[k]).dot(side);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        if (nearest >= range) return 0;
        // Only noted, not returned: a later edge may still show that the box is clear of the
        // triangle, which is 0 rather than -1.
        if (farthest > 0) over = false;
    }
    if (!over) return -1;
    // Wholly over the face: its lowest corners in range, lowest first.
    int order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Sorts indices, so corner and height stay matched.
    std::sort(order, order + 8, [&](int a, int b) { return height[a] < height[b]; });
    int count = 0;
    for (int i : order) {
        // Heights only rise from here, so the first one out of range ends the search. A box lying
        // flat fills the four places with its bottom corners, and the limit keeps a thin box's
        // upper corners out.
        if (height[i] >= range || count == 4) break;
        // The corner dropped onto the plane, then raised by the margin to the triangle's outer
        // surface, where the contact point belongs.
        const btVector3 onPlane = corner[i] - face * height[i];
        out[count++] = {face, onPlane + face * margin, height[i] - reach};
    }
    return count;
}

TriangleContacts::TriangleContacts(btCollisionDispatcher& dispatcher,
                                   btCollisionConfiguration& config) {
    // The fallback is taken from the configuration, which still hands out Bullet's own function,
    // so a box over an edge cannot be sent back to this algorithm. Capsules settle every case
    // themselves and leave `general` null.
    auto boxes = std::make_unique<CreateFunc<BoxTriangleAlgorithm>>();
    boxes->general =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE);
    capsules_ = std::make_unique<CreateFunc<CapsuleTriangleAlgorithm>>();
    boxes_ = std::move(boxes);
    // The dispatcher keeps bare pointers to both functions, so this object must live as long as
    // the dispatcher may look up pairs. Only the order shape, then triangle is registered.
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                           capsules_.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                           boxes_.get());
}

TriangleContacts::~TriangleContacts() = default;

}  // namespace eng
