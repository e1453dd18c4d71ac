#pragma once
// Contacts of a capsule or a box with one triangle of a mesh collider (level geometry), found
// directly. Bullet's general convex test (GJK) costs several thousand instructions a triangle
// and is started afresh for every triangle on every step; a ragdoll's limbs lying on a level
// touch a triangle or two each, every step they are awake.
//
// The contacts are those the general test converges to. A capsule: its core's ends over the
// face (so a capsule lying flat rests on both ends at once), its closest point to an edge
// when it lies beyond the face, and the face's normal when its core passes through the face.
// A box: its lowest corners, while the whole box lies over the face; anywhere else (across an
// edge) the general test answers.

#include <LinearMath/btTransform.h>

#include <memory>

class btCollisionConfiguration;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;

namespace eng {

struct TriangleContact {
    btVector3 normal;  // unit, from the triangle towards the shape
    btVector3 point;   // on the triangle's surface (its margin included), world space
    float depth;       // metres: negative while the two overlap
};

// The contacts (at most three) of a capsule whose core runs from `segment[0]` to `segment[1]`,
// of `radius` metres, with the triangle `triangle` grown by `margin`, down to those closer than
// `threshold` metres apart. Returns how many were written to `out`; none for a triangle
// without area.
int CapsuleTriangleContacts(const btVector3 segment[2], float radius, const btVector3 triangle[3],
                            float margin, float threshold, TriangleContact out[3]);

// The contacts (at most four) of a box posed at `box`, of core half extents `halfExtents`
// grown by `boxMargin` (Bullet's boxes keep their margin inside their size), with the triangle
// grown by `margin`, as above. Returns -1 where only the general test can tell (the box over
// an edge of the triangle).
int BoxTriangleContacts(const btTransform& box, const btVector3& halfExtents, float boxMargin,
                        const btVector3 triangle[3], float margin, float threshold,
                        TriangleContact out[4]);

// Has a dispatcher use these for capsules and boxes against a mesh's triangles, the box's
// general test taken from `config`. Each physics world keeps its own beside its dispatcher and
// configuration, for as long as they live: the general test belongs to that configuration.
class TriangleContacts {
public:
    TriangleContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~TriangleContacts();
    TriangleContacts(const TriangleContacts&) = delete;
    TriangleContacts& operator=(const TriangleContacts&) = delete;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsules_, boxes_;
};

}  // namespace eng
