#pragma once
// The open world's static pieces drawn in few calls: every piece of one colour within one cell
// of the map goes into one mesh (the renderer draws a mesh per call and culls it by its
// bounding sphere, so cells keep far pieces out of the frame), and the boxes of solid pieces
// in one cell make one static triangle-mesh collider.
//
//   openworld::MapBatch b(world);
//   b.Solid({0, 1, 0}, {2, 2, 2}, stone);   // drawn and solid
//   b.Paint(roadCentre, roadSize, tarmac);  // drawn only
//   b.Flush("Town");                        // one object per colour and cell

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace openworld {

class MapBatch {
public:
    explicit MapBatch(eng::World& w, float cellSize = 250) : w_(w), cell_(cellSize) {}

    // A box drawn and solid (a static box collider).
    void Solid(const eng::Vector3& centre, const eng::Vector3& size, eng::Color color,
               const eng::Quaternion& rot = eng::Quaternion::identity());
    // A solid box with nothing drawn (for a piece drawn with Draw).
    void Collider(const eng::Vector3& centre, const eng::Vector3& size,
                  const eng::Quaternion& rot = eng::Quaternion::identity());
    // A static convex collider of its own round `vertices` (local to `position` and `rot`).
    void Hull(const eng::Vector3& position, const eng::Quaternion& rot,
              std::vector<eng::Vector3> vertices);
    // Any mesh, drawn and solid: its own triangles join the cell's collider (a loop, a pipe).
    void SolidMesh(const eng::Mesh& mesh, const eng::Vector3& position, const eng::Quaternion& rot,
                   eng::Color color);
    // A box drawn only (paint on the ground, pieces nothing reaches).
    void Paint(const eng::Vector3& centre, const eng::Vector3& size, eng::Color color,
               const eng::Quaternion& rot = eng::Quaternion::identity());
    // Any mesh, turned by `rot` and moved to `position`; no collider.
    void Draw(const eng::Mesh& mesh, const eng::Vector3& position, const eng::Quaternion& rot,
              eng::Color color);

    // Makes the drawn objects (named `name`, under one parent of that name) and empties the
    // batch. Returns the parent.
    eng::GameObject* Flush(const char* name);

    size_t triangles() const { return triangles_; }  // drawn so far, flushed or not

private:
    using Key = std::tuple<int, int, uint32_t, bool>;  // cell x, cell z, colour, two-sided
    eng::World& w_;
    float cell_;
    std::map<Key, eng::Mesh> meshes_;
    std::map<uint32_t, eng::Color> colors_;
    struct CellSolids {
        std::vector<eng::Vector3> vertices;
        std::vector<int> triangles;
    };
    std::map<std::pair<int, int>, CellSolids> solids_;  // by cell
    std::vector<eng::GameObject*> hulls_;
    size_t triangles_ = 0;
};

}  // namespace openworld
