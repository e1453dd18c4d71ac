/*
 * Turns the poses and volumes of the built map into the scene of the open-world mode and hands the
 * pieces to Vandor_ModeHandler, which holds the state that the build steps share. The stage step
 * must come first, because it creates one ControllerVehiclesData entry per vehicle kind; the
 * camera and UI steps then walk that list and fill in the rest of each entry. The hero step
 * returns the carousel's picker, which the UI step needs for its buttons. The drivable vehicles,
 * player heroes, riders, camera rigs and control pads are left inactive, to be switched on during
 * play.
 */
#include "content/openworld/vandor_mode_scene.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "content/kits/kit_controls.h"
#include "content/levels/level_geometry.h"
#include "content/openworld/open_world_map.h"
#include "content/ui/menu_widgets.h"
#include "content/ui/rating_prompt.h"
#include "content/vehicles/vehicle_look.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/figure.h"
#include "engine/core/world.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/boat.h"
#include "engine/kits/drone_camera.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/kit_input.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/openworld/DroneEngine.h"
#include "game/openworld/SuperHeroSelectionHandler.h"
#include "game/openworld/Vandor_ModeHandler.h"
#include "game/openworld/Vandor_ModePieces.h"

namespace openworld {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;
using eng::World;
using Kind = Vandor_ModeVehicleType;
namespace ui = menu_ui;
namespace pal = menu_ui::palette;

// The kinds that get a ControllerVehiclesData entry. A stage finds its entry by kind and not by
// position, so this order need not match the map's stages, but a kind missing here would get no
// drivable vehicles, camera or HUD.
constexpr Kind kKinds[] = {Kind::Car,        Kind::MonsterTruck, Kind::Boat,
                           Kind::Helicopter, Kind::Aeroplane,    Kind::Bike};

// Poses carry a heading and no tilt, so whatever is placed with this starts level, even on a
// slope.
Quaternion Yaw(float degrees) {
    return Quaternion::Euler(0, degrees, 0);
}

// An empty object that is nothing but a pose. The pose is set after parenting and is in world
// space, so the parent does not shift it; a null parent makes a root object.
GameObject* Marker(World& w, const std::string& name, GameObject* parent, const MapPose& pose) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    go->transform().SetPositionAndRotation(pose.position, Yaw(pose.yaw));
    return go;
}

// A trigger box with no behaviour of its own; callers add the component that reacts. The position
// is the middle of the box, so a caller that wants its floor has to take off half the height.
GameObject* Volume(World& w, const std::string& name, GameObject* parent, const MapVolume& v,
                   float yaw = 0) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    go->SetLayer(levels::kTriggerLayer);
    go->transform().SetPositionAndRotation(v.centre, Yaw(yaw));
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = v.size;
    return go;
}

// The cylinder is centred on its object, so the object is raised by half the height to stand the
// column on `foot`: a 14 m beacon sits 7 m up. As a child of its volume, it is hidden and removed
// together with it. It gets no collider here.
void Beacon(World& w, GameObject* parent, Vector3 foot, float radius, float height, Color color) {
    auto* go = w.Create("Beacon", &parent->transform());
    go->transform().SetPosition(foot + Vector3{0, height * 0.5f, 0});
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::Primitives::Cylinder(radius, height, 16);
    r->color = color;
}

// Any kind other than MonsterTruck falls to entry 0, so call this for the two wheeled kinds alone:
// a boat passed in would quietly come back as the car.
const vehicles::VehicleDesc& WheeledDesc(Kind kind) {
    return vehicles::StuntVehicleDescs()[kind == Kind::MonsterTruck ? vehicles::kMonsterTruckIndex
                                                                    : 0];
}

