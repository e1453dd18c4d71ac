/*
 * Assembles a car model as a tree of coloured meshes under one root, with sizes and positions
 * written out by hand in metres. BuildVehicleLook picks a shape function, which places body parts
 * through Part, makes sloped solids with Side and ends with Wheels. Outlines are (z, y) pairs, so
 * the first number runs along the car and the second is height above the road. The wheel pivots
 * take their places from the VehicleLook, while the bodywork is mostly fixed, so a changed radius
 * or wheel position can make tyres cut into a body.
 */
#include "content/vehicles/vehicle_look.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace {

using eng::Color;
using eng::Vector2;
using eng::Vector3;
namespace P = eng::Primitives;

const Color kGlass = Color::FromBytes(30, 40, 55);
const Color kTyre = Color::FromBytes(25, 25, 28);
const Color kHub = Color::FromBytes(175, 178, 185);
const Color kDark = Color::FromBytes(40, 40, 44);
const Color kHeadlight = Color::FromBytes(255, 244, 210);
const Color kTaillight = Color::FromBytes(215, 30, 30);

// Hangs one mesh under `parent`. Position and angles (degrees) are relative to that parent, so a
// part of a turned part turns with it.
eng::GameObject* Part(eng::World& w, const char* name, eng::GameObject* parent, eng::MeshPtr mesh,
                      Vector3 at, Color color, Vector3 euler = {}) {
    auto* go = w.Create(name, &parent->transform());
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(eng::Quaternion::Euler(euler.x, euler.y, euler.z));
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    return go;
}

// A solid drawn from the side: `side` is a convex outline of (z, y) points in metres, in
// either order around. It is extruded across X, `bottomWidth` wide at its lowest point and
// `topWidth` at its highest, so cabins lean in. Every triangle has its own corners: crisp
// flat faces.
eng::MeshPtr Side(const std::vector<Vector2>& side, float bottomWidth, float topWidth) {
    // The outline must hold at least one point for this read, and three to enclose anything.
    float lo = side[0].y, hi = side[0].y;
    for (const Vector2& p : side) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    // Width runs linearly with height. For the hatchback's cabin (1.62 wide at y 0.86, 1.32 at y
    // 1.32) the half width goes from 0.81 at the bottom to 0.66 at the top. A flat outline has hi
    // == lo and takes the bottom width instead of dividing by zero.
    auto halfWidth = [&](float y) {
        const float t = hi > lo ? (y - lo) / (hi - lo) : 0.0f;
        return 0.5f * (bottomWidth + (topWidth - bottomWidth) * t);
    };
    const size_t n = side.size();
    std::vector<Vector3> left, right;
    Vector3 centre;
    for (const Vector2& p : side) {
        left.push_back({-halfWidth(p.y), p.y, p.x});
        right.push_back({halfWidth(p.y), p.y, p.x});
        // The mean of the outline points, on the middle plane. It lies inside a convex solid,
        // which is what the winding test in `tri` relies on; a dented outline could get faces
        // turned inward.
        centre += Vector3{0, p.y, p.x} / static_cast<float>(n);
    }
    std::vector<Vector3> verts;
    std::vector<uint32_t> tris;
    auto tri = [&](Vector3 a, Vector3 b, Vector3 c) {
        // Wound to face away from the middle: the solid is convex.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), a - centre) < 0) std::swap(b, c);
        for (const Vector3& v : {a, b, c}) {
            tris.push_back(static_cast<uint32_t>(verts.size()));
            verts.push_back(v);
        }
    };
    // Two triangles per outline edge make the skin across X, and a fan from point 0 closes both
    // ends. With 6 points that is 12 for the skin and 4 for each end: 20 triangles, 60 vertices.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        tri(left[i], left[j], right[j]);
        tri(left[i], right[j], right[i]);
        // Edges that touch point 0 would give a fan triangle of no area, so the first and last are
        // left out.
        if (i >= 1 && j != 0) {
            tri(left[0], left[i], left[j]);
            tri(right[0], right[i], right[j]);
        }
    }
    return P::FromTriangles(std::move(verts), std::move(tris));
}

