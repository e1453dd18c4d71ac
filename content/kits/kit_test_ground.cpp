/*
 * Builds a flat world with a lake, a road, a ramp, a slope, a wall and a runway, and puts one
 * playable kit into it. StartKitTest registers a scene for the chosen kit and opens it; the
 * scene's builder calls BuildKitTest, which lays the ground first and then adds the player, a
 * camera rig, the input component and the matching touch panel. The positions in the returned
 * KitGround tie the two together: scenery and starting places are both measured from them.
 */
#include "content/kits/kit_test_ground.h"

#include <string>

#include "content/kits/kit_controls.h"
#include "content/kits/ridden_bike.h"
#include "content/ui/menu_widgets.h"
#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/boat.h"
#include "engine/kits/drone_camera.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/kit_input.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/openworld/DroneEngine.h"

namespace kits {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quaternion;
using eng::Vector3;

// The collider and the visible box get the same size, so what is seen is what is hit. The centre
// is the middle of the box, not its base.
GameObject* Solid(eng::World& w, const char* name, Vector3 centre, Vector3 size, Color color,
                  Quaternion rot = Quaternion::identity()) {
    auto* go = w.Create(name);
    go->transform().SetPositionAndRotation(centre, rot);
    go->AddComponent<eng::BoxCollider>()->size = size;
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::Primitives::Box(size);
    r->color = color;
    return go;
}

// A painted strip on the ground (no collider of its own).
void Paint(eng::World& w, const char* name, Vector3 centre, Vector3 size, Color color) {
    auto* go = w.Create(name);
    go->transform().SetPosition(centre);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::Primitives::Box(size);
    r->color = color;
}

// Metres. The lake must lie wholly inside the plain, or one of the slabs around it would get a
// negative size.
constexpr float kLakeSize = 300;
constexpr float kLakeDepth = 6;
constexpr float kPlain = 3000;

}  // namespace

// The match is exact and case-sensitive, and anything else gives an empty result. The words are
// those KitTestName returns, so a new kit needs both.
std::optional<KitTest> ParseKitTest(std::string_view n) {
    if (n == "bike") return KitTest::Bike;
    if (n == "hero") return KitTest::Hero;
    if (n == "helicopter") return KitTest::Helicopter;
    if (n == "aeroplane") return KitTest::Aeroplane;
    if (n == "boat") return KitTest::Boat;
    return std::nullopt;
}

const char* KitTestName(KitTest k) {
    switch (k) {
        case KitTest::Bike:
            return "bike";
        case KitTest::Hero:
            return "hero";
        case KitTest::Helicopter:
            return "helicopter";
        case KitTest::Aeroplane:
            return "aeroplane";
        // Boat leaves the switch and shares the final return, so the function returns a name for
        // any value.
        case KitTest::Boat:
            break;
    }
    return "boat";
}

