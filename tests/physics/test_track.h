#pragma once

#include "content/autoplay/level_drive.h"
// Test cars and tracks built in code: a flat ground, a wedge ramp from a hull, and a loop
// from triangle-mesh segments (a helix that shifts sideways so its exit clears its entry).

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using eng::Vector3;

// A 1,200 kg car: a box body on four raycast wheels, front-steered, all-wheel drive.
// The test car is the level checks' reference car: a plain kit car of the first vehicle's size.
inline eng::VehicleController* MakeCar(eng::World& world, Vector3 position,
                                       eng::Quaternion rotation = eng::Quaternion::identity()) {
    return levels::MakeReferenceCar(world, position, rotation);
}

inline eng::GameObject* FlatGround(eng::World& world, float size = 3000) {
    auto* g = world.Create("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<eng::BoxCollider>()->size = {size, 1, size};
    return g;
}

// A wedge rising along +Z from the ground at `startZ` to `height` over `length`.
inline eng::GameObject* Ramp(eng::World& world, float startZ, float length, float height,
                             float width) {
    auto* r = world.Create("Ramp");
    r->transform().SetPosition({0, 0, startZ});
    float w = width * 0.5f;
    r->AddComponent<eng::MeshCollider>()->SetConvexHull({{-w, 0, 0},
                                                         {w, 0, 0},
                                                         {-w, 0, length},
                                                         {w, 0, length},
                                                         {-w, height, length},
                                                         {w, height, length}});
    return r;
}

struct LoopTrack {
    eng::GameObject* loop = nullptr;
    std::vector<Vector3> centreline;  // 0.5 m above the road, in driving order
    float exitX = 0;                  // the lane the loop leaves on
};

// A loop of `radius` starting at the ground at `startZ`, shifting `shift` metres along +X.
inline LoopTrack Loop(eng::World& world, float startZ, float radius, float width, float shift,
                      int segments = 64) {
    LoopTrack t;
    std::vector<Vector3> v;
    std::vector<int> tri;
    auto centre = [&](float th) {
        return Vector3{shift * th / (2 * eng::kPi), radius - radius * std::cos(th),
                       startZ + radius * std::sin(th)};
    };
    for (int s = 0; s <= segments; ++s) {
        float th = 2 * eng::kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vector3 c = centre(th);
        v.push_back(c + Vector3{-width * 0.5f, 0, 0});
        v.push_back(c + Vector3{width * 0.5f, 0, 0});
        if (s > 0) {
            int a = 2 * (s - 1), b = a + 1, cc = a + 2, d = a + 3;
            tri.insert(tri.end(), {a, cc, b, b, cc, d});
        }
        if (s % 4 == 0 && s > 0 && s < segments) {
            Vector3 inward = Vector3{0, radius, startZ} - Vector3{0, c.y, c.z};
            t.centreline.push_back(c + inward.normalized() * 0.5f);
        }
    }
    t.loop = world.Create("Loop");
    t.loop->AddComponent<eng::MeshCollider>()->SetTriangleMesh(std::move(v), std::move(tri));
    t.exitX = shift;
    return t;
}

}  // namespace physics_test