// The same outline raised a little: a painted stripe along the middle of a part.
std::vector<Vector2> Raised(std::vector<Vector2> side, float by) {
    // `side` is a copy, so the caller's outline stays usable for the part itself.
    for (Vector2& p : side) p.y += by;
    return side;
}

// Adds the four wheels as direct children of the root. The vehicle template finds them by the name
// "Wheel" among the model's children, so neither the name nor the nesting can change without
// changing that search.
void Wheels(eng::World& w, eng::GameObject* root, const VehicleLook& look, float frontWidth,
            float rearWidth, Color hub) {
    const float r = look.wheelRadius;
    // A spoke across the hub, so a spinning wheel is seen to spin.
    const Color spoke = Color::Lerp(hub, kTyre, 0.6f);
    for (float z : {look.wheelZ, -look.wheelZ})
        for (float side : {-1.0f, 1.0f}) {
            // Positive z is the front axle, so tyres can be wider at the back, as on the buggy
            // (0.28 against 0.5).
            const float width = z > 0 ? frontWidth : rearWidth;
            // An empty pivot at the wheel's centre, axle along its X: a driven car's kit moves
            // it with the suspension and turns it (spin about X, steer about Y) every frame.
            auto* wheel = w.Create("Wheel", &root->transform());
            // Raised by its own radius, so the tyre's lowest point touches the road at y = 0.
            wheel->transform().SetLocalPosition({side * look.wheelX, r, z});
            // A cylinder stands along Y; the 90 degrees about Z lay it along the axle. The turn is
            // on the tyre and not on the pivot, which keeps the pivot's axes straight for spin and
            // steer.
            auto* tyre =
                Part(w, "Tyre", wheel, P::Shared::Cylinder(r, width, 14), {}, kTyre, {0, 0, 90});
            // Hub and spoke are children of the turned tyre, so their Y is the axle. Each is
            // slightly wider than what it covers: the hub stands 0.01 out of the tyre on either
            // side and the spoke 0.02, which keeps the faces from coinciding.
            Part(w, "Hub", tyre, P::Shared::Cylinder(r * 0.5f, width + 0.02f, 10), {}, hub);
            Part(w, "Spoke", tyre, P::Shared::Box({r * 1.5f, width + 0.04f, r * 0.22f}), {}, spoke);
        }
}

// Puts a mirrored pair of lamps at `front` and another at `back`, all of one size. The z values
// are lamp centres and should lie close to the body's end faces, so that a lamp is partly sunk in
// and still shows.
void Lights(eng::World& w, eng::GameObject* root, float x, float y, float front, float back,
            Vector3 size) {
    for (float side : {-x, x}) {
        Part(w, "Headlight", root, P::Box(size), {side, y, front}, kHeadlight);
        Part(w, "Taillight", root, P::Box(size), {side, y, back}, kTaillight);
    }
}

void Hatchback(eng::World& w, eng::GameObject* root, const VehicleLook& look) {
    Part(w, "Body", root,
         Side({{-1.95f, 0.3f},
               {1.85f, 0.3f},
               {2.0f, 0.5f},
               {1.95f, 0.72f},
               {1.0f, 0.86f},
               {-1.95f, 0.9f}},
              1.76f, 1.7f),
         {}, look.body);
    Part(w, "Cabin", root,
         Side({{1.0f, 0.86f}, {0.15f, 1.32f}, {-1.5f, 1.32f}, {-1.9f, 0.9f}}, 1.62f, 1.32f), {},
         kGlass);
    // Spans y 1.315 to 1.385, so it sinks a little into the cabin's top at 1.32 instead of sharing
    // a plane with it.
    Part(w, "Roof", root, P::Box({1.36f, 0.07f, 1.66f}), {0, 1.35f, -0.68f}, look.body);
    for (float z : {1.97f, -1.97f})
        Part(w, "Bumper", root, P::Box({1.8f, 0.16f, 0.14f}), {0, 0.36f, z}, look.trim);
    Part(w, "Spoiler", root, P::Box({1.3f, 0.06f, 0.28f}), {0, 1.36f, -1.55f}, look.trim);
    Lights(w, root, 0.58f, 0.62f, 1.98f, -1.96f, {0.34f, 0.12f, 0.06f});
    Wheels(w, root, look, 0.32f, 0.32f, kHub);
}