KitGround BuildKitGround(eng::World& w) {
    KitGround g;
    const Color grass = Color::FromBytes(96, 150, 80), tarmac = Color::FromBytes(60, 62, 68);
    const Color concrete = Color::FromBytes(170, 170, 165), line = Color::FromBytes(240, 240, 240);
    // The plain, with a hole where the lake is: four slabs round it.
    const Vector3 lc = g.lakeCentre;
    // The plain is centred on the origin and reaches 1500 m each way; the lake reaches 150 m from
    // its centre. With a lake centred at x = 400, the west slab would be 400 - 150 + 1500 = 1750
    // wide and the east one 1500 - 550 = 950, which with the lake's 300 make up the 3000.
    const float half = kPlain * 0.5f, lh = kLakeSize * 0.5f;
    const float westW = (lc.x - lh) + half, eastW = half - (lc.x + lh);
    const float southD = (lc.z - lh) + half, northD = half - (lc.z + lh);
    // The slabs are 1 m thick and centred at -0.5, so their tops lie at height 0. West and east
    // run the full length of the plain; south and north are only as wide as the lake, so the four
    // meet without overlapping.
    Solid(w, "PlainWest", {-half + westW * 0.5f, -0.5f, 0}, {westW, 1, kPlain}, grass);
    Solid(w, "PlainEast", {lc.x + lh + eastW * 0.5f, -0.5f, 0}, {eastW, 1, kPlain}, grass);
    Solid(w, "PlainSouth", {lc.x, -0.5f, -half + southD * 0.5f}, {kLakeSize, 1, southD}, grass);
    Solid(w, "PlainNorth", {lc.x, -0.5f, lc.z + lh + northD * 0.5f}, {kLakeSize, 1, northD}, grass);
    // The top of the bed is at -6, the lake's depth below the plain.
    Solid(w, "LakeBed", {lc.x, -kLakeDepth - 0.5f, lc.z}, {kLakeSize, 1, kLakeSize},
          Color::FromBytes(120, 110, 80));
    // The surface lies 0.3 m below the shore. Taking the same 0.3 off the depth leaves 5.7 m,
    // which ends exactly at the bed.
    eng::MakeWater(w, {lc.x, -0.3f, lc.z}, {kLakeSize, kLakeSize}, kLakeDepth - 0.3f);
    // A slipway into the lake from the west shore.
    Solid(w, "Slipway", {lc.x - lh + 10, -1.5f, lc.z}, {24, 0.5f, 12}, concrete,
          Quaternion::Euler(0, 0, -7.5f));

    // The straight, with a centre line.
    Paint(w, "Straight", g.roadStart + Vector3(0, 0.005f, 250), {10, 0.01f, 520}, tarmac);
    // The dashes are 8 m long and start every 20 m, leaving 12 m between them. Their tops are at
    // 0.017 against the tarmac's 0.01, so the two surfaces do not flicker through each other.
    for (int i = 0; i < 25; ++i)
        Paint(w, "Line", g.roadStart + Vector3(0, 0.012f, 10 + 20.0f * i), {0.3f, 0.01f, 8}, line);
    // The ramp: a wedge 4 m high over 16 m.
    auto* ramp = w.Create("Ramp");
    // The ramp's origin is the middle of its low edge. It climbs towards +z, 4 m over 16 m, or
    // about 14 degrees.
    ramp->transform().SetPosition(g.ramp);
    std::vector<Vector3> hull{{-4, 0, 0}, {4, 0, 0},   {-4, 0, 16},
                              {4, 0, 16}, {-4, 4, 16}, {4, 4, 16}};
    ramp->AddComponent<eng::MeshCollider>()->SetConvexHull(hull);
    auto* rampLook = w.Create("RampLook", &ramp->transform());
    // The collider's points are measured from the low edge but the wedge mesh from its middle, so
    // the mesh sits on a child moved by half the height and half the length.
    rampLook->transform().SetLocalPosition({0, 2, 8});
    auto* rr = rampLook->AddComponent<eng::MeshRenderer>();
    rr->mesh = eng::Primitives::Wedge({8, 4, 16});
    rr->color = Color::FromBytes(230, 140, 40);
    // The slope: 20 degrees up 40 m onto a plateau.
    const float len = 40, rise = len * std::sin(20 * eng::kDeg2Rad),
                run = len * std::cos(20 * eng::kDeg2Rad);
    // The slab is placed by its middle, hence half the rise and half the run. The 0.25 is half its
    // thickness and brings the upper face, not the middle, close to the ground at the foot.
    Solid(w, "Slope", g.slope + Vector3(0, rise * 0.5f - 0.25f, run * 0.5f), {12, 0.5f, len},
          Color::FromBytes(150, 120, 90), Quaternion::Euler(-20, 0, 0));
    // Starts where the slope's run ends, since its middle is 15 m further on and it is 30 m deep.
    // Its top is 0.25 below the full rise, about 13.4 m up.
    Solid(w, "Plateau", g.slope + Vector3(0, rise * 0.5f - 0.25f, run + 15), {12, rise, 30},
          Color::FromBytes(150, 120, 90));
    // The wall.
    Solid(w, "Wall", g.wall + Vector3(0, 1.25f, 0), {12, 2.5f, 1}, Color::FromBytes(180, 60, 50));
    // Eighty metres long and centred 40 m before the wall, so it ends at the wall.
    Paint(w, "SideRoad", Vector3(g.wall.x, 0.005f, g.wall.z - 40), {8, 0.01f, 80}, tarmac);
    // The runway, with its edge lines and a helipad beside it.
    Paint(w, "Runway", g.runwayStart + Vector3(0, 0.005f, 600), {30, 0.01f, 1220}, tarmac);
    // The runway reaches 15 m to each side, so lines at 14 m lie just inside its edges.
    for (float x : {-14.0f, 14.0f})
        Paint(w, "RunwayEdge", g.runwayStart + Vector3(x, 0.012f, 600), {0.5f, 0.01f, 1220}, line);
    Paint(w, "Helipad", g.helipad + Vector3(0, 0.005f, 0), {16, 0.01f, 16}, concrete);
    Paint(w, "HelipadH", g.helipad + Vector3(0, 0.012f, 0), {1, 0.01f, 8}, line);

    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(45, 30, 0));
    sun->AddComponent<eng::Light>();
    return g;
}