// A drivable vehicle of `kind` at `pose`, tagged "Player", hidden until entered.
GameObject* Drivable(World& w, Kind kind, const MapPose& pose, int n, GameObject* parent) {
    // Cars, trucks and bikes start 0.3 m above the pose, so ground at y = 2 gives a start at 2.3.
    // The boat uses the pose as it is, since y is the water surface there, and aircraft are lifted
    // by 0.05 m.
    const Vector3 at = pose.position + Vector3{0, 0.3f, 0};
    GameObject* go = nullptr;
    switch (kind) {
        case Kind::Car:
        case Kind::MonsterTruck: {
            go =
                w.Instantiate(vehicles::StuntVehicleTemplate(WheeledDesc(kind)), at, Yaw(pose.yaw));
            // Control can be on from the start because the object is made inactive below and does
            // nothing until it is entered.
            if (auto* car = go->GetComponent<eng::VehicleController>()) car->canControl = true;
            break;
        }
        case Kind::Boat:
            go = &eng::MakeBoat(w, eng::BoatDesc{}, pose.position, Yaw(pose.yaw))->gameObject();
            break;
        case Kind::Helicopter:
        case Kind::Aeroplane: {
            eng::DroneDesc d;
            // Both aircraft come from the same maker; the flight model is what separates them,
            // along with the name and the aeroplane's paint.
            d.model = kind == Kind::Helicopter ? eng::FlightModel::Helicopter
                                               : eng::FlightModel::Aeroplane;
            d.name = VehicleTypeName(kind);
            if (kind == Kind::Aeroplane) d.paint = Color::FromBytes(230, 230, 235);
            go = &eng::MakeDrone(w, d, pose.position + Vector3{0, 0.05f, 0}, Yaw(pose.yaw))
                      ->gameObject();
            go->AddComponent<HelicopterDestroyHandler>();
            break;
        }
        case Kind::Bike:
            go = &eng::MakeMotorbike(w, eng::MotorbikeDesc{}, at, Yaw(pose.yaw))->gameObject();
            go->tag = "Player";
            break;
    }
    // A boat keeps "Boat" in its name: the water resets spare it.
    go->name = std::string(kind == Kind::Boat ? "SpeedBoat" : VehicleTypeName(kind)) + " " +
               std::to_string(n + 1);
    // Passing true keeps the world pose just given, wherever the parent stands.
    go->transform().SetParent(&parent->transform(), true);
    // Parked relies on this too: it builds on the result and has to switch the object on again.
    go->SetActive(false);
    return go;
}

// A parked vehicle of `kind`: the look of the drivable one, with no player or physics of its
// own (a parked boat floats still, a parked aircraft stands on its gear).
GameObject* Parked(World& w, Kind kind, const MapPose& pose, GameObject* parent) {
    // There are two ways to a parked vehicle. Wheeled kinds have a look that can be built alone,
    // so they return early; the others are built as full drivable vehicles and then stripped of
    // what would make them act.
    GameObject* go = nullptr;
    if (kind == Kind::Car || kind == Kind::MonsterTruck) {
        go = BuildVehicleLook(w, "ParkedVehicle", WheeledDesc(kind).look);
        // Parented without keeping the world pose, which is harmless because the next line sets
        // that pose outright.
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetPositionAndRotation(pose.position, Yaw(pose.yaw));
        return go;
    }
    // The number 0 does not matter, as the name made from it is replaced below.
    GameObject* made = Drivable(w, kind, pose, 0, parent);
    made->SetActive(true);
    // Lists the controllers that would let a parked vehicle react to the player. A new kind with
    // another controller must be added here, or its parked copies would stay live.
    for (eng::Component* c : made->GetComponents<eng::Component>()) {
        if (dynamic_cast<eng::VehicleController*>(c) || dynamic_cast<eng::Boat*>(c) ||
            dynamic_cast<eng::DroneController*>(c) || dynamic_cast<eng::Motorbike*>(c) ||
            dynamic_cast<HelicopterDestroyHandler*>(c))
            c->SetEnabled(false);
    }
    // A kinematic body ignores gravity and forces, so the vehicle stays where it is put instead of
    // settling, drifting or being pushed away.
    if (auto* body = made->GetComponent<eng::Rigidbody>()) body->SetIsKinematic(true);
    // Undoes the lift that Drivable gave, 0.3 m for a bike and 0.05 m for an aircraft. The body is
    // kinematic by now and would not drop that distance by itself.
    made->transform().SetPositionAndRotation(pose.position, Yaw(pose.yaw));
    // Keeps searches for the "Player" tag from finding a vehicle that nobody is driving.
    made->tag = "Untagged";
    // The boat's name must go on containing "Boat", because it floats within reach of the water
    // resets, which go by that.
    made->name = kind == Kind::Boat ? "ParkedBoat" : "ParkedVehicle";
    return made;
}