// The front fenders rise to 0.8, which covers a tyre of radius 0.38 (top at 0.76). Their outline
// is drawn around z = 0 and moved to the axle by the part's position, so they follow wheelZ but
// not wheelRadius.
void WedgeCoupe(eng::World& w, eng::GameObject* root, const VehicleLook& look) {
    Part(w, "Body", root,
         Side({{-2.0f, 0.28f}, {2.0f, 0.28f}, {2.15f, 0.42f}, {0.8f, 0.72f}, {-2.0f, 0.82f}}, 1.74f,
              1.64f),
         {}, look.body);
    // Flared arches: the sloped bonnet runs lower than the front tyres.
    for (float side : {-1.0f, 1.0f})
        Part(w, "Fender", root,
             Side({{0.5f, 0.45f}, {-0.5f, 0.45f}, {-0.35f, 0.8f}, {0.35f, 0.8f}}, 0.36f, 0.3f),
             {side * 0.83f, 0, look.wheelZ}, look.body);
    Part(w, "Cabin", root,
         Side({{0.8f, 0.72f}, {0.0f, 1.1f}, {-0.7f, 1.1f}, {-1.75f, 0.8f}}, 1.5f, 1.0f), {},
         kGlass);
    Part(w, "Spoiler", root, P::Box({1.66f, 0.08f, 0.3f}), {0, 0.86f, -1.88f}, look.trim);
    Part(w, "Skirt", root, P::Box({1.78f, 0.12f, 2.0f}), {0, 0.32f, 0}, look.trim);
    Part(w, "Taillight", root, P::Box({1.4f, 0.08f, 0.05f}), {0, 0.7f, -2.01f}, kTaillight);
    // Tilted nose down by 12 degrees to lie on the bonnet, which falls 0.3 over 1.35 metres.
    for (float side : {-0.55f, 0.55f})
        Part(w, "Headlight", root, P::Box({0.4f, 0.03f, 0.3f}), {side, 0.47f, 1.95f}, kHeadlight,
             {12, 0, 0});
    Wheels(w, root, look, 0.3f, 0.34f, look.trim);
}