namespace {

// The camera is a child of the rig and keeps no offset of its own, so the component on the rig
// decides the view.
GameObject* Camera(eng::World& w, GameObject* rig) {
    auto* cam = w.Create("MainCamera", &rig->transform());
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->fieldOfView = 60;
    return cam;
}

// Each case wires the same chain: player, camera rig, input component, touch panel. The input
// component and the panel have to belong together, because they meet only through the names of the
// virtual buttons.
void BuildKitTest(eng::World& w, KitTest kit) {
    KitGround g = BuildKitGround(w);
    auto* canvas = menu_ui::MakeCanvas(w, "KitCanvas", 10);
    menu_ui::MakeLabel(w, "Title", canvas, {0, 320}, {900, 50},
                       std::string("Test ground: ") + KitTestName(kit), 30);
    auto* controls = w.Create("KitControls");
    switch (kit) {
        case KitTest::Bike: {
            RiddenBike rb =
                MakeRiddenBike(w, eng::MotorbikeDesc{}, eng::RiderLook(0),
                               g.roadStart + Vector3(0, 0.2f, 0), Quaternion::identity());
            // KitTestPlayer finds the player by this tag.
            rb.bike->gameObject().tag = "Player";
            auto* rig = w.Create("Bike_Camera");
            rig->AddComponent<eng::BikeCamera>()->SetTarget(&rb.bike->gameObject());
            Camera(w, rig);
            controls->AddComponent<eng::MotorbikeInput>()->bike = rb.bike;
            MakeBikeControls(w, canvas);
            break;
        }
        case KitTest::Hero: {
            auto* hero = eng::MakeHero(w, eng::HeroLook(0), g.roadStart + Vector3(-6, 0.05f, 0),
                                       Quaternion::identity());
            auto* rig = w.Create("HeroCamera");
            auto* cam = rig->AddComponent<eng::HeroCamera>();
            cam->SetTarget(&hero->gameObject());
            // Called after the target is set, since the position behind is taken from it.
            cam->RealignBehind();
            Camera(w, rig);
            controls->AddComponent<eng::HeroInput>()->hero = hero;
            MakeHeroControls(w, canvas);
            // The other heroes stand by the road, each at one of its idles.
            for (int i = 1; i < eng::kHeroLookCount; ++i) {
                // Look 0 is the player's, so the row starts at 1. Ragdolls are switched off
                // because these figures only stand there.
                eng::FigureDesc d = eng::HeroLook(i);
                d.ragdoll = false;
                auto* f = eng::MakeFigure(w, d);
                f->transform().SetPositionAndRotation(g.roadStart + Vector3(-9 - 2.0f * i, 0, 6),
                                                      Quaternion::Euler(0, 160, 0));
                // The trigger names run from "1" to "4" and then start over: look 4 gets "4", and
                // a look 5 would get "1" again.
                f->animation()->SetTrigger(std::to_string((i - 1) % 4 + 1));
            }
            break;
        }
        case KitTest::Helicopter:
        case KitTest::Aeroplane: {
            // Both aircraft share this case and differ in flight model, name, paint and starting
            // place. The helicopter keeps the default paint.
            const bool heli = kit == KitTest::Helicopter;
            eng::DroneDesc d;
            d.model = heli ? eng::FlightModel::Helicopter : eng::FlightModel::Aeroplane;
            d.name = heli ? "Helicopter" : "Aeroplane";
            if (!heli) d.paint = Color::FromBytes(230, 230, 235);
            auto* drone =
                eng::MakeDrone(w, d, (heli ? g.helipad : g.runwayStart) + Vector3(0, 0.05f, 0),
                               Quaternion::identity());
            auto* rig = w.Create("DroneCamera");
            rig->AddComponent<eng::DroneCamera>()->SetDrone(drone);
            Camera(w, rig);
            controls->AddComponent<eng::DroneInput>()->drone = drone;
            MakeDroneControls(w, canvas);
            auto* engineGo = w.Create("DroneEngine");
            auto* de = engineGo->AddComponent<DroneEngine>();
            // The aeroplane is added to this list as well, so one DroneEngine serves either
            // aircraft. It also gets the two labels made here for its speed and altitude texts.
            de->PlayerHelicopters.push_back(&drone->gameObject());
            de->SpeedText =
                menu_ui::MakeLabel(w, "SpeedText", canvas, {-440, 280}, {300, 40}, "00 KM/H", 28);
            de->AltitudeText = menu_ui::MakeLabel(w, "AltitudeText", canvas, {-440, 240}, {300, 40},
                                                  "00 Altitude", 28);
            break;
        }
        case KitTest::Boat: {
            // Starts 100 m west of the lake's centre, 50 m from the shore, and turned to face the
            // centre. At height 0.5 it is 0.8 m above the water and settles onto it.
            auto* boat = eng::MakeBoat(w, eng::BoatDesc{}, g.lakeCentre + Vector3(-100, 0.5f, 0),
                                       Quaternion::Euler(0, 90, 0));
            auto* rig = w.Create("Car_Camera");
            rig->AddComponent<eng::VehicleCamera>()->SetTarget(boat->controller());
            Camera(w, rig);
            controls->AddComponent<eng::VehicleInput>()->vehicle = boat->controller();
            MakeCarControls(w, canvas);
            break;
        }
    }
}

}  // namespace

void StartKitTest(eng::Engine& engine, KitTest kit) {
    const std::string name = std::string("KitTest_") + KitTestName(kit);
    // The scene is added only the first time a kit is opened; later calls find it by name and
    // reuse its index, so the build list gets no duplicates. The kit is captured by value because
    // the builder outlives this call.
    int index = engine.scenes().BuildIndexOf(name);
    if (index < 0)
        index = engine.scenes().AddToBuild(
            name, [kit](eng::SceneBuild& b) { BuildKitTest(b.world(), kit); });
    eng::LogInfo("Opening the " + std::string(KitTestName(kit)) + " test ground");
    engine.scenes().LoadImmediately(index);
}

GameObject* KitTestPlayer(eng::World& w) {
    return w.FindWithTag("Player");
}

}  // namespace kits
