/*
 * Finds where a capsule touches one triangle by treating the capsule as a line segment, its core,
 * thickened by the radius. Bullet gets an algorithm from the create function; on each pass it puts
 * the core and the corners in world space, asks CapsuleTriangleContacts for contacts and adds them
 * to the manifold. That search tries the core's ends against the face, then a core passing through
 * the face, then the nearest edge, and stops early once the face alone settles the answer.
 */
#include "engine/physics/capsule_triangle.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereTriangleCollisionAlgorithm.h>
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
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            // The closest point on the endless lines, with s held to the first segment. Parallel
            // segments make denom vanish; s = 0 then serves, as t is worked out from it next.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            // t ran off the second segment, so it is held at that end and s is solved again for
            // the fixed point; the old s would no longer give the closest pair.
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
        // Each edge must have q on its inner side. A point exactly on an edge gives 0 and counts
        // as inside.
        if ((b - a).cross(q - a).dot(n) < 0) return false;
    }
    return true;
}

class CapsuleTriangleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleTriangleAlgorithm(btPersistentManifold* manifold,
                             const btCollisionAlgorithmConstructionInfo& ci,
                             const btCollisionObjectWrapper* capsule,
                             const btCollisionObjectWrapper* triangle)
        : btActivatingCollisionAlgorithm(ci, capsule, triangle), manifold_(manifold) {
        // A manifold handed in by Bullet is borrowed. One made here is owned, and the destructor
        // gives it back to the dispatcher.
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(capsule->getCollisionObject(),
                                                     triangle->getCollisionObject());
            ownManifold_ = true;
        }
    }
    ~CapsuleTriangleAlgorithm() override {
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* capsuleWrap,
                          const btCollisionObjectWrapper* triangleWrap, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        if (!manifold_) return;
        out->setPersistentManifold(manifold_);
        // The casts are unchecked: the first object must be the capsule and the second the
        // triangle, as nothing here swaps them.
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* tri = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
        const btTransform& tc = capsuleWrap->getWorldTransform();
        const btTransform& tt = triangleWrap->getWorldTransform();
        // getHalfHeight leaves out the round ends, so the core runs between the centres of the two
        // caps.
        const btVector3 half =
            tc.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        const btVector3 segment[2] = {tc.getOrigin() - half, tc.getOrigin() + half};
        const btVector3 corners[3] = {tt * tri->m_vertices1[0], tt * tri->m_vertices1[1],
                                      tt * tri->m_vertices1[2]};
        CapsuleTriangleContact found[3];
        const int n =
            CapsuleTriangleContacts(segment, capsule->getRadius(), corners, tri->getMargin(),
                                    manifold_->getContactBreakingThreshold(), found);
        for (int i = 0; i < n; ++i)
            out->addContactPoint(found[i].normal, found[i].point, found[i].depth);
        // Drops stale points from an owned manifold; a borrowed one is left to its owner.
        if (ownManifold_) out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 means the whole step is free: no time of impact is worked out here.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
};

// The dispatcher keeps its algorithms in a pool sized for Bullet's own; this one is no bigger
// than the sphere-triangle algorithm it sits beside.
static_assert(sizeof(CapsuleTriangleAlgorithm) <= sizeof(btSphereTriangleCollisionAlgorithm));

struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* capsule,
                                                   const btCollisionObjectWrapper* tri) override {
        // The memory comes from the dispatcher, so the object is built in place and must never be
        // deleted directly.
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
        return new (mem) CapsuleTriangleAlgorithm(ci.m_manifold, ci, capsule, tri);
    }
};

}  // namespace

// Writes contacts to `out` and returns their number, at most 3: one per end of the core, plus one
// for a crossing or an edge. Normals point from the triangle to the capsule, and a negative depth
// means overlap.
int CapsuleTriangleContacts(const btVector3 segment[2], float radius, const btVector3 tri[3],
                            float margin, float threshold, CapsuleTriangleContact out[3]) {
    btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
    const btScalar area = n.length();
    // The cross product's length is twice the triangle's area; a sliver with almost none has no
    // usable normal and gives no contacts.
    if (area < 1e-9f) return 0;
    n /= area;
    // Surfaces meet at `reach`; contacts are kept a little further out. With radius 0.5, margin
    // 0.04 and threshold 0.02, they touch at 0.54 and count below 0.56.
    const btScalar reach = radius + margin, range = reach + threshold;
    // The face's side the capsule is on, judged by its middle.
    const btVector3 mid = (segment[0] + segment[1]) * 0.5f;
    const btVector3 face = (mid - tri[0]).dot(n) < 0 ? -n : n;
    // Since `face` points to the middle's side, the two heights never add up to less than zero
    // (rounding aside), so at most one end is behind the face.
    const btScalar height[2] = {(segment[0] - tri[0]).dot(face), (segment[1] - tri[0]).dot(face)};

    int count = 0;
    bool over[2] = {false, false};
    btScalar nearestFace = BT_LARGE_FLOAT;
    for (int i = 0; i < 2; ++i) {
        const btVector3 q = segment[i] - face * height[i];
        // Takes `n`, not `face`: the test depends on the winding, and a flipped normal would
        // reject points inside.
        over[i] = OnTriangle(tri, n, q);
        if (!over[i] || height[i] < 0 || height[i] >= range) continue;
        out[count++] = {face, q + face * margin, height[i] - reach};
        nearestFace = std::min(nearestFace, height[i]);
    }
    // The core passing through the face: pushed out along the face's normal, as far as its
    // deeper end went.
    if ((height[0] < 0) != (height[1] < 0)) {
        // The signs differ, so the divisor is not zero. Heights of 0.6 and -0.2 give 0.6 / 0.8 =
        // 0.75 of the way along; with a reach of 0.5 the depth is -0.7.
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
        const btScalar d2 = (c1 - c2).length2();
        if (d2 < best) {
            best = d2;
            onCore = c1;
            onEdge = c2;
        }
    }
    const btScalar distance = btSqrt(best);
    // An edge no nearer than an end already over the face would only repeat that contact with a
    // worse normal.
    if (distance >= range || distance >= nearestFace) return count;
    // When the core touches the edge itself there is no direction between them to normalise, so
    // the face's normal stands in.
    const btVector3 normal = distance > 1e-6f ? (onCore - onEdge) / distance : face;
    out[count++] = {normal, onEdge + normal * margin, distance - reach};
    return count;
}

btCollisionAlgorithmCreateFunc& CapsuleTriangleCreateFunc() {
    // One instance without state, built on the first call and shared by all callers, so the
    // returned reference outlives the call.
    static CreateFunc func;
    return func;
}

}  // namespace eng