// The tub ends at y 0.78, and the cage is worked out from that height and `top`; a change to the
// outline's upper edge has to be carried into the 0.78s below.
void DuneBuggy(eng::World& w, eng::GameObject* root, const VehicleLook& look) {
    Part(w, "Body", root,
         Side({{-1.55f, 0.42f}, {1.35f, 0.42f}, {1.95f, 0.62f}, {1.75f, 0.78f}, {-1.6f, 0.78f}},
              1.2f, 1.3f),
         {}, look.body);
    Part(w, "Seat", root, P::Box({0.9f, 0.55f, 0.22f}), {0, 1.02f, -0.55f}, look.trim);
    Part(w, "Engine", root, P::Box({0.9f, 0.4f, 0.55f}), {0, 0.98f, -1.25f},
         Color::FromBytes(80, 80, 86));
    for (float x : {-0.25f, 0.25f})
        Part(w, "Exhaust", root, P::Cylinder(0.05f, 0.5f, 8), {x, 1.08f, -1.62f}, kDark,
             {90, 0, 0});
    // The roll cage: a hoop behind the seat, pillars leaning back from the dash, a roof.
    const float top = 1.5f, cx = 0.58f;  // metres
    // The hoop's posts are 0.72 long and centred at 1.14, so they run exactly from the tub at 0.78
    // to the roof at 1.5.
    for (float side : {-cx, cx}) {
        Part(w, "Cage", root, P::Box({0.08f, top - 0.78f, 0.08f}), {side, (top + 0.78f) / 2, -0.8f},
             kDark);
        // Leaned back 44 degrees, a pillar of 1.0 rises about 0.72 and runs about 0.69 along the
        // car: from z 0.73 at the tub to about 0.03 at the roof, where it meets the front crossbar
        // at 0.04. Length, angle and centre have to change together.
        Part(w, "Cage", root, P::Box({0.08f, 1.0f, 0.08f}), {side, (top + 0.78f) / 2, 0.38f}, kDark,
             {-44, 0, 0});
        Part(w, "Cage", root, P::Box({0.08f, 0.08f, 0.86f}), {side, top, -0.37f}, kDark);
    }
    // The added 0.08 is one bar's thickness, so the crossbars reach the outer faces of the posts.
    for (float z : {-0.8f, 0.04f})
        Part(w, "Cage", root, P::Box({2 * cx + 0.08f, 0.08f, 0.08f}), {0, top, z}, kDark);
    Part(w, "LightBar", root, P::Box({0.9f, 0.1f, 0.1f}), {0, top + 0.09f, 0.04f}, kDark);
    for (float x : {-0.3f, 0.0f, 0.3f})
        Part(w, "Headlight", root, P::Box({0.18f, 0.08f, 0.04f}), {x, top + 0.09f, 0.1f},
             kHeadlight);
    Part(w, "Bumper", root, P::Box({1.1f, 0.08f, 0.08f}), {0, 0.55f, 2.0f}, kDark);
    for (float x : {-0.3f, 0.3f})
        Part(w, "Taillight", root, P::Box({0.16f, 0.1f, 0.04f}), {x, 0.7f, -1.62f}, kTaillight);
    Wheels(w, root, look, 0.28f, 0.5f, look.trim);
}

void MuscleCar(eng::World& w, eng::GameObject* root, const VehicleLook& look) {
    // Kept as named outlines because the stripes reuse the body's, and so follow its shape when it
    // is edited.
    const std::vector<Vector2> body = {
        {-2.1f, 0.28f}, {2.05f, 0.28f}, {2.15f, 0.5f}, {2.1f, 0.8f}, {-2.1f, 0.8f}};
    const std::vector<Vector2> cabin = {
        {0.0f, 0.8f}, {-0.5f, 1.22f}, {-1.3f, 1.22f}, {-1.65f, 0.8f}};
    Part(w, "Body", root, Side(body, 1.84f, 1.82f), {}, look.body);
    Part(w, "Cabin", root, Side(cabin, 1.64f, 1.36f), {}, kGlass);
    Part(w, "Roof", root, P::Box({1.38f, 0.06f, 0.82f}), {0, 1.24f, -0.9f}, look.body);
    // Starts at 0.79, just under the bonnet's 0.8, so no gap shows beneath it.
    Part(w, "Scoop", root, Side({{1.35f, 0.79f}, {0.45f, 0.79f}, {0.5f, 0.98f}}, 0.6f, 0.56f), {},
         kDark);
    for (float x : {-0.42f, 0.42f}) {  // either side of the scoop
        // The body's outline lifted by 0.03 in a narrow slice: most of it is hidden inside the
        // body and the top shows as a stripe. At 0.42 from the middle and 0.18 wide, its inner
        // edge is at 0.33, clear of the scoop's 0.3.
        Part(w, "Stripe", root, Side(Raised(body, 0.03f), 0.18f, 0.18f), {x, 0, 0}, look.trim);
        // The roof's top is at 1.27, and this strip of 0.03 centred at 1.285 rests on it.
        Part(w, "Stripe", root, P::Box({0.18f, 0.03f, 0.82f}), {x, 1.285f, -0.9f}, look.trim);
    }
    Part(w, "Grille", root, P::Box({1.2f, 0.2f, 0.06f}), {0, 0.63f, 2.13f}, kDark);
    for (float x : {-0.7f, 0.7f}) {
        Part(w, "Headlight", root, P::Cylinder(0.1f, 0.06f, 10), {x, 0.64f, 2.13f}, kHeadlight,
             {90, 0, 0});
        Part(w, "Taillight", root, P::Box({0.5f, 0.1f, 0.05f}), {x * 0.8f, 0.68f, -2.11f},
             kTaillight);
        Part(w, "Exhaust", root, P::Cylinder(0.06f, 0.3f, 8), {x * 0.6f, 0.3f, -2.12f}, kDark,
             {90, 0, 0});
    }
    Part(w, "Spoiler", root, P::Box({1.7f, 0.06f, 0.2f}), {0, 0.84f, -2.0f}, kDark);
    Wheels(w, root, look, 0.34f, 0.4f, kHub);
}

