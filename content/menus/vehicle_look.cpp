/*
 * Assembles a car out of boxes and cylinders under one new root object. BuildVehicleLook settles
 * the proportions, has Part hang the pieces below the root, and returns the root for the caller to
 * place or reparent. Heights are measured from the wheel radius, so both sizes share one layout
 * and rest on the root's zero height.
 */
#include "content/menus/vehicle_look.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace {

eng::GameObject* Part(eng::World& w, const char* name, eng::GameObject* root, eng::MeshPtr mesh,
                      eng::Vector3 at, eng::Color color) {
    auto* go = w.Create(name, &root->transform());
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    return go;
}

}  // namespace

eng::GameObject* BuildVehicleLook(eng::World& w, const std::string& name, const VehicleLook& look) {
    namespace P = eng::Primitives;
    auto* root = w.Create(name);
    const float wheelR = look.monster ? 0.75f : 0.4f;  // metres
    const float lift = look.monster ? 0.9f : 0.0f;
    // The small wheels put the body's centre at 0.4 + 0.35 = 0.75, the big ones at 0.75 + 0.35 +
    // 0.9 = 2.0.
    Part(w, "Body", root, P::Box({2.0f, 0.6f, 4.2f}), {0, wheelR + 0.35f + lift, 0}, look.body);
    Part(w, "Cabin", root, P::Box({1.7f, 0.55f, 2.0f}), {0, wheelR + 0.9f + lift, -0.3f},
         look.trim);
    Part(w, "Spoiler", root, P::Box({1.9f, 0.1f, 0.4f}), {0, wheelR + 0.85f + lift, -2.0f},
         look.trim);
    const eng::Color tyre = eng::Color::FromBytes(25, 25, 28);
    const float x = look.monster ? 1.2f : 1.05f;
    const float zs[] = {1.35f, -1.35f};
    for (float z : zs)
        for (float side : {-1.0f, 1.0f}) {
            auto* wheel = Part(w, "Wheel", root, P::Cylinder(wheelR, look.monster ? 0.6f : 0.35f),
                               {side * x, wheelR, z}, tyre);
            // Lays the upright cylinder across the car, like an axle.
            wheel->transform().SetLocalRotation(eng::Quaternion::Euler(0, 0, 90));
        }
    return root;
}