// The entry volume beside a parked vehicle: tall, so a hero flying low comes into it too.
Vector3 EntrySize(Kind kind) {
    // Full sizes as width, height and length in the vehicle's own frame, since the volume is
    // turned by the pose's yaw. The volume is centred 2 m above the ground, so a height of 8
    // reaches from 2 m below to 6 m above it, and the boat's 6 from 1 m below to 5 m above.
    switch (kind) {
        case Kind::Boat:
            return {12, 6, 7};
        case Kind::Helicopter:
        case Kind::Aeroplane:
            return {9, 8, 9};
        case Kind::Bike:
            return {3, 8, 4};
        default:
            return {5, 8, 7};
    }
}

// Fills the handler's lists in map order, so that SuperHeroSpawnPoints[s] and
// CheckpointVehiclesData[s] belong to stage s. CheckpointTriggers is one shorter, as the last
// stage adds none: six stages give five triggers.
void BuildStages(World& w, Vandor_ModeHandler* h, const OpenWorldMap& map) {
    auto* stagesRoot = w.Create("Stages");
    auto* driveRoot = w.Create("Vehicles");
    // The entries are all added before the stage loop takes a pointer to one of them; growing the
    // vector later could move them and leave that pointer dangling.
    for (Kind kind : kKinds) {
        Vandor_VehicleControllers entry;
        entry.vehicle = kind;
        h->ControllerVehiclesData.push_back(entry);
    }
    for (size_t s = 0; s < map.stages.size(); ++s) {
        const MapStage& stage = map.stages[s];
        auto* root = w.Create("Stage " + std::to_string(s + 1), &stagesRoot->transform());
        h->SuperHeroSpawnPoints.emplace_back(
            Marker(w, "SpawnPoint" + std::to_string(s), root, stage.heroSpawn));
        Vandor_Vehicle offered;
        offered.vehicle = stage.vehicle;
        // Stays null when the stage's kind has no entry. The parked vehicles and entry volumes are
        // still made then, but no drivable ones.
        Vandor_VehicleControllers* drivable = nullptr;
        for (auto& c : h->ControllerVehiclesData)
            if (c.vehicle == stage.vehicle) drivable = &c;
        // Position i ties together the parked vehicle, its entry volume, the volume's index and
        // the drivable vehicle, so each pass must add to all the lists. This counts on one stage
        // per kind: a second stage of the same kind would append its drivables after the first
        // one's, and i would no longer match.
        for (size_t i = 0; i < stage.parked.size(); ++i) {
            const MapPose& pose = stage.parked[i];
            offered.DummyVehicles.emplace_back(Parked(w, stage.vehicle, pose, root));
            auto* volume =
                Volume(w, "VehicleEnterPoint", root,
                       {pose.position + Vector3{0, 2, 0}, EntrySize(stage.vehicle)}, pose.yaw);
            // Tells which parked vehicle was walked up to, and so which drivable one takes its
            // place.
            volume->AddComponent<VehicleEnterIndex>()->index = static_cast<int>(i);
            // A gold ring on the ground round the vehicle shows where to walk in; it goes
            // with its volume.
            const Vector3 size = EntrySize(stage.vehicle);
            auto* ring = w.Create("EntryRing", &volume->transform());
            // Raised 0.03 m so that the 0.02 m thick disc lies just clear of the ground and does
            // not flicker against it.
            ring->transform().SetPosition(pose.position + Vector3{0, 0.03f, 0});
            auto* look = ring->AddComponent<eng::MeshRenderer>();
            // The radius is half the longer side of the volume: 3.5 m for a car's 5 by 7, 6 m for
            // a boat's 12 by 7. The disc therefore reaches past the box on its shorter sides, and
            // the box's corners reach past the disc.
            look->mesh = eng::Primitives::Cylinder(std::max(size.x, size.z) * 0.5f, 0.02f, 32);
            look->color = pal::kGold;
            offered.VehicleEnterPoints.emplace_back(volume);
            // The drivable vehicle is made at the parked one's pose, so swapping the two on entry
            // leaves the vehicle standing where it was.
            if (drivable)
                drivable->VehiclesObjs.emplace_back(
                    Drivable(w, stage.vehicle, pose, static_cast<int>(i), driveRoot));
        }
        // This stores a copy, so it has to come after the loop that fills `offered`.
        h->CheckpointVehiclesData.push_back(offered);
        // The stage's way for the self-playing game to steer by (read from the scene).
        auto* route = w.Create("Stage " + std::to_string(s + 1) + " Route");
        // The waypoints share one name, so the order in which they are created is what keeps the
        // order of the route.
        for (const Vector3& p : stage.route)
            w.Create("Waypoint", &route->transform())->transform().SetPosition(p);
        if (s + 1 == map.stages.size()) continue;  // the last stage ends at the finish
        auto* checkpoint = Volume(w, "Checkpoint" + std::to_string(s + 1), root, stage.checkpoint);
        checkpoint->AddComponent<Vandor_Checkpoint>();
        // Half the height is taken off the centre to find the volume's floor: a centre at y = 5
        // with a height of 10 puts the beacon's foot at 0.
        Beacon(w, checkpoint, stage.checkpoint.centre - Vector3{0, stage.checkpoint.size.y / 2, 0},
               1.2f, 14, pal::kAccent);
        h->CheckpointTriggers.emplace_back(checkpoint);
    }
    // Made at the root and not under the last stage, so hiding a stage's root does not take the
    // finish away.
    auto* finish = Volume(w, "Finish", nullptr, map.finish);
    finish->AddComponent<Vandor_ModeFinishHandler>();
    Beacon(w, finish, map.finish.centre - Vector3{0, map.finish.size.y / 2, 0}, 2, 20, pal::kGold);
    for (const MapVolume& water : map.waterResets)
        Volume(w, "WaterReset", nullptr, water)->AddComponent<Vandor_WaterResetter>();
}