// The underside at 1.55 clears tyres of radius 0.75, whose tops are at 1.5. The tyres reach in
// under the body, so a larger radius would push them through it.
void MonsterTruck(eng::World& w, eng::GameObject* root, const VehicleLook& look) {
    Part(w, "Body", root,
         Side({{-2.15f, 1.55f},
               {2.0f, 1.55f},
               {2.2f, 1.8f},
               {2.15f, 2.15f},
               {0.9f, 2.2f},
               {-2.15f, 2.2f}},
              2.1f, 2.06f),
         {}, look.body);
    Part(w, "Cabin", root,
         Side({{0.9f, 2.2f}, {0.45f, 2.9f}, {-0.55f, 2.9f}, {-0.6f, 2.2f}}, 1.9f, 1.7f), {},
         kGlass);
    Part(w, "Roof", root, P::Box({1.74f, 0.08f, 1.04f}), {0, 2.93f, -0.05f}, look.body);
    // The pickup bed behind the cab.
    Part(w, "Bed", root, P::Box({1.84f, 0.04f, 1.5f}), {0, 2.22f, -1.4f}, look.trim);
    // The walls start at the body's top, 2.2, and run from behind the cab to the tailgate.
    for (float side : {-0.99f, 0.99f})
        Part(w, "BedSide", root, P::Box({0.12f, 0.38f, 1.55f}), {side, 2.39f, -1.38f}, look.body);
    Part(w, "Tailgate", root, P::Box({2.1f, 0.38f, 0.1f}), {0, 2.39f, -2.1f}, look.body);
    // What holds the body up: a spine and two axles.
    Part(w, "Chassis", root, P::Box({0.5f, 0.5f, 3.2f}), {0, 1.25f, 0}, kDark);
    // Axles take their length and height from the look, so they reach the wheel centres. They hang
    // on the root, not on the wheel pivots, and do not move with the suspension.
    for (float z : {look.wheelZ, -look.wheelZ})
        Part(w, "Axle", root, P::Cylinder(0.12f, 2 * look.wheelX, 8), {0, look.wheelRadius, z},
             kDark, {0, 0, 90});
    for (float z : {2.22f, -2.22f})
        Part(w, "Bumper", root, P::Box({2.0f, 0.2f, 0.2f}), {0, 1.6f, z}, kDark);
    Part(w, "Grille", root, P::Box({1.0f, 0.3f, 0.06f}), {0, 1.97f, 2.19f}, kDark);
    Lights(w, root, 0.75f, 1.98f, 2.19f, -2.16f, {0.3f, 0.16f, 0.06f});
    Part(w, "LightBar", root, P::Box({1.2f, 0.1f, 0.12f}), {0, 3.03f, 0.25f}, kDark);
    for (float x : {-0.42f, -0.14f, 0.14f, 0.42f})
        Part(w, "Headlight", root, P::Box({0.16f, 0.08f, 0.04f}), {x, 3.03f, 0.32f}, kHeadlight);
    Wheels(w, root, look, 0.6f, 0.6f, kHub);
}

