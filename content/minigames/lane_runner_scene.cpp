// "LaneRunner": a three-lane road laid on endlessly ahead of the car, with traffic, pickups,
// ramp trucks and lifter trucks put on it by the controller's spawners; the read-outs, the
// fuel, booster and magnet bars, the lane buttons, the start control and the fail screen.
#include <cmath>
#include <memory>
#include <string>

#include "content/gameplay/scene_parts.h"
#include "content/minigames/minigame_scenes.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_look.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/virtual_button.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text.h"
#include "game/minigames/ChaseCamera.h"
#include "game/minigames/CoinActions_CS.h"
#include "game/minigames/EnvironmentRegenerator.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/InputManager.h"
#include "game/minigames/LaneCarShow.h"
#include "game/minigames/LaneDrive.h"
#include "game/minigames/LanePickup.h"
#include "game/minigames/LaneSpawner.h"
#include "game/minigames/LaneTraffic.h"
#include "game/minigames/LifterTruckTrigger.h"
#include "game/minigames/MagnetActions_CS.h"
#include "game/minigames/PlayerControl.h"
#include "game/minigames/RampTruckTrigger.h"
#include "game/minigames/RoadPatchTrigger.h"

namespace minigames {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::World;
namespace ui = menu_ui;
namespace pal = menu_ui::palette;
using scene_parts::Painted;

// The road's width, the barriers, the lane marks, the player's lanes and the spawners' lanes all
// derive from this, with lane centres at -3.5, 0 and 3.5. Change it here and they move together.
constexpr float kLaneWidth = 3.5f;
constexpr float kPatchLength = 100;
// The patches start out centred at z = -100, 0, 100, 200 and 300, so the road reaches from -150 to
// 350.
constexpr int kPatchCount = 5;       // one behind the start, so the car never loses its patch
// The second patch covers -50 to 50, which leaves 20 units of it behind the car and 30 before its
// middle line.
constexpr float kStartZ = -30;       // the car's start on the second patch
constexpr float kTrafficSpeed = 13;  // units per second: every vehicle on the road
constexpr const char* kCrackedGlass = "CrackedGlass";
// Coins are bodies only the magnet feels: their layer meets the magnet's and no other.
constexpr int kCoinLayer = 12;
// BuildLaneRunnerScene sets up which layers ignore each other; these numbers do nothing until that
// has run.
constexpr int kMagnetLayer = 13;

void Solid(GameObject* go, Vector3 size, Vector3 center = {}) {
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = size;
    box->center = center;
}

// The same box as Solid makes, but it reports overlaps and blocks nothing.
void Trigger(GameObject* go, Vector3 size, Vector3 center = {}) {
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = true;
}

// The cracked windscreen of a run that ended: cracks running out from a point of impact, with
// rings across them, drawn once into the sprite library.
void RegisterCrackedGlass() {
    // The sprite library is shared, so the flag lets the scene be built again without drawing and
    // registering the picture a second time.
    static bool done = false;
    if (done) return;
    done = true;
    eng::SpriteImage img;
    img.width = 320;
    img.height = 180;
    // All zeros means fully transparent, so whatever the cracks and the frost leave alone would
    // not show.
    img.rgba.assign(size_t(img.width * img.height * 4), 0);
    auto plot = [&](int x, int y, uint8_t a) {
        // Cracks may run off the picture; pixels outside it are dropped here, so the callers need
        // not clip.
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
        uint8_t* p = &img.rgba[size_t((y * img.width + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        // Keeping the larger alpha means that crossing lines do not dim each other, whatever the
        // order of drawing.
        p[3] = std::max(p[3], a);
    };
    auto line = [&](float x0, float y0, float x1, float y1) {
        // There is one step more than the whole pixels in the length, so neighbouring points are
        // less than a pixel apart and the line has no holes: a length of 3 takes 4 steps of 0.75.
        // A line of no length still gets one step, which keeps the division below valid.
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            float t = float(i) / float(steps);
            int x = static_cast<int>(x0 + (x1 - x0) * t), y = static_cast<int>(y0 + (y1 - y0) * t);
            plot(x, y, 230);
            // A fainter pixel to the right softens the stroke's edge.
            plot(x + 1, y, 120);
        }
    };
    const float cx = 190, cy = 80;
    // A fixed seed gives the same cracks on each run.
    uint32_t seed = 7;
    auto next = [&] {
        // A linear congruential step that relies on unsigned wrap-around at 32 bits. The upper 24
        // bits fit a float exactly, so the result runs from 0 up to, but not including, 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    std::vector<std::pair<float, float>> tips;
    for (int k = 0; k < 14; ++k) {
        // The circle is cut into 14 sectors of about 25.7 degrees, and a crack is shifted by at
        // most 0.6 of its sector. Neighbours therefore keep apart, and the list of angles comes
        // out in rising order, which the rings below depend on.
        float angle = 6.2831853f * (float(k) + next() * 0.6f) / 14.0f;
        float x = cx, y = cy, len = 0;
        const float reach = 120 + next() * 140;
        while (len < reach) {
            // The bend is up to 0.25 radians either way and is taken from the crack's own angle,
            // not from the previous step, so the line wobbles but keeps heading outwards. Steps of
            // 12 to 28 pixels may carry it a little past its reach.
            float a = angle + (next() - 0.5f) * 0.5f, step = 12 + next() * 16;
            float nx = x + std::cos(a) * step, ny = y + std::sin(a) * step;
            line(x, y, nx, ny);
            x = nx, y = ny, len += step;
        }
        tips.push_back({angle, reach});
    }
    for (float ring : {18.0f, 42.0f, 75.0f})
        for (size_t k = 0; k < tips.size(); ++k) {
            // A ring is a chain of chords between neighbouring cracks, and the remainder joins the
            // last crack to the first to close it.
            float a0 = tips[k].first, a1 = tips[(k + 1) % tips.size()].first;
            if (a1 < a0) a1 += 6.2831853f;
            // Radii vary by a fifth either way, which gives 33.6 to 50.4 for the ring of 42. The
            // ranges of the three rings do not overlap, so the rings stay distinct despite the
            // ragged look.
            float r0 = ring * (0.8f + next() * 0.4f), r1 = ring * (0.8f + next() * 0.4f);
            line(cx + std::cos(a0) * r0, cy + std::sin(a0) * r0, cx + std::cos(a1) * r1,
                 cy + std::sin(a1) * r1);
        }
    // This can follow the lines because plot keeps the larger alpha: strokes stay at 230 or 120,
    // and the untouched pixels rise from 0 to 40.
    for (int y = 0; y < img.height; ++y)  // a faint frost over the whole screen
        for (int x = 0; x < img.width; ++x) plot(x, y, 40);
    eng::SpriteLibrary::Shared().Register(kCrackedGlass, std::move(img));
}

// One stretch of road: three lanes between crash barriers, verges with trees, and the line
// across its middle that has the road laid on ahead when the car passes it.
GameObject* RoadPatch(World& w, int i, EnvironmentRegenerator* regen) {
    auto* patch = w.Create("RoadPatch " + std::to_string(i));
    // Index 0 lands at z = -100, one patch behind the origin.
    patch->transform().SetPosition({0, 0, kPatchLength * float(i - 1)});
    auto* road =
        Painted(w, "Road", patch, eng::Primitives::Box({3 * kLaneWidth + 1, 0.5f, kPatchLength}),
                Color::FromBytes(58, 60, 66), {0, -0.25f, 0});
    // The collider sits on the painted slab itself, so it needs no offset. The slab is centred at
    // -0.25 and 0.5 thick, which puts the driving surface at height 0.
    Solid(road, {3 * kLaneWidth + 1, 0.5f, kPatchLength});
    // The road's edges are at 5.75 either side. The factor 1.06 moves a barrier's centre to about
    // 6.1, so its inner face stands roughly 0.15 outside the tarmac.
    for (float x : {-1.5f * kLaneWidth - 0.5f, 1.5f * kLaneWidth + 0.5f}) {
        auto* rail = Painted(w, "Barrier", patch, eng::Primitives::Box({0.4f, 0.9f, kPatchLength}),
                             Color::FromBytes(200, 200, 205), {x * 1.06f, 0.45f, 0});
        Solid(rail, {0.4f, 0.9f, kPatchLength});
    }
    // Ten dashes 10 units apart, from -45 to 45. The next patch's first dash is at 55, so the
    // rhythm carries on across the joint.
    for (float x : {-0.5f * kLaneWidth, 0.5f * kLaneWidth})
        for (int d = 0; d < 10; ++d)
            Painted(w, "LaneLine", patch, eng::Primitives::Box({0.15f, 0.02f, 4}), Color::white(),
                    {x, 0.01f, -kPatchLength / 2 + 5 + 10.0f * float(d)});
    for (float side : {-1.0f, 1.0f}) {
        // The grass runs from 7 to 47 units out. Its top is at -0.25, below the road surface, so
        // the two do not flicker against each other.
        Painted(w, "Verge", patch, eng::Primitives::Box({40, 0.2f, kPatchLength}),
                Color::FromBytes(80, 140, 70), {side * 27, -0.35f, 0});
        for (int t = 0; t < 4; ++t) {
            // The left row stands at -38, -13, 12 and 37; the right one is moved on by 10, so the
            // trees do not face each other in pairs.
            const float z = -kPatchLength / 2 + 12 + 25.0f * float(t) + (side > 0 ? 10 : 0);
            // The distance from the road cycles through 11, 15, 19 and 23, and the patch index
            // shifts the start of the cycle: patch 0 begins at 11, patch 1 at 23. This hides the
            // repetition without random numbers.
            const float x = side * (11 + float((i * 3 + t) % 4) * 4);
            Painted(w, "Trunk", patch, eng::Primitives::Cylinder(0.35f, 3),
                    Color::FromBytes(110, 75, 40), {x, 1.5f, z});
            Painted(w, "Crown", patch, eng::Primitives::Sphere(2.2f), Color::FromBytes(50, 130, 60),
                    {x, 4.2f, z});
        }
    }
    auto* line = w.Create("Regenerate", &patch->transform());
    // The line is as wide as the road and 4 units high, so changing lanes does not get a car round
    // it. From its start at -30 the car meets the second patch's line first, at z = 0.
    Trigger(line, {3 * kLaneWidth + 1, 4, 1}, {0, 2, 0});
    line->AddComponent<RoadPatchTrigger>()->regenerator = regen;
    return patch;
}

// What the spawners put on the road.
eng::Template TrafficCar(int i) {
    return {"TrafficCar" + std::to_string(i), [i](GameObject& root) {
                World& w = root.world();
                root.tag = "Traffic";
                auto* rb = root.AddComponent<eng::Rigidbody>();
                // Traffic is kinematic, so a bump from the player's heavy body does not knock it
                // out of its lane.
                rb->SetIsKinematic(true);
                rb->SetUseGravity(false);
                Solid(&root, {1.9f, 1.4f, 4.2f}, {0, 0.7f, 0});
                static const Color bodies[] = {
                    Color::FromBytes(200, 50, 50), Color::FromBytes(235, 235, 240),
                    Color::FromBytes(40, 90, 180), Color::FromBytes(240, 170, 40)};
                static const VehicleShape shapes[] = {
                    VehicleShape::Hatchback, VehicleShape::GrandTourer, VehicleShape::WedgeCoupe,
                    VehicleShape::MuscleCar};
                // Colour and shape use the same wrapped index, so a given template number stands
                // for one fixed pairing.
                VehicleLook look{bodies[i % 4], Color::FromBytes(40, 40, 46), false, shapes[i % 4]};
                BuildVehicleLook(w, "Look", look)->transform().SetParent(&root.transform(), false);
                root.AddComponent<LaneTraffic>()->speed = kTrafficSpeed;
            }};
}

// Sets up what both trucks share: tag, kinematic body, cab, bed and six wheels. It adds no
// collider and no speed, so the caller has to supply both. The bed's top is at 0.4 + bedHeight,
// which is 2.0 for the ramp truck and 1.2 for the lifter.
GameObject* TruckBody(GameObject& root, Color cab, Color bed, float bedHeight) {
    World& w = root.world();
    root.tag = "Traffic";
    auto* rb = root.AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    Painted(w, "Cab", &root, eng::Primitives::Box({2.6f, 2.6f, 2.4f}), cab, {0, 1.5f, 3.4f});
    Painted(w, "Bed", &root, eng::Primitives::Box({2.6f, bedHeight, 6.4f}), bed,
            {0, 0.4f + bedHeight / 2, -1});
    for (float x : {-1.2f, 1.2f})
        for (float z : {-3.0f, 0.5f, 3.4f})
            Painted(w, "Wheel", &root, eng::Primitives::Cylinder(0.5f, 0.4f),
                    Color::FromBytes(25, 25, 25), {x, 0.5f, z})
                ->transform()
                .SetLocalRotation(eng::Quaternion::Euler(0, 0, 90));
    return &root;
}

// A truck with a ramp at its back: the car that drives up it is launched over the traffic.
eng::Template RampTruck() {
    return {"RampTruck", [](GameObject& root) {
                World& w = root.world();
                TruckBody(root, Color::FromBytes(230, 120, 30), Color::FromBytes(90, 95, 105),
                          1.6f);
                Solid(&root, {2.6f, 2.8f, 9}, {0, 1.4f, 0});
                // The wedge spans z from -8 to -5 and is 2.0 high, level with the top of the bed
                // that TruckBody makes for a height of 1.6.
                Painted(w, "Ramp", &root, eng::Primitives::Wedge({2.6f, 2.0f, 3}), pal::kGold,
                        {0, 1.0f, -6.5f});
                // Deep enough that a car at full boost is in it a step before the truck's back.
                auto* trigger = w.Create("RampTrigger", &root.transform());
                // The volume covers z from -9.5 to -5.5, while the solid box ends at -4.5. A car's
                // nose therefore has 5 units to travel between entering the trigger and hitting
                // the truck.
                Trigger(trigger, {2.4f, 2.0f, 4}, {0, 1, -7.5f});
                auto* top = w.Create("CarPosition", &root.transform());
                // This point is 0.4 above the solid box, whose top is at 2.8, and lies over the
                // cab towards the truck's front.
                top->transform().SetLocalPosition({0, 3.2f, 3});
                auto* jump = trigger->AddComponent<RampTruckTrigger>();
                jump->_CarPosition = top;
                jump->Speed = 36;
                root.AddComponent<LaneTraffic>()->speed = kTrafficSpeed;
            }};
}

// A truck with a lift at its back: the car that drives onto the lift gets a ride.
eng::Template LifterTruck() {
    return {"LifterTruck", [](GameObject& root) {
                World& w = root.world();
                TruckBody(root, Color::FromBytes(60, 150, 200), Color::FromBytes(240, 240, 240),
                          0.8f);
                Solid(&root, {2.6f, 2.8f, 9}, {0, 1.4f, 0});
                // The platform covers z from -7.7 to -4.7, so the trigger below, which starts at
                // -9.5, is entered 1.8 units before the platform's edge.
                Painted(w, "Lift", &root, eng::Primitives::Box({2.6f, 0.2f, 3}), pal::kGo,
                        {0, 0.3f, -6.2f});
                auto* trigger = w.Create("LiftTrigger", &root.transform());
                Trigger(trigger, {2.4f, 2.0f, 4}, {0, 1, -7.5f});
                trigger->AddComponent<LifterTruckTrigger>();
                root.AddComponent<LaneTraffic>()->speed = kTrafficSpeed;
            }};
}

// A coin: a small body on the coin layer, which only the magnet's layer sees, so the magnet can
// pull it, with the pickup's volume around it on the default layer, where the car takes it.
GameObject* Coin(World& w, GameObject* parent, Vector3 local) {
    auto* coin = w.Create("Coin", &parent->transform());
    coin->tag = "Coin";
    // The layer applies to the coin's own body and small sphere. The pickup zone further down must
    // stay off this layer, or the car would pass through it without taking the coin.
    coin->SetLayer(kCoinLayer);
    coin->transform().SetLocalPosition(local);
    Painted(w, "Look", coin, eng::Primitives::Cylinder(0.6f, 0.15f), pal::kGold, {})
        ->transform()
        .SetLocalRotation(eng::Quaternion::Euler(90, 0, 0));
    auto* rb = coin->AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    // Drag bleeds off the speed a pull has given, so a coin that is no longer pulled slows down
    // and does not drift away.
    rb->SetDrag(1);
    rb->SetMass(0.1f);  // light: the magnet's pull brings it to the car in a moment
    coin->AddComponent<eng::SphereCollider>()->radius = 0.3f;
    auto* zone = w.Create("PickupZone", &coin->transform());
    auto* sphere = zone->AddComponent<eng::SphereCollider>();
    // Three times the radius of the coin's own collider, so a near miss by the car still counts.
    sphere->radius = 0.9f;
    sphere->isTrigger = true;
    coin->AddComponent<CoinActions_CS>();
    coin->AddComponent<LanePickup>()->kind = LanePickupKind::Coin;
    return coin;
}

eng::Template CoinRow() {
    return {"CoinRow", [](GameObject& root) {
                // The row starts at its own origin and runs 4 * 4 = 16 units forward, so it takes
                // up more road than its spawn position suggests.
                for (int i = 0; i < 5; ++i) Coin(root.world(), &root, {0, 1, 4.0f * float(i)});
                root.AddComponent<LaneTraffic>()->speed = 0;
            }};
}

// The seconds go to the pickup unchanged: the booster passes 4 and the magnet 8, while fuel and
// bolts, which are taken at once, pass 0.
eng::Template Pickup(const std::string& name, LanePickupKind kind, Color color, float seconds) {
    return {name, [kind, color, seconds](GameObject& root) {
                World& w = root.world();
                auto* look = Painted(w, "Look", &root, eng::Primitives::Box({1.2f, 1.2f, 1.2f}),
                                     color, {0, 1, 0});
                look->transform().SetLocalRotation(eng::Quaternion::Euler(0, 45, 0));
                // Turned by 45 degrees, the box reaches about 0.85 from its centre, so the
                // trigger's half width of 0.9 just encloses what the player sees.
                Trigger(&root, {1.8f, 2, 1.8f}, {0, 1, 0});
                auto* pickup = root.AddComponent<LanePickup>();
                pickup->kind = kind;
                pickup->seconds = seconds;
                root.AddComponent<LaneTraffic>()->speed = 0;
            }};
}

// The player's cars: a body on the road, the car's look first (hidden when the run ends), the
// lane drive, the magnet with its pull zone and the booster's flame.
eng::Template PlayerCar(const std::string& name, const VehicleLook& look, float topSpeed) {
    // The look and the speed are captured by value because the scene builder passes an entry of a
    // local array, which is gone when the scene has been built.
    return {name, [look, topSpeed](GameObject& root) {
                World& w = root.world();
                root.tag = "Player";
                BuildVehicleLook(w, "Look", look)->transform().SetParent(&root.transform(), false);
                auto* rb = root.AddComponent<eng::Rigidbody>();
                rb->SetMass(1200);
                // The car cannot pitch or roll over, but may still turn about its upright axis.
                // Unlike the traffic, it is neither kinematic nor freed from gravity, so it comes
                // down again after a jump.
                rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
                Solid(&root, {1.9f, 1.3f, 4.0f}, {0, 0.65f, 0});
                auto* control = root.AddComponent<PlayerControl>();
                control->topSpeed = topSpeed;
                // A top speed of 30 becomes 45 under boost, and 33 becomes 49.5.
                control->topSpeedDuringBoost = topSpeed * 1.5f;
                control->sideAcc2 = 0;  // the lane drive places the car; no drift to the side
                control->clip = eng::clips::Click();
                control->Hit = eng::clips::Impact();
                root.AddComponent<LaneDrive>()->lanes = {-kLaneWidth, 0, kLaneWidth};
                auto* show = root.AddComponent<LaneCarShow>();
                auto* magnet = w.Create("Magnet", &root.transform());
                auto* zone = w.Create("MagnetZone", &magnet->transform());
                zone->tag = "Magnet";
                zone->SetLayer(kMagnetLayer);
                zone->transform().SetLocalPosition({0, 1, 2});  // what the coins fly to
                // Measured from the car, the pull zone runs from 11 units behind to 19 ahead. It
                // is 14.5 wide against the road's 11.5, so coins in the outer lanes are reached
                // from any lane.
                Trigger(zone, {3 * kLaneWidth + 4, 5, 30}, {0, 0, 2});
                auto* core = w.Create("MagnetCore", &magnet->transform());
                core->SetLayer(kMagnetLayer);
                // The core is a smaller volume around the car itself. The point the coins fly to,
                // at (0, 1, 2), lies inside it, so a pulled coin ends up in the core.
                Trigger(core, {2.5f, 3, 5}, {0, 1, 0});
                core->AddComponent<MagnetActions_CS>();
                Painted(w, "MagnetLook", magnet, eng::Primitives::Box({0.5f, 0.5f, 0.5f}),
                        pal::kStop, {0, 1.9f, 0});
                // Switching off the parent silences both triggers and hides the box on the roof.
                // LaneCarShow is given this one object, which turns the whole magnet on or off.
                magnet->SetActive(false);
                show->magnet = magnet;
                auto* flame = w.Create("BoosterFlame", &root.transform());
                // Just behind the body's collider, which ends at -2.0.
                flame->transform().SetLocalPosition({0, 0.6f, -2.2f});
                auto* fx = flame->AddComponent<eng::ParticleSystem>();
                fx->startColor = pal::kAccent;
                fx->emissionRate = 40;
                fx->startSpeed = 3;
                flame->SetActive(false);
                show->boosterFlame = flame;
            }};
}

// Builds a spawner that is switched off, so nothing appears on the road until it is activated. The
// lanes are listed left to right with the same values as the player's LaneDrive; the two lists
// must agree for traffic and car to share lanes.
GameObject* Spawner(World& w, const std::string& name, std::vector<eng::Template> templates,
                    float interval) {
    auto* go = w.Create(name);
    auto* s = go->AddComponent<LaneSpawner>();
    s->templates = std::move(templates);
    s->interval = interval;
    s->lanes = {-kLaneWidth, 0, kLaneWidth};
    go->SetActive(false);
    return go;
}

eng::Image* Bar(World& w, GameObject* parent, const std::string& name, const std::string& label,
                Vector2 pos, Color color) {
    // For a position of -440 the caption ends at -530 and the bar runs from -520 to -320, which
    // leaves a gap of 10 between them.
    ui::MakeLabel(w, name + "Label", parent, {pos.x - 150, pos.y}, {120, 30}, label, 20,
                  eng::TextAnchor::MiddleRight);
    return ui::MakeBar(w, name, parent, pos + Vector2{20, 0}, {200, 20}, color);
}

void BuildUi(World& w, GameplayController* c) {
    auto* canvas = ui::MakeCanvas(w, "LaneRunnerCanvas", 10);
    auto* hud = ui::MakeStretched(w, "HUD", canvas);
    c->totalCoinsText = ui::MakeLabel(w, "Coins", hud, {520, 320}, {200, 50}, "0", 34,
                                      eng::TextAnchor::MiddleRight, pal::kGold);
    ui::MakeLabel(w, "CoinsCaption", hud, {380, 320}, {120, 50}, "COINS", 24);
    c->totalDistanceCoveredText =
        ui::MakeLabel(w, "Distance", hud, {0, 320}, {300, 50}, "0 KMH", 34);
    c->gameplayTimerText = ui::MakeLabel(w, "Timer", hud, {0, 275}, {200, 40}, "0", 26);
    auto* timerBar = ui::MakeSlider(w, "TimerBar", hud, {0, 245}, {200, 12});
    // The slider serves as a read-out, so the player must not be able to drag it.
    timerBar->interactable = false;
    c->gameplayTimerFillbar = timerBar;
    c->playerSpeedText = ui::MakeLabel(w, "Speed", hud, {0, -320}, {300, 50}, "0 KMPH", 34);
    ui::MakeLabel(w, "HitsCaption", hud, {-520, 250}, {120, 40}, "HITS", 22);
    c->HitCount = ui::MakeLabel(w, "HitCount", hud, {-440, 250}, {60, 40}, "3", 30);
    c->PetrolFiller = Bar(w, hud, "PetrolFiller", "FUEL", {-440, 200}, pal::kGo);
    c->boosterLifeFillbar = Bar(w, hud, "BoosterBar", "BOOST", {-440, 165}, pal::kAccent);
    c->magnetLifeFillbar = Bar(w, hud, "MagnetBar", "MAGNET", {-440, 130}, pal::kStop);
    // No booster or magnet is running at the start, so both bars begin empty; the fuel bar is left
    // as Bar made it.
    c->boosterLifeFillbar->SetFillAmount(0);
    c->magnetLifeFillbar->SetFillAmount(0);
    // The three markers are stored left to right, so the list index gives the position on screen.
    // They start hidden, as no bolt has been collected.
    for (int i = 0; i < 3; ++i) {
        auto* bolt =
            ui::MakePanel(w, "Bolt", hud, {-500.0f + 40 * float(i), 90}, {28, 28}, pal::kGold);
        bolt->raycastTarget = false;
        bolt->gameObject().SetActive(false);
        c->boltsCollectedIndicators.push_back(bolt);
    }
    auto button = [&](const char* name, const char* virtualName, Vector2 pos, const char* caption) {
        // The click callback is left empty on purpose: the press reaches the game as a virtual
        // button under the given name, which allows holding as well as tapping.
        auto* b = ui::MakeButton(w, name, hud, pos, {220, 200}, caption, pal::kNeutral, {}, 64);
        b->gameObject().AddComponent<eng::VirtualButton>()->buttonName = virtualName;
    };
    button("LeftButton", "LEFT", {-500, -220}, "<");
    button("RightButton", "RIGHT", {500, -220}, ">");
    ui::MakeButton(
        w, "Pause", hud, {-560, 320}, {110, 60}, "II", pal::kNeutral,
        [c = eng::Ref(c)] {
            if (!c) return;
            c->PauseGame();
            // The panel is shown here and hidden by the Resume button, alongside the calls that
            // stop and restart the game, so the two callbacks have to stay a pair.
            if (c->PausePanel) c->PausePanel->SetActive(true);
        },
        30);

    // Hands back the full-screen shade, already switched off. The btn helper and the labels below
    // find its inner box by the name "Box", which must therefore stay the same.
    auto panel = [&](const std::string& name, const std::string& title) {
        auto* shade = ui::MakeFullPanel(w, name, canvas, pal::kShade);
        auto* box = ui::MakePanel(w, "Box", &shade->gameObject(), {0, 0}, {640, 400}, pal::kPanel);
        ui::MakeLabel(w, "Title", &box->gameObject(), {0, 130}, {600, 70}, title, 44,
                      eng::TextAnchor::MiddleCenter, pal::kAccent)
            ->fontStyle = eng::FontStyle::Bold;
        shade->gameObject().SetActive(false);
        return &shade->gameObject();
    };
    auto btn = [&](GameObject* p, const char* name, Vector2 pos, const char* caption, Color color,
                   std::function<void()> f) {
        ui::MakeButton(w, name, p->FindChild("Box"), pos, {180, 70}, caption, color, std::move(f));
    };
    // The panel buttons copy this reference and test it when pressed, so a late press finds an
    // empty reference and not a dangling pointer.
    eng::Ref<GameplayController> ref(c);

    auto* start = panel("StartPanel", "LANE RUNNER");
    ui::MakeLabel(w, "StartHint", start->FindChild("Box"), {0, 40}, {600, 80},
                  "Change lanes with < and > (or the arrow keys).", 26);
    ui::MakeLabel(w, "StartHint2", start->FindChild("Box"), {0, -5}, {600, 40},
                  "Take fuel cans before the tank runs dry!", 24);
    // The run begins with this button: the panel goes away first, then the controller is started.
    btn(start, "StartRun", {0, -110}, "START", pal::kGo, [ref, start = eng::Ref(start)] {
        if (start) start->SetActive(false);
        if (ref) ref->GameStart();
    });
    // The panel helper returns its panels hidden; this is the one the scene opens with.
    start->SetActive(true);

    c->PausePanel = panel("PausePanel", "PAUSED");
    btn(c->PausePanel.get(), "Resume", {-200, -100}, "RESUME", pal::kGo, [ref] {
        if (!ref) return;
        ref->ResumeGame();
        if (ref->PausePanel) ref->PausePanel->SetActive(false);
    });
    btn(c->PausePanel.get(), "PauseRetry", {0, -100}, "RETRY", pal::kNeutral, [ref] {
        if (ref) ref->RetryLevel();
    });
    btn(c->PausePanel.get(), "PauseMenu", {200, -100}, "MENU", pal::kNeutral, [ref] {
        if (ref) ref->MainMenu();
    });

    // The picture has to be in the library before the image below asks for it by name.
    RegisterCrackedGlass();
    // Created after the HUD and before the fail panel, so the cracks cover the read-outs while the
    // fail panel and its buttons stay readable on top.
    auto* glass = ui::MakeFullPanel(w, "GlassCrackImg", canvas, Color::white());
    glass->sprite = kCrackedGlass;
    glass->raycastTarget = false;
    glass->gameObject().SetActive(false);
    c->GlassCrackImg = &glass->gameObject();

    c->LevelFailed = panel("LevelFailed", "RUN OVER");
    ui::MakeLabel(w, "FailHint", c->LevelFailed->FindChild("Box"), {0, 30}, {600, 50},
                  "Out of fuel or out of hits.", 28);
    btn(c->LevelFailed.get(), "Retry", {-110, -100}, "RETRY", pal::kGo, [ref] {
        if (ref) ref->RetryLevel();
    });
    btn(c->LevelFailed.get(), "Menu", {110, -100}, "MENU", pal::kNeutral, [ref] {
        if (ref) ref->MainMenu();
    });

    // Made last, so it hides everything else on the canvas while it is shown.
    auto* loading = ui::MakeFullPanel(w, "LoadingScreen", canvas, pal::kBackdrop);
    ui::MakeLabel(w, "Loading", &loading->gameObject(), {0, 0}, {600, 80}, "LOADING...", 48);
    loading->gameObject().SetActive(false);
    c->LoadingScreen = &loading->gameObject();
}

}  // namespace

void BuildLaneRunnerScene(eng::SceneBuild& b) {
    World& w = b.world();
    // Coins ignore 31 of the 32 layers, their own included, so they do not push each other, the
    // road or the cars. The rule is set for whole layers, so coins spawned later fall under it
    // without further setup.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kMagnetLayer) eng::Physics::IgnoreLayerCollision(kCoinLayer, layer);
    auto* cam = w.Create("MainCamera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->fieldOfView = 60;
    cam->AddComponent<ChaseCamera>();
    // Starts 12 units behind the car's spawn point and 6 above the road, so the first view already
    // has the car ahead of it.
    cam->transform().SetPosition({0, 6, kStartZ - 12});
    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(eng::Quaternion::Euler(50, 30, 0));
    sun->AddComponent<eng::Light>();

    auto* road = w.Create("Road");
    auto* regen = road->AddComponent<EnvironmentRegenerator>();
    regen->patchLengthZ = kPatchLength;
    // The regenerator must exist first, because the patches' trigger lines are given a pointer to
    // it. The list is filled from back to front along the road.
    for (int i = 0; i < kPatchCount; ++i) regen->patches.push_back(RoadPatch(w, i, regen));

    auto* go = w.Create("GameplayController");
    go->tag = "GameController";
    auto* c = go->AddComponent<GameplayController>();
    const VehicleLook looks[] = {
        {Color::FromBytes(30, 160, 220), Color::FromBytes(240, 240, 240), false,
         VehicleShape::GrandTourer},
        {Color::FromBytes(220, 40, 60), Color::FromBytes(30, 30, 30), false,
         VehicleShape::MuscleCar},
    };
    // The table above is read once per car, so it needs at least as many entries as
    // kLaneRunnerCarCount. Each further car is 3 units faster: 30, then 33.
    for (int i = 0; i < kLaneRunnerCarCount; ++i) {
        c->players.push_back(
            PlayerCar("LaneCar" + std::to_string(i), looks[i], 30.0f + 3.0f * float(i)));
        auto* spawn = w.Create("SpawnPoint " + std::to_string(i));
        // A little above the surface, so the car's collider does not start out inside the road.
        spawn->transform().SetPosition({0, 0.05f, kStartZ});
        c->spawnPoint.push_back(spawn);
    }
    c->LoaderTruckTotelTime = 3;
    c->TrafficSpawner = Spawner(w, "TrafficSpawner",
                                {TrafficCar(0), TrafficCar(1), TrafficCar(2), TrafficCar(3)}, 1.4f);
    // All traffic keeps one pace, so what the spawner leaves open stays open.
    c->TrafficSpawner->GetComponent<LaneSpawner>()->laneSpeeds = {kTrafficSpeed, kTrafficSpeed,
                                                                  kTrafficSpeed};
    // Repeated entries shift the mix: if the spawner picks evenly, 3 of the 8 are coin rows and 2
    // are fuel cans, while booster, magnet and bolt have one entry each.
    c->PickUpSpawner = Spawner(
        w, "PickUpSpawner",
        {CoinRow(), CoinRow(), CoinRow(), Pickup("FuelCan", LanePickupKind::Fuel, pal::kGo, 0),
         Pickup("FuelCan", LanePickupKind::Fuel, pal::kGo, 0),
         Pickup("Booster", LanePickupKind::Booster, pal::kAccent, 4),
         Pickup("MagnetPickup", LanePickupKind::Magnet, pal::kStop, 8),
         Pickup("Bolt", LanePickupKind::Bolt, Color::FromBytes(160, 160, 175), 0)},
        2.2f);
    c->RampTruckSpawner = Spawner(w, "RampTruckSpawner", {RampTruck()}, 4);
    c->LifterTruckSpawner = Spawner(w, "LifterTruckSpawner", {LifterTruck()}, 4);
    auto* sfx = w.Create("Audio");
    auto* source = sfx->AddComponent<eng::AudioSource>();
    c->audiosource = source;
    c->GlassBreakSound = eng::clips::Impact();
    c->LevelFailFX = eng::clips::Jingle();
    c->TruckJump = eng::clips::GoBeep();
    c->TruckJumpHit = eng::clips::Impact();
    // The music gets a source of its own below the effects source, so its loop and lower volume do
    // not affect the sounds the controller plays.
    auto* music = w.Create("Music", &sfx->transform())->AddComponent<eng::AudioSource>();
    music->clip = eng::clips::MenuMusic();
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.35f;
    w.Create("InputManager")->AddComponent<InputManager>();
    // Runs after the controller has been created, since the labels, bars and panels are stored
    // straight into its fields.
    BuildUi(w, c);
}

}  // namespace minigames