// The heroes the player controls, their riders, and the carousel's display heroes.
SuperHeroSelectionHandler* BuildHeroes(World& w, Vandor_ModeHandler* h, const OpenWorldMap& map) {
    // Needs a map with at least one stage, as does the backdrop camera.
    const MapPose spawn = map.stages.front().heroSpawn;
    auto* heroes = w.Create("SuperHeros");
    auto* bikers = w.Create("Bikers");
    auto* display = w.Create("DummyHeros");
    auto* picker = w.Create("SuperHeroSelection")->AddComponent<SuperHeroSelectionHandler>();
    picker->DummyHeros = display;
    // The carousel stands to the side of the first stage, in a row facing the camera spots.
    const Vector3 row = spawn.position + Vector3{-14, 0, -30};
    // Look i is used for the player hero, the rider and the display hero, and the camera point is
    // added in the same pass. One chosen index therefore picks the same character from each of the
    // handler's and picker's lists.
    for (int i = 0; i < eng::kHeroLookCount; ++i) {
        auto* hero = eng::MakeHero(w, eng::HeroLook(i), spawn.position, Yaw(spawn.yaw));
        hero->gameObject().name = "SuperHero" + std::to_string(i + 1);
        hero->transform().SetParent(&heroes->transform(), true);
        // The heroes all stand on the same spawn point, so they must stay off until one is chosen.
        hero->gameObject().SetActive(false);
        h->SuperHeros.emplace_back(&hero->gameObject());

        auto* rider = eng::MakeFigure(w, eng::HeroLook(i), &bikers->transform());
        rider->gameObject().name = "Biker" + std::to_string(i + 1);
        rider->gameObject().SetActive(false);
        h->Bikers.emplace_back(&rider->gameObject());

        eng::FigureDesc look = eng::HeroLook(i);
        // Changes this copy of the look alone; the display figures are there to pose and never
        // need to fall.
        look.ragdoll = false;
        auto* shown = eng::MakeFigure(w, look, &display->transform());
        const Vector3 at = row + Vector3{6.0f * i, 0, 0};
        // Turned to face -Z, towards the camera point that is placed 5 m away on that side.
        shown->transform().SetPositionAndRotation(at, Yaw(180));
        // Cycles through the triggers "1" to "4", so neighbours in the row pose differently:
        // heroes 0 to 4 get 1, 2, 3, 4, 1.
        shown->animation()->SetTrigger(std::to_string(i % 4 + 1));
        auto* spot = w.Create("HeroCameraPoint" + std::to_string(i + 1), &display->transform());
        spot->transform().SetPosition(at + Vector3{0, 1.6f, -5});
        // Looks from 1.6 m up to a point 1.1 m up on the hero, which tilts the view slightly
        // downwards.
        spot->transform().LookAt(at + Vector3{0, 1.1f, 0});
        // Detached with its world pose kept, so that switching DummyHeros off does not take the
        // camera points with it.
        spot->transform().SetParent(nullptr, true);
        picker->SuperHeroCameraPoints.emplace_back(spot);
    }
    auto* cam = w.Create("SelectionCamera");
    // The higher depth draws this view over the backdrop camera, which has -1.
    cam->AddComponent<eng::Camera>()->depth = 5;
    // Starts on the first hero, so the view is right before Previous or Next has been pressed.
    cam->transform().SetPositionAndRotation(
        picker->SuperHeroCameraPoints[0]->transform().position(),
        picker->SuperHeroCameraPoints[0]->transform().rotation());
    picker->SelectionCamera = cam;
    return picker;
}