// Body and cabin outlines are each used twice, for the part and for its raised stripe, so the
// stripe runs over both without separate numbers.
void GrandTourer(eng::World& w, eng::GameObject* root, const VehicleLook& look) {
    const std::vector<Vector2> body = {
        {-2.15f, 0.24f}, {2.05f, 0.24f}, {2.2f, 0.34f}, {1.3f, 0.6f}, {-2.15f, 0.72f}};
    const std::vector<Vector2> cabin = {
        {1.1f, 0.62f}, {0.2f, 1.0f}, {-0.6f, 1.0f}, {-1.55f, 0.72f}};
    Part(w, "Body", root, Side(body, 1.86f, 1.74f), {}, look.body);
    Part(w, "Cabin", root, Side(cabin, 1.5f, 1.05f), {}, kGlass);
    Part(w, "Stripe", root, Side(Raised(body, 0.03f), 0.4f, 0.4f), {}, look.trim);
    Part(w, "Stripe", root, Side(Raised(cabin, 0.03f), 0.3f, 0.3f), {}, look.trim);
    // Wide arches over all four tyres.
    for (float z : {look.wheelZ, -look.wheelZ})
        for (float side : {-1.0f, 1.0f})
            Part(w, "Fender", root,
                 Side({{0.55f, 0.34f}, {-0.55f, 0.34f}, {-0.42f, 0.76f}, {0.42f, 0.76f}}, 0.34f,
                      0.3f),
                 {side * 0.86f, 0, z}, look.body);
    // The big rear wing on two posts.
    for (float x : {-0.55f, 0.55f})
        Part(w, "WingPost", root, P::Box({0.06f, 0.45f, 0.18f}), {x, 0.92f, -1.85f}, look.trim);
    // Its underside is near 1.135 and the posts reach 1.145, so they end inside the wing.
    Part(w, "Spoiler", root, P::Box({2.0f, 0.07f, 0.5f}), {0, 1.17f, -1.95f}, look.trim,
         {-6, 0, 0});
    for (float x : {-1.0f, 1.0f})
        Part(w, "WingEnd", root, P::Box({0.05f, 0.32f, 0.56f}), {x, 1.12f, -1.95f}, look.trim);
    Part(w, "Splitter", root, P::Box({1.9f, 0.04f, 0.22f}), {0, 0.25f, 2.15f}, kDark);
    Part(w, "Taillight", root, P::Box({1.5f, 0.08f, 0.05f}), {0, 0.62f, -2.16f}, kTaillight);
    // The 16 degrees match the nose, which falls 0.26 over 0.9 metres.
    for (float side : {-0.6f, 0.6f})
        Part(w, "Headlight", root, P::Box({0.36f, 0.03f, 0.26f}), {side, 0.42f, 1.95f}, kHeadlight,
             {16, 0, 0});
    Wheels(w, root, look, 0.32f, 0.36f, kDark);
}

}  // namespace

// Returns a root without a parent, which the caller places and attaches. Only `shape` chooses the
// model here; `monster` is read by the vehicle template for its lift and wheel spacing, so a
// monster truck needs both set.
eng::GameObject* BuildVehicleLook(eng::World& w, const std::string& name, const VehicleLook& look) {
    auto* root = w.Create(name);
    // There is no default: a new shape without a case would give a bare root, with no wheels for
    // the physics to move.
    switch (look.shape) {
        case VehicleShape::Hatchback:
            Hatchback(w, root, look);
            break;
        case VehicleShape::WedgeCoupe:
            WedgeCoupe(w, root, look);
            break;
        case VehicleShape::DuneBuggy:
            DuneBuggy(w, root, look);
            break;
        case VehicleShape::MuscleCar:
            MuscleCar(w, root, look);
            break;
        case VehicleShape::MonsterTruck:
            MonsterTruck(w, root, look);
            break;
        case VehicleShape::GrandTourer:
            GrandTourer(w, root, look);
            break;
    }
    return root;
}
