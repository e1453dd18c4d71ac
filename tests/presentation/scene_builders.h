/*
 * Fills a world with a camera, a light, coloured meshes, a particle effect and three HUD widgets,
 * all from fixed numbers so that the content is the same on each call. BuildStuntScene does the
 * work and uses AddMesh for the solid objects. It runs no frame and leaves fog and sky settings
 * alone, so the caller sets those and drives the rendering.
 */
#pragma once
// A small lit, fogged scene with a HUD: what the screenshot test and the benchmark draw.

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text.h"

namespace presentation {

// Makes an object without a parent, so pos is a world position. The mesh pointer is taken by value
// and moved into the renderer. The renderer is returned so that a caller can reach its object, as
// the car does to get a shadow.
inline eng::MeshRenderer* AddMesh(eng::World& w, const std::string& name, eng::MeshPtr mesh,
                                  eng::Vector3 pos, eng::Color color) {
    auto* go = w.Create(name);
    go->transform().SetPosition(pos);
    auto* mr = go->AddComponent<eng::MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->color = color;
    return mr;
}

// Expects a world without an earlier copy of the scene, since nothing is cleared or looked up
// first and a second call would add everything again.
inline void BuildStuntScene(eng::World& w) {
    auto* camGo = w.Create("PlayerCam");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0, 6, -16});
    // Has to follow SetPosition, because the direction to the target depends on where the camera
    // stands.
    camGo->transform().LookAt({0, 1, 6});
    camGo->AddComponent<eng::Camera>()->fieldOfView = 60;

    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(eng::Quaternion::Euler(50, 30, 0));
    sun->AddComponent<eng::Light>();

    AddMesh(w, "Ground", eng::Primitives::Plane(400, 400), {0, 0, 0},
            eng::Color::FromBytes(96, 160, 80));
    AddMesh(w, "Ramp", eng::Primitives::Wedge({6, 2, 8}), {-6, 1, 10},
            eng::Color::FromBytes(230, 140, 40));
    AddMesh(w, "Pipe", eng::Primitives::QuarterPipe(5, 8, 12), {10, 0, 14},
            eng::Color::FromBytes(200, 200, 210));
    AddMesh(w, "Loop", eng::Primitives::LoopSegment(7, 4, 0, 360, 48, 5), {0, 0, 40},
            eng::Color::FromBytes(220, 60, 60));
    // Six crates 5 apart, at x = -14, -9, -4, 1, 6 and 11.
    for (int i = 0; i < 6; ++i)
        AddMesh(w, "Crate" + std::to_string(i), eng::Primitives::Box({2, 2, 2}),
                {-14.0f + 5 * i, 1, 24}, eng::Color::FromBytes(70, 110, 200));
    AddMesh(w, "Tree", eng::Primitives::Cylinder(1.5f, 5, 8), {14, 2.5f, 30},
            eng::Color::FromBytes(40, 120, 60));
    auto* car = AddMesh(w, "Car", eng::Primitives::Box({2, 1, 4}), {0, 1.2f, 0},
                        eng::Color::FromBytes(250, 210, 40));
    AddMesh(w, "Ball", eng::Primitives::Sphere(1, 16, 10), {4, 1, 4}, eng::Color::white());
    // No colliders are added here for a ray to hit. The fallback equals the car's height of 1.2
    // above the ground plane at y 0.
    car->gameObject().AddComponent<eng::BlobShadow>()->fallbackHeight = 1.2f;
    auto* fx = w.Create("Exhaust");
    fx->transform().SetPosition({2.5f, 1.5f, 2});
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    // Leaves only the 40 particles emitted below, so the load does not depend on when the effect
    // would have started.
    ps->playOnAwake = false;
    ps->startSize = 0.6f;
    ps->startColor = eng::Color(1, 0.5f, 0.1f, 0.9f);
    ps->radius = 1.5f;
    ps->shape = eng::ParticleShape::Sphere;
    // Comes after size, colour and shape are set, so that the particles can start with them.
    ps->Emit(40);

    auto* canvasGo = w.Create("Hud");
    canvasGo->AddComponent<eng::Canvas>();
    auto* speed = w.Create("Speed", &canvasGo->transform());
    auto* rt = speed->AddComponent<eng::RectTransform>();
    // Anchored and pivoted at the lower right: on a 1280 by 720 screen the box spans x 890 to 1250
    // and y 20 to 110.
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->pivot = {1, 0};
    rt->anchoredPosition = {-30, 20};
    rt->sizeDelta = {360, 90};
    auto* text = speed->AddComponent<eng::Text>();
    text->text = "87 <size=48>kmph</size>";
    text->fontSize = 72;
    text->alignment = eng::TextAnchor::LowerRight;
    auto* bar = w.Create("Nitro", &canvasGo->transform());
    auto* brt = bar->AddComponent<eng::RectTransform>();
    brt->anchorMin = brt->anchorMax = {0, 1};
    brt->pivot = {0, 1};
    brt->anchoredPosition = {30, -30};
    brt->sizeDelta = {300, 28};
    auto* img = bar->AddComponent<eng::Image>();
    img->color = eng::Color::FromBytes(40, 200, 255, 220);
    // Fills 0.7 * 300 = 210 units of the bar's width.
    img->fillAmount = 0.7f;

    // A picture by name: a generated checker badge.
    eng::SpriteImage badge;
    badge.width = badge.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Neighbouring pixels alternate, since a step in x or y flips whether the sum is even.
            // Four bytes are appended per pixel, row by row, 8 * 8 * 4 = 256 in all.
            bool on = (x + y) % 2 == 0;
            badge.rgba.insert(badge.rgba.end(), {uint8_t(on ? 255 : 20), uint8_t(on ? 60 : 20),
                                                 uint8_t(on ? 200 : 20), 255});
        }
    // The library is shared rather than part of the world, so the picture outlives this scene. The
    // name must match the one the icon uses below, and badge is moved from here.
    eng::SpriteLibrary::Shared().Register("checker", std::move(badge));
    auto* icon = w.Create("Badge", &canvasGo->transform());
    auto* irt = icon->AddComponent<eng::RectTransform>();
    irt->anchorMin = irt->anchorMax = {0, 0};
    irt->pivot = {0, 0};
    irt->anchoredPosition = {30, 30};
    irt->sizeDelta = {120, 120};
    auto* ii = icon->AddComponent<eng::Image>();
    ii->sprite = "checker";
    ii->fillMethod = eng::FillMethod::Radial360;
    // Three quarters clockwise from the top, which leaves the upper left quarter of the badge
    // empty.
    ii->fillAmount = 0.75f;
}

}  // namespace presentation