// Splits a camera in two: the outer object takes the follow behaviour that the caller adds, and
// its child holds the lens. Each rig's camera is tagged "MainCamera", so a search by that tag is
// clear only while a single rig is active.
GameObject* Rig(World& w, const std::string& name, GameObject* rigParent = nullptr) {
    auto* rig = w.Create(name, rigParent ? &rigParent->transform() : nullptr);
    auto* cam = w.Create("Camera", &rig->transform());
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->fieldOfView = 60;
    rig->SetActive(false);
    return rig;
}

void BuildCameras(World& w, Vandor_ModeHandler* h, const OpenWorldMap& map) {
    // Always on beneath the others: the map from above between hand-overs.
    auto* backdrop = w.Create("BackdropCamera");
    // With 60 m up and 80 m back, the view falls on the first spawn point at about 37 degrees.
    backdrop->transform().SetPosition(map.stages.front().heroSpawn.position + Vector3{0, 60, -80});
    backdrop->transform().LookAt(map.stages.front().heroSpawn.position);
    // Drawn first, so any other active camera covers it; it shows when the rigs are all off.
    backdrop->AddComponent<eng::Camera>()->depth = -1;

    auto* hero = Rig(w, "HeroCamera");
    hero->AddComponent<eng::HeroCamera>()->distance = 6;
    h->HeroCamera = hero;
    // Taken by reference because the rig is written back into the handler's own entry.
    for (auto& entry : h->ControllerVehiclesData) {
        auto* rig = Rig(w, std::string(VehicleTypeName(entry.vehicle)) + "_Camera");
        switch (entry.vehicle) {
            case Kind::Helicopter:
            case Kind::Aeroplane:
                rig->AddComponent<eng::DroneCamera>();
                break;
            case Kind::Bike:
                rig->AddComponent<eng::BikeCamera>();
                break;
            // The car, the monster truck and the boat share the chase camera.
            default:
                rig->AddComponent<eng::VehicleCamera>();
                break;
        }
        entry.VehicleCamera = rig;
    }
}

// Bundles what the panel and button calls have in common. It lives only as long as BuildUi, so a
// button's callback must not capture it.
struct Panels {
    World& w;
    GameObject* canvas;
    Vandor_ModeHandler* h;

    GameObject* Panel(const std::string& name, const std::string& title) {
        return ui::MakeModalPanel(w, name, canvas, title);
    }
    // Buttons and labels go into this inner child of a modal panel. It is found by name, and
    // callers use the result unchecked.
    GameObject* Box(GameObject* panel) { return panel->FindChild("Box"); }
    void Btn(GameObject* parent, const std::string& name, Vector2 pos, const std::string& caption,
             Color color, void (Vandor_ModeHandler::*f)(), Vector2 size = {200, 76}) {
        // The callback outlives this call, so it copies the method pointer and holds the handler
        // through an eng::Ref. That is tested on each press, and a press after the handler has
        // gone does nothing.
        ui::MakeButton(
            w, name, parent, pos, size, caption, color,
            [h = eng::Ref(h), f] {
                if (h) (h.get()->*f)();
            },
            26);
    }
};

