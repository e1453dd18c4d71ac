#pragma once
// Generated meshes for level pieces and props, in metres, in the game's frame. Flat faces
// have their own vertices (crisp low-poly edges); round surfaces share them (smooth).

#include "engine/render/mesh.h"

namespace eng::Primitives {

// Centred on the origin.
MeshPtr Box(const Vector3& size = Vector3::one());
// A ramp in a box of `size`, centred: the slope rises along +Z from the front bottom edge to
// the top of the back face.
MeshPtr Wedge(const Vector3& size = Vector3::one());
// Upright along Y, centred.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
// Facing +Y at y = 0, centred.
MeshPtr Plane(float width = 10.0f, float depth = 10.0f);
// A solid block whose top is a concave quarter circle: flat at the front bottom edge (origin,
// x centred), rising along +Z to vertical at z = radius, y = radius.
MeshPtr QuarterPipe(float radius = 5.0f, float width = 6.0f, int segments = 12);
// A band of a vertical loop of `radius` whose bottom touches the origin, from `startDegrees`
// to `endDegrees` (0 at the bottom, 90 at the far side's middle, 180 at the top, going +Z
// first). The band drifts `lateralShift` metres along +X per full turn so the way out passes
// beside the way in. The riding surface faces the loop's centre.
MeshPtr LoopSegment(float radius = 8.0f, float width = 4.0f, float startDegrees = 0,
                    float endDegrees = 360, int segments = 48, float lateralShift = 5.0f,
                    float thickness = 0.3f);
// A flat disc of radius 1 at y = 0 facing up (blob shadows).
MeshPtr Disc(int segments = 24);
// A unit square in the XY plane facing -Z (camera-facing billboards).
MeshPtr Quad();

// Builds a mesh from content's own vertex and index lists, computing per-vertex normals.
MeshPtr FromTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices);

// The same meshes as above, made once per set of parameters and handed to every caller that
// asks for them again: what a scene places many times over (coins, trees, props, wheels)
// draws from one copy, and a scene loaded again makes none anew. They are frozen (an edit
// would show on every piece drawn with them, so it aborts): a mesh to edit comes from the
// functions above.
namespace Shared {
MeshPtr Box(const Vector3& size = Vector3::one());
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
}  // namespace Shared

}  // namespace eng::Primitives
