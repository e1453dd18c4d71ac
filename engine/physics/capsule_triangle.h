#pragma once
// Contacts of a capsule with one triangle of a mesh collider (level geometry), found from the
// capsule's core segment directly. Bullet's general convex test (GJK) costs several thousand
// instructions a triangle and is started afresh for every triangle on every step; a ragdoll's
// limbs lying on a level touch a triangle or two each, every step they are awake.
//
// The contacts are those the general test converges to: the capsule's ends over the face (so a
// capsule lying flat rests on both ends at once), its closest point to an edge when it lies
// beyond the face, and the face's normal when its core passes through the face.

#include <LinearMath/btVector3.h>

class btCollisionAlgorithmCreateFunc;

namespace eng {

struct CapsuleTriangleContact {
    btVector3 normal;  // unit, from the triangle towards the capsule
    btVector3 point;   // on the triangle's surface (its margin included), world space
    float depth;       // metres: negative while the two overlap
};

// The contacts (at most three) of a capsule whose core runs from `segment[0]` to `segment[1]`,
// of `radius` metres, with the triangle `triangle` grown by `margin`, down to those closer than
// `threshold` metres apart. Returns how many were written to `out`; none for a triangle
// without area.
int CapsuleTriangleContacts(const btVector3 segment[2], float radius, const btVector3 triangle[3],
                            float margin, float threshold, CapsuleTriangleContact out[3]);

// The collision algorithm for a capsule against a mesh's triangle, for the dispatcher:
// registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, ...).
btCollisionAlgorithmCreateFunc& CapsuleTriangleCreateFunc();

}  // namespace eng