// Makes one control pad for the hero and one per vehicle entry, each with the input component that
// suits it. They are left inactive so that two pads do not overlap on the canvas or feed input
// together.
void BuildHuds(World& w, Vandor_ModeHandler* h, GameObject* canvas) {
    auto* heroPad = kits::MakeHeroControls(w, canvas);
    heroPad->AddComponent<eng::HeroInput>();
    // The camera's turn buttons sit clear of the banner's strip along the bottom edge.
    for (auto [name, x] : {std::pair{"HeroCamLeft", -140.0f}, std::pair{"HeroCamRight", -30.0f}})
        if (auto* b = heroPad->FindChild(name))
            b->GetComponent<eng::RectTransform>()->anchoredPosition = {x, -190};
    heroPad->SetActive(false);
    h->SuperHerosControllerObjs = heroPad;
    for (auto& entry : h->ControllerVehiclesData) {
        const std::string kind = VehicleTypeName(entry.vehicle);
        GameObject* hud = nullptr;
        switch (entry.vehicle) {
            case Kind::Helicopter:
            case Kind::Aeroplane: {
                hud = kits::MakeDroneControls(w, canvas);
                hud->AddComponent<eng::DroneInput>();
                // The component sits on an object of its own, while its two labels hang directly
                // from the HUD; it reaches them through the references set here.
                auto* readouts =
                    w.Create("DroneReadouts", &hud->transform())->AddComponent<DroneEngine>();
                readouts->SpeedText =
                    ui::MakeLabel(w, "SpeedText", hud, {-440, 250}, {300, 40}, "00 KM/H", 30);
                readouts->AltitudeText = ui::MakeLabel(w, "AltitudeText", hud, {-440, 205},
                                                       {300, 40}, "00 Altitude", 30);
                break;
            }
            case Kind::Bike:
                hud = kits::MakeBikeControls(w, canvas);
                hud->AddComponent<eng::MotorbikeInput>();
                break;
            // The boat is steered with the car's pad and VehicleInput, just like the two wheeled
            // kinds.
            default:
                hud = kits::MakeCarControls(w, canvas);
                hud->AddComponent<eng::VehicleInput>();
                break;
        }
        hud->name = kind + "_Controller";
        hud->SetActive(false);
        entry.VehicleHUD = hud;
    }
}

