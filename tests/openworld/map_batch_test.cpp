// The map's batches: pieces of one colour in one cell are drawn as one object, solid boxes
// (turned or not) stop rays at their faces, painted ones let them through, and hulls collide.
#include "content/openworld/map_batch.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "map_fixture.h"

namespace openworld_test {
namespace {

using eng::Color;
using eng::Quaternion;

class BatchFixture : public SceneFixture {
protected:
    void SetUp() override {
        Open("Batch", [this](eng::World& w) {
            openworld::MapBatch batch(w, 100);
            batch.Solid({10, 2, 10}, {4, 4, 4}, Color::red());
            batch.Solid({30, 2, 10}, {8, 4, 2}, Color::red(), Quaternion::Euler(0, 90, 0));
            batch.Paint({50, 2, 10}, {4, 4, 4}, Color::red());
            batch.Solid({250, 2, 10}, {4, 4, 4}, Color::red());  // another cell
            batch.Draw(*eng::Primitives::Sphere(1), {70, 2, 10}, Quaternion::identity(),
                       Color::yellow());
            batch.Hull({90, 0, 10}, Quaternion::identity(),
                       {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 3, 0}});
            triangles = batch.triangles();
            root = batch.Flush("Pieces");
        });
    }
    static std::optional<eng::RaycastHit> Ray(Vector3 from, Vector3 dir) {
        return eng::Physics::Raycast(from, dir, 100);
    }

    eng::GameObject* root = nullptr;
    size_t triangles = 0;
};

TEST_F(BatchFixture, OneObjectPerColourAndCellWithSolidFacesWhereTheyShouldBe) {
    ASSERT_NE(root, nullptr);
    int drawn = 0;
    size_t drawnTriangles = 0;
    for (auto* r : engine->world().FindObjectsOfType<eng::MeshRenderer>()) {
        ++drawn;
        drawnTriangles += r->mesh->triangleCount();
    }
    EXPECT_EQ(drawn, 3) << "red in two cells, yellow in one";
    EXPECT_EQ(drawnTriangles, triangles);
    EXPECT_EQ(triangles, 4 * 12 + eng::Primitives::Sphere(1)->triangleCount());

    struct Case {
        Vector3 from, dir;
        float distance;  // < 0: nothing is hit
    };
    const Case cases[] = {
        {{10, 2, 0}, {0, 0, 1}, 8},    {{10, 2, 20}, {0, 0, -1}, 8},  // the plain box
        {{0, 2, 10}, {1, 0, 0}, 8},    {{10, 10, 10}, {0, -1, 0}, 6},
        {{30, 2, 0}, {0, 0, 1}, 6},    {{20, 2, 10}, {1, 0, 0}, 9},  // turned: 2 wide in x
        {{50, 2, 0}, {0, 0, 1}, -1},                                 // painted only
        {{70, 2, 0}, {0, 0, 1}, -1},                                 // drawn only
        {{250, 2, 0}, {0, 0, 1}, 8},                                 // the other cell's
        {{90, 10, 10}, {0, -1, 0}, 7},                               // the hull's apex
    };
    for (const Case& c : cases) {
        auto hit = Ray(c.from, c.dir);
        SCOPED_TRACE(std::to_string(c.from.x) + ", " + std::to_string(c.from.y) + ", " +
                     std::to_string(c.from.z));
        if (c.distance < 0) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, c.distance, 0.05f);
        }
    }
}

}  // namespace
}  // namespace openworld_test