void BuildUi(World& w, Vandor_ModeHandler* h, SuperHeroSelectionHandler* picker) {
    auto* canvas = ui::MakeCanvas(w, "Vandor_Canvas", 10);
    BuildHuds(w, h, canvas);
    Panels p{w, canvas, h};
    // Always in view while playing: pause, and the reset of the vehicle or hero (also R).
    auto* bar = ui::MakeStretched(w, "TopBar", canvas);
    p.Btn(bar, "Pause", {-560, 310}, "II", pal::kNeutral, &Vandor_ModeHandler::Pause, {110, 70});
    p.Btn(bar, "ResetBtn", {-420, 310}, "RESET", pal::kNeutral, &Vandor_ModeHandler::ResetVehicle,
          {140, 70});
    // Found by the name given to the button just above, so the two strings must change together.
    h->ResetBtn = bar->FindChild("ResetBtn");

    // The carousel: Previous, Select, Next.
    auto* carousel = ui::MakeStretched(w, "HeroSelectionPanel", canvas);
    ui::MakeLabel(w, "PickTitle", carousel, {0, 300}, {800, 60}, "CHOOSE YOUR HERO", 44,
                  eng::TextAnchor::MiddleCenter, pal::kAccent);
    // Does for the picker what Btn does for the handler. The outer lambda may capture by reference
    // because it is used only within this function; the inner one is kept by the button and so
    // copies what it needs.
    auto pick = [&](const char* name, Vector2 pos, const char* caption, Color color,
                    void (SuperHeroSelectionHandler::*f)()) {
        ui::MakeButton(
            w, name, carousel, pos, {180, 90}, caption, color,
            [r = eng::Ref(picker), f] {
                if (r) (r.get()->*f)();
            },
            30);
    };
    pick("HeroPrevious", {-420, -190}, "<", pal::kNeutral, &SuperHeroSelectionHandler::Previous);
    pick("HeroSelect", {0, -190}, "SELECT", pal::kGo, &SuperHeroSelectionHandler::SelectSuperHero);
    pick("HeroNext", {420, -190}, ">", pal::kNeutral, &SuperHeroSelectionHandler::Next);
    picker->HeroSelectionPanel = carousel;

    // The panel has to be stored before its buttons are made, as they look up its box through the
    // handler.
    h->PausePanel = p.Panel("PausePanel", "PAUSED");
    p.Btn(p.Box(h->PausePanel.get()), "Resume", {-220, -110}, "RESUME", pal::kGo,
          &Vandor_ModeHandler::Resume);
    p.Btn(p.Box(h->PausePanel.get()), "Retry", {0, -110}, "RETRY", pal::kNeutral,
          &Vandor_ModeHandler::Retry);
    p.Btn(p.Box(h->PausePanel.get()), "PauseHome", {220, -110}, "HOME", pal::kNeutral,
          &Vandor_ModeHandler::Home);

    h->LevelCompletePanel = p.Panel("LevelCompletePanel", "MODE COMPLETE!");
    auto* box = p.Box(h->LevelCompletePanel.get());
    ui::MakeLabel(w, "RewardCaption", box, {-120, 70}, {260, 50}, "REWARD", 30);
    h->RewardText = ui::MakeLabel(w, "RewardText", box, {120, 70}, {240, 50}, "0", 36,
                                  eng::TextAnchor::MiddleCenter, pal::kGold);
    ui::MakeLabel(w, "CoinsCaption", box, {-120, 10}, {260, 50}, "COINS", 30);
    h->TotalCoinsText = ui::MakeLabel(w, "TotalCoinsText", box, {120, 10}, {240, 50}, "0", 36,
                                      eng::TextAnchor::MiddleCenter, pal::kGold);
    p.Btn(box, "CompleteHome", {-150, -130}, "HOME", pal::kNeutral, &Vandor_ModeHandler::Home);
    p.Btn(box, "CompleteRetry", {150, -130}, "PLAY AGAIN", pal::kGo, &Vandor_ModeHandler::Retry);

    // Left in the scene for a later use; nothing opens it.
    h->SkipLevelPanel = p.Panel("SkipLevelPanel", "SKIP THIS STAGE?");

    // The double-reward offer with its three-two-one countdown, and its confirmation.
    h->CountdownPanel = p.Panel("CountdownPanel", "Watch a video for 1000 coins");
    auto* digits = p.Box(h->CountdownPanel.get());
    for (auto [ref, digit] :
         {std::pair{&h->Three, "3"}, std::pair{&h->Two, "2"}, std::pair{&h->One, "1"}}) {
        // The three digits lie on the same spot and start hidden, so a countdown has to show them
        // one at a time. `ref` points at the handler's own member, which receives the digit's
        // object.
        auto* t = ui::MakeLabel(w, std::string("Count") + digit, digits, {0, 10}, {160, 160}, digit,
                                110, eng::TextAnchor::MiddleCenter, pal::kGold);
        t->gameObject().SetActive(false);
        *ref = &t->gameObject();
    }
    p.Btn(digits, "NoThanks", {0, -160}, "NO THANKS", pal::kNeutral,
          &Vandor_ModeHandler::SkipReward);
    h->RewardConfrmationPanel = p.Panel("RewardConfrmationPanel", "REWARD EARNED");
    // The amount is plain text here and in the title of the countdown panel; a change to the
    // reward has to be made in both captions.
    ui::MakeLabel(w, "ConfirmText", p.Box(h->RewardConfrmationPanel.get()), {0, 30}, {660, 60},
                  "Congratulations! You got 1000 coins", 30);
    p.Btn(p.Box(h->RewardConfrmationPanel.get()), "ClaimReward", {0, -130}, "CLAIM", pal::kGo,
          &Vandor_ModeHandler::ClaimReward);

    h->RateUsPanel = ui::MakeRatingPrompt(w, canvas);

    for (auto [ref, name, text] :
         {std::tuple{&h->LoadingPanel, "LoadingPanel", "LOADING..."},
          std::tuple{&h->AdLoadingPanel, "AdLoadingPanel", "AD LOADING..."}}) {
        // The two loading screens differ only in name and text. Both start hidden, and each is
        // stored through the pointer to its handler member.
        auto* loading = ui::MakeFullPanel(w, name, canvas, pal::kBackdrop);
        ui::MakeLabel(w, "Loading", &loading->gameObject(), {0, 0}, {600, 80}, text, 48);
        loading->gameObject().SetActive(false);
        *ref = &loading->gameObject();
    }
}

}  // namespace

// Runs the steps in the order they depend on each other. The map is a local that ends with this
// call, so nothing built here may keep a reference into it; poses and sizes are copied into the
// objects.
void BuildVandorModeScene(eng::SceneBuild& b) {
    World& w = b.world();
    const OpenWorldMap map = BuildOpenWorldMap(w);
    auto* go = w.Create("Vandor_ModeHandler");
    go->tag = "GameController";
    auto* h = go->AddComponent<Vandor_ModeHandler>();
    BuildStages(w, h, map);
    SuperHeroSelectionHandler* picker = BuildHeroes(w, h, map);
    BuildCameras(w, h, map);
    BuildUi(w, h, picker);
}

}  // namespace openworld
