/*
 * Builds the zigzag run in code: the road templates and pickups, the cars, the camera rig with its
 * times of day, the UI and the opening road with its two tutorial stops. BuildZigzagScene creates
 * the controller first, since the other builders store what they make in its fields or bind
 * buttons to its methods. Road edges and pickups do not call the controller or the car directly;
 * they carry lists of function names and target tags for UlkBlock. The heart icons pass from
 * BuildUi to the cars, so the UI has to exist before the cars do.
 */
#include "content/zigzag/zigzag_scene.h"

#include <string>
#include <vector>

#include "content/gameplay/scene_parts.h"
#include "content/ui/icons.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_look.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/zigzag/CoinPorgress.h"
#include "game/zigzag/TurnTrigger.h"
#include "game/zigzag/TutorialTrigger.h"
#include "game/zigzag/Tutorialsecond.h"
#include "game/zigzag/UlkBlock.h"
#include "game/zigzag/UlkGameController.h"
#include "game/zigzag/UlkPlayer.h"
#include "game/zigzag/UlkRemoveAfterDistance.h"
#include "game/zigzag/UlkRemoveAfterTime.h"
#include "game/zigzag/UlkSwitchObjects.h"
#include "game/zigzag/UlkTextByPlatform.h"

namespace zigzag {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::World;
namespace P = eng::Primitives;
namespace ui = menu_ui;
namespace pal = menu_ui::palette;
using scene_parts::Label;
using scene_parts::Painted;

// Geometry here uses this float copy, while the controller receives kRoadSize itself in
// BuildZigzagScene. Both must come from the same constant, or the pieces the controller adds would
// leave gaps or overlap.
constexpr float S = static_cast<float>(kRoadSize);
constexpr float kSlab = 0.6f;  // height of a road piece; its top is at y = 0

const Color kAsphalt = Color::FromBytes(72, 76, 88);
const Color kCurb = Color::FromBytes(235, 235, 240);
const Color kMarking = Color::FromBytes(255, 214, 64);

// `at` is the centre of the zone in the parent's local space, because the collider keeps its own
// centre unless the caller moves it. The object is returned so that callers can add the behaviour
// that reacts to the touch.
GameObject* Trigger(World& w, const std::string& name, GameObject* parent, Vector3 at,
                    Vector3 size) {
    auto* go = w.Create(name, &parent->transform());
    go->transform().SetLocalPosition(at);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
}

// A road edge: the car touching it leaves the road and loses a life.
void Edge(World& w, GameObject* piece, const std::string& name, Vector3 at, Vector3 size) {
    auto* edge = Trigger(w, name, piece, at, size);
    auto* block = edge->AddComponent<UlkBlock>();
    // "Player" is the tag Car puts on the models, not an object name. Changing the tag there
    // without changing it here would cut the edges off from the car.
    block->touchFunctions = {{"Die", "Player", 0}};
    // The curb runs along the longer horizontal side of the trigger and is 0.12 wide across it. An
    // edge of {0.1, 1, S} gives a curb of {0.12, 0.08, S}. Centred at y = 0.04, it rests on the
    // road's top.
    Vector3 curb{size.x > size.z ? size.x : 0.12f, 0.08f, size.z > size.x ? size.z : 0.12f};
    Painted(w, "Curb", piece, P::Box(curb), kCurb, {at.x, 0.04f, at.z});
}

// A flat chevron on the road pointing along local `yaw`.
GameObject* Arrow(World& w, const std::string& name, GameObject* piece, float yaw) {
    auto* arrow = w.Create(name, &piece->transform());
    arrow->transform().SetLocalPosition({0, 0.02f, 0});
    arrow->transform().SetLocalEulerAngles({0, yaw, 0});
    // The strokes lean towards each other to make the point. The right one sits at x = 0.3 with
    // yaw -40, so its front end, 0.45 from its centre, shifts left by about 0.29 and ends near x =
    // 0. The left one mirrors it.
    for (float side : {-1.0f, 1.0f})
        Painted(w, "Stroke", arrow, P::Box({0.16f, 0.03f, 0.9f}), kMarking, {side * 0.3f, 0, 0.1f},
                {0, side * -40.0f, 0});
    // Markings start hidden because a corner carries them for both ways round; whoever places the
    // corner shows the ones that fit.
    arrow->SetActive(false);
    return arrow;
}

// The lane line through a corner: from the entry side (local -z) to the middle, then out
// of the exit side (local +x).
GameObject* Street(World& w, const std::string& name, GameObject* piece) {
    auto* street = w.Create(name, &piece->transform());
    // A strip of length S/2 centred at -S/4 covers z from -S/2 to 0, so it starts at the entry
    // border and stops in the middle. The second strip does the same in x, from 0 to S/2, and the
    // two meet at the corner's centre.
    Painted(w, "In", street, P::Box({0.1f, 0.02f, S / 2}), kCurb, {0, 0.01f, -S / 4});
    Painted(w, "Out", street, P::Box({S / 2, 0.02f, 0.1f}), kCurb, {S / 4, 0.01f, 0});
    street->SetActive(false);
    return street;
}

// The box is centred half a slab down and spans y from -0.6 to 0. That keeps y = 0 as road level
// for the markings, curbs, triggers and pickups.
void Surface(World& w, GameObject* piece) {
    Painted(w, "Surface", piece, P::Box({S, kSlab, S}), kAsphalt, {0, -kSlab / 2, 0});
}

// A straight piece along its local +z: edges on both sides and a checkpoint across its middle
// (a revive puts the car here, heading along the piece).
eng::Template StraightTemplate() {
    // A template is a name and a function that fills in a fresh root, so this body runs again for
    // each piece placed. Positions are local to the piece, which lets one template serve both road
    // directions by rotation.
    return {"RoadStraight", [](GameObject& root) {
                World& w = root.world();
                root.AddComponent<UlkRemoveAfterDistance>();
                Surface(w, &root);
                Painted(w, "Dash", &root, P::Box({0.1f, 0.02f, S * 0.4f}), kCurb, {0, 0.01f, 0});
                // The edge zones reach from y = 0 to 1, and the car's box spans 0.05 to 0.55, so a
                // car on the road cannot pass over or under them. They are centred on the border
                // and reach 0.05 into the piece.
                Edge(w, &root, "EdgeLeft", {-S / 2, 0.5f, 0}, {0.1f, 1, S});
                Edge(w, &root, "EdgeRight", {S / 2, 0.5f, 0}, {0.1f, 1, S});
                // On the road's top: a revive puts the car at the checkpoint's own place.
                auto* cp = Trigger(w, "CheckPoint", &root, {0, 0, 0}, {S - 0.2f, 1, 0.3f});
                // The object stays at road level while its zone is lifted to span y from 0 to 1.
                // Raising the object instead would lift the revived car by half a unit. The width
                // of S - 0.2 leaves 0.05 between the zone and the edge triggers on both sides.
                cp->GetComponent<eng::BoxCollider>()->center = {0, 0.5f, 0};
                cp->tag = "CheckPoint";
            }};
}

// A corner piece entered from its local -z side and left by its +x side (turned by 180° it is
// entered from +x and left by -z): edges on the other two sides, the corner zone over it, and
// its markings for either way round.
eng::Template TurnTemplate() {
    return {"RoadTurn", [](GameObject& root) {
                World& w = root.world();
                // The component is kept in a variable because it also holds the corner's markings,
                // which OpeningStretch reaches through it.
                auto* marks = root.AddComponent<UlkRemoveAfterDistance>();
                Surface(w, &root);
                Edge(w, &root, "EdgeSide", {-S / 2, 0.5f, 0}, {0.1f, 1, S});
                Edge(w, &root, "EdgeFar", {0, 0.5f, S / 2}, {S, 1, 0.1f});
                // The zone stops 0.2 short of the piece's border on the four sides, so it does not
                // reach into the neighbouring pieces.
                Trigger(w, "CornerZone", &root, {0, 0.5f, 0}, {S - 0.4f, 1, S - 0.4f})
                    ->AddComponent<TurnTrigger>();
                marks->arrow = Arrow(w, "arrow", &root, 90);
                // Yaw 180 points along local -z, the exit when the corner is entered from +x. On a
                // corner turned by 180° that becomes world +z, while the first arrow's yaw of 90
                // points out of the +x side of an unturned one.
                marks->arrow1 = Arrow(w, "arrow1", &root, 180);
                marks->street = Street(w, "street", &root);
                // The second lane line has the same shape as the first, since both ways round use
                // the same two open sides.
                marks->street1 = Street(w, "street1", &root);
            }};
}

// A short burst of sparks that clears itself away.
eng::Template Burst(const std::string& name, Color color, int count, float lifetime) {
    // `lifetime` belongs to the object, not to the sparks, which live 0.6 s. Keep it above that,
    // or the burst is removed while sparks are still in the air; the callers pass 1 and 3.
    return {name, [color, count, lifetime](GameObject& root) {
                auto* fx = root.AddComponent<eng::ParticleSystem>();
                fx->loop = false;
                fx->duration = 0.2f;
                // With no steady emission the particles come from the burst alone, so `count` is
                // the full number of sparks.
                fx->emissionRate = 0;
                fx->burstCount = count;
                fx->startColor = color;
                fx->startSpeed = 3;
                fx->startLifetime = 0.6f;
                fx->gravity = 0.4f;
                fx->coneAngle = 70;
                root.AddComponent<UlkRemoveAfterTime>()->removeAfter = lifetime;
            }};
}

// A pickup over the road: spins until the car takes it, then shrinks away with a sparkle.
eng::Template PickupTemplate(const std::string& name, eng::MeshPtr mesh, Color color, Vector3 euler,
                             std::vector<TouchFunction> functions, bool coin) {
    // The captures are copies because the template outlives this call: the controller keeps it and
    // builds pickups from it during the run.
    return {
        name, [=](GameObject& root) {
            World& w = root.world();
            // The model hangs on a child so that the animations turn and shrink only what is seen.
            // The root, with its collider and scripts, keeps its size and rotation. Both clips
            // find this child by the name "Spin".
            auto* spin = w.Create("Spin", &root.transform());
            spin->transform().SetLocalPosition({0, 0.6f, 0});
            Painted(w, "Model", spin, mesh, color, {}, euler);
            auto* anim = root.AddComponent<eng::AnimationPlayer>();
            // One turn takes 1.2 s, and the last key of 360° looks the same as the first, so the
            // loop has no visible jump.
            anim->AddState("Idle", 1.2f, true)
                .Rotation({{0, {0, 0, 0}}, {0.6f, {0, 180, 0}}, {1.2f, {0, 360, 0}}}, "Spin");
            anim->AddState("Collected", 0.15f).Scale({{0, {1, 1, 1}}, {0.15f, {0, 0, 0}}}, "Spin");
            anim->defaultState = "Idle";
            auto* sphere = root.AddComponent<eng::SphereCollider>();
            sphere->radius = 0.5f;
            // The sphere spans y from 0 to 1 above the road, which takes in the car's box at 0.05
            // to 0.55.
            sphere->center = {0, 0.5f, 0};
            sphere->isTrigger = true;
            auto* block = root.AddComponent<UlkBlock>();
            block->touchFunctions = functions;
            block->removeAfterTouches = 1;
            // This has to match the name of the state added above, which plays once, as it is not
            // marked as looping.
            block->hitAnimation = "Collected";
            block->soundHit = eng::clips::Click();
            block->deathEffect = Burst(name + "Sparkle", color, 14, 1);
            // Only coins carry this component; a gem goes through the same touch path without it.
            if (coin) root.AddComponent<CoinPorgress>();
        }};
}

// The models are built upwards from their root's origin, so placing the root on the ground plants
// them. The tree's trunk is 1.4 high and centred at 0.7, so it starts at 0; the pine's needles
// span 0.5 to 2.7 and hide the top of its 0.6 trunk.
std::vector<eng::Template> Scenery() {
    std::vector<eng::Template> out;
    out.push_back({"Tree", [](GameObject& root) {
                       World& w = root.world();
                       Painted(w, "Crown", &root, P::Sphere(0.9f), Color::FromBytes(58, 150, 70),
                               {0, 2.0f, 0});
                       Painted(w, "Trunk", &root, P::Cylinder(0.18f, 1.4f),
                               Color::FromBytes(110, 75, 40), {0, 0.7f, 0});
                   }});
    out.push_back({"Pine", [](GameObject& root) {
                       World& w = root.world();
                       Painted(w, "Needles", &root, P::Cylinder(0.7f, 2.2f, 8),
                               Color::FromBytes(40, 110, 70), {0, 1.6f, 0});
                       Painted(w, "Trunk", &root, P::Cylinder(0.15f, 0.6f),
                               Color::FromBytes(110, 75, 40), {0, 0.3f, 0});
                   }});
    out.push_back({"Rock", [](GameObject& root) {
                       auto* rock = Painted(root.world(), "Stone", &root, P::Sphere(0.7f),
                                            Color::FromBytes(150, 150, 158), {0, 0.2f, 0});
                       rock->transform().SetLocalScale({1.3f, 0.6f, 1});
                   }});
    return out;
}

// One car of the model cycle: moved by code on a kinematic body, so the road's triggers see it.
GameObject* Car(World& w, int index, UlkGameController* c,
                const std::vector<eng::Ref<GameObject>>& hearts) {
    // `index` must be below kCarModels. Raising that constant without adding rows here still
    // compiles, but the extra cars get a default look.
    static const VehicleLook kLooks[kCarModels] = {
        {Color::FromBytes(230, 60, 50), Color::FromBytes(40, 40, 46), false,
         VehicleShape::Hatchback},
        {Color::FromBytes(40, 120, 230), Color::FromBytes(235, 235, 240), false,
         VehicleShape::WedgeCoupe},
        {Color::FromBytes(250, 190, 30), Color::FromBytes(30, 30, 30), false,
         VehicleShape::MuscleCar},
        {Color::FromBytes(60, 190, 110), Color::FromBytes(30, 30, 34), false,
         VehicleShape::GrandTourer},
    };
    auto* car = w.Create("ZigzagCar " + std::to_string(index));
    car->tag = "Player";
    car->transform().SetPosition(kCarStart);
    auto* body = car->AddComponent<eng::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = car->AddComponent<eng::BoxCollider>();
    // Centred at y = 0.3 and 0.5 high, the box stays 0.05 above the road. It reaches 0.6 ahead of
    // the car's origin, and the tutorial triggers' timing depends on that length.
    box->size = {0.6f, 0.5f, 1.2f};
    box->center = {0, 0.3f, 0};
    auto* look = BuildVehicleLook(w, "Model", kLooks[index]);
    // Passing false keeps the look's local placement, so it moves to the car's position instead of
    // staying where it was built. The scale then shrinks it to 0.3 of its built size, to match the
    // collider.
    look->transform().SetParent(&car->transform(), false);
    look->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    Painted(w, "Shadow", car, P::Box({0.75f, 0.01f, 1.35f}), Color::FromBytes(20, 20, 24, 120),
            {0, 0.01f, 0});
    auto* player = car->AddComponent<UlkPlayer>();
    // Takes the first two direct children named "Wheel", in child order, and stops there. A look
    // with fewer wheels gives a shorter list, and renaming the wheels in BuildVehicleLook would
    // leave it empty.
    for (int i = 0; i < look->transform().childCount() && player->wheels.size() < 2; ++i) {
        GameObject& child = look->transform().GetChild(i).gameObject();
        if (child.name == "Wheel") player->wheels.emplace_back(&child);
    }
    player->deathEffect = Burst("Crash", pal::kAccent, 40, 3);
    player->soundTurn = {eng::clips::Click()};
    // The cars refer to the same heart icons in the HUD, so whichever model is in use shows its
    // lives there.
    player->hearts = hearts;
    car->SetActive(false);  // the controller shows the model in use
    c->playerObjects.emplace_back(car);
    return car;
}

// The camera rig follows the car in x and z; each time of day is a camera and a sun of its
// own under it, and one of them is shown per visit.
void CameraAndTimesOfDay(World& w, UlkGameController* c) {
    auto* rig = w.Create("CameraRig");
    rig->tag = "MainCamera";
    rig->transform().SetPosition(kCarStart);
    c->cameraObject = rig;
    // The ground's level, under the road's top by a piece's height; its grass is the time of
    // day's.
    auto* ground = w.Create("Ground", &rig->transform());
    // As a child of the rig, the ground moves along with the car, as do the grass planes below.
    // That is how a plane of 600 by 600 serves a road of any length.
    ground->transform().SetLocalPosition({0, -kSlab, 0});
    c->groundObject = ground;
    struct TimeOfDay {
        const char* name;
        Color sky, sun, grass;
        // The sun's angle above the horizon in degrees: 55 is high, 20 is low and gives long
        // shadows.
        float pitch;
    };
    const TimeOfDay times[] = {
        {"Day", Color::FromBytes(135, 200, 235), Color::FromBytes(255, 244, 214),
         Color::FromBytes(96, 168, 88), 55},
        {"Sunset", Color::FromBytes(240, 150, 100), Color::FromBytes(255, 190, 140),
         Color::FromBytes(120, 150, 80), 20},
        {"Night", Color::FromBytes(18, 26, 58), Color::FromBytes(130, 150, 220),
         Color::FromBytes(40, 70, 60), 40},
    };
    auto* switcherGo = w.Create("TimesOfDay");
    auto* switcher = switcherGo->AddComponent<UlkSwitchObjects>();
    for (const auto& t : times) {
        auto* variant = w.Create(t.name, &rig->transform());
        auto* cam = w.Create("Camera", &variant->transform());
        // Yaw 45 looks midway between +z and +x, so both road directions run diagonally on the
        // screen. The camera is 8 × √2, about 11.3, away horizontally; at pitch 47 a drop of 12.5
        // covers about 11.7, so the view meets the rig's level just past the car. Change offset
        // and pitch together to keep the car centred.
        cam->transform().SetLocalPosition({-8, 12.5f, -8});
        cam->transform().SetLocalEulerAngles({47, 45, 0});
        auto* camera = cam->AddComponent<eng::Camera>();
        camera->fieldOfView = 50;
        camera->clearFlags = eng::CameraClearFlags::SolidColor;
        camera->backgroundColor = t.sky;
        auto* sun = w.Create("Sun", &variant->transform());
        sun->transform().SetRotation(eng::Quaternion::Euler(t.pitch, 30, 0));
        sun->AddComponent<eng::Light>()->color = t.sun;
        Painted(w, "Grass", variant, P::Plane(600, 600), t.grass, {0, -kSlab, 0});
        // The variants start hidden so that their cameras and suns are not active together; the
        // switcher's list is what makes one of them available.
        variant->SetActive(false);
        switcher->switchObjects.emplace_back(variant);
    }
}

// A full-screen panel with a box in its middle holding the texts under "Base".
struct Panel {
    // The root is the object the controller gets to show and hide; the base is only the parent for
    // texts and buttons while building.
    GameObject* root;
    GameObject* base;
};

Panel MakeRunPanel(World& w, GameObject* canvas, const std::string& name, const std::string& title,
                   Vector2 size = {700, 460}) {
    auto* veil = ui::MakeFullPanel(w, name, canvas, pal::kShade);
    auto* base = ui::MakePanel(w, "Base", &veil->gameObject(), {0, 0}, size, pal::kPanel);
    // The title hangs from the top border, so it fits other panel sizes too. At a height of 460
    // its centre is at 230 - 55 = 175 and it spans 140 to 210, leaving 20 above it.
    Label(w, &base->gameObject(), "Title", {0, size.y / 2 - 55}, {size.x - 40, 70}, title, 44,
          pal::kAccent)
        ->fontStyle = eng::FontStyle::Bold;
    veil->gameObject().SetActive(false);
    return {&veil->gameObject(), &base->gameObject()};
}

using Action = void (UlkGameController::*)();

// Ties a button to a controller method that takes no arguments. The click goes through a reference
// that is tested first, so a button that outlives the controller does nothing.
void Btn(World& w, GameObject* parent, const std::string& name, Vector2 pos,
         const std::string& caption, Color color, UlkGameController* c, Action action,
         Vector2 size = {220, 76}) {
    ui::MakeButton(
        w, name, parent, pos, size, caption, color,
        [ref = eng::Ref(c), action] {
            if (ref) (ref.get()->*action)();
        },
        28);
}

// No pointer to these labels is stored in the controller here, so the object names are what tells
// them apart. The names repeat between panels, for example "TextScore" in the game over and
// victory panels, so they identify a label only within its own panel.
void ScoreLines(World& w, GameObject* base, const char* scoreName, const char* bestName) {
    Label(w, base, std::string(scoreName) + "Caption", {-130, 70}, {220, 50}, "SCORE", 28);
    Label(w, base, scoreName, {120, 70}, {240, 50}, "0", 36, pal::kGold);
    Label(w, base, std::string(bestName) + "Caption", {-130, 10}, {220, 50}, "BEST", 28);
    Label(w, base, bestName, {120, 10}, {240, 50}, "0", 36, pal::kGold);
}

// Fills the controller's UI fields and, through `hearts`, the icons the cars need. The run panels
// come out hidden, while the HUD and the on-screen controls start visible.
void BuildUi(World& w, UlkGameController* c, std::vector<eng::Ref<GameObject>>& hearts) {
    auto* canvas = ui::MakeCanvas(w, "ZigzagCanvas", 10);

    // On-screen controls: the screen's middle turns (the banner's strip at the bottom stays
    // clear), the corner button pauses.
    auto* buttons = ui::MakeStretched(w, "customUiButtonsCanvas", canvas);
    // The button spans y from -290 to 250, and the pause button begins at 275, so a tap on pause
    // never counts as a turn. Its colour is almost fully transparent, as it is meant to be felt,
    // not seen.
    auto* turn = ui::MakeButton(w, "Turn", buttons, {0, -20}, {1280, 540}, "",
                                Color(1, 1, 1, 0.02f), [ref = eng::Ref(c)] {
                                    if (ref) ref->TurnPlayer();
                                });
    (void)turn;
    Btn(w, buttons, "Pause", {-570, 310}, "II", pal::kNeutral, c, &UlkGameController::Pause,
        {90, 70});
    c->customUiButtonsCanvas = buttons;

    // HUD: the score, the coin bar and the lives.
    auto* hud = ui::MakeStretched(w, "gameCanvas", canvas);
    c->scoreText = Label(w, hud, "ScoreText", {0, 300}, {400, 80}, "0$", 60);
    c->scoreText->fontStyle = eng::FontStyle::Bold;
    Label(w, hud, "CoinsCaption", {420, 330}, {300, 30}, "COINS", 20);
    c->progressBar = ui::MakeBar(w, "CoinBar", hud, {420, 305}, {300, 20}, pal::kGold);
    c->progressBar->SetFillAmount(0);
    // The icons go from left to right at x = -440, -376 and -312, and `hearts` keeps that order.
    for (int i = 0; i < 3; ++i) {
        auto* heart =
            ui::MakePanel(w, "Heart" + std::to_string(i + 1), hud,
                          {-440.0f + 64.0f * static_cast<float>(i), 310}, {56, 56}, Color::white());
        heart->sprite = icons::kCar;
        // The icons are for show and must not take taps away from what lies beneath them.
        heart->raycastTarget = false;
        hearts.emplace_back(&heart->gameObject());
    }
    c->gameCanvas = hud;

    // Run panels.
    auto pause = MakeRunPanel(w, canvas, "pauseCanvas", "PAUSED");
    c->scoreText2 = Label(w, pause.base, "PauseScore", {0, 40}, {400, 60}, "0$", 40, pal::kGold);
    Btn(w, pause.base, "Resume", {-230, -150}, "RESUME", pal::kGo, c, &UlkGameController::Unpause);
    Btn(w, pause.base, "PauseRestart", {0, -150}, "RESTART", pal::kNeutral, c,
        &UlkGameController::Restart);
    Btn(w, pause.base, "PauseMenu", {230, -150}, "MENU", pal::kNeutral, c,
        &UlkGameController::MainMenu);
    c->pauseCanvas = pause.root;

    auto over = MakeRunPanel(w, canvas, "gameOverCanvas", "GAME OVER");
    ScoreLines(w, over.base, "TextScore", "TextHighScore");
    // The controller's carSpeed field points to the label named "Distance", which stays empty
    // until something writes to it.
    c->carSpeed = Label(w, over.base, "Distance", {0, -60}, {400, 50}, "", 30);
    Btn(w, over.base, "GameOverRestart", {-130, -160}, "RETRY", pal::kGo, c,
        &UlkGameController::Restart);
    Btn(w, over.base, "GameOverMenu", {130, -160}, "MENU", pal::kNeutral, c,
        &UlkGameController::MainMenu);
    c->gameOverCanvas = over.root;

    auto revive = MakeRunPanel(w, canvas, "reviveCanvas", "REVIVE?");
    ScoreLines(w, revive.base, "LevelScore", "LevelHighScore");
    Label(w, revive.base, "ReviveHint", {0, -55}, {640, 50},
          "Watch a video to go on from the last checkpoint", 24);
    // Accepting and declining go to separate controller methods, and these two buttons are the
    // panel's only ones, so both methods have to lead out of it.
    Btn(w, revive.base, "ReviveWatch", {-140, -160}, "WATCH VIDEO", pal::kGo, c,
        &UlkGameController::Revive, {260, 76});
    Btn(w, revive.base, "ReviveNo", {150, -160}, "NO THANKS", pal::kNeutral, c,
        &UlkGameController::NotReviving, {240, 76});
    c->reviveCanvas = revive.root;

    // The revive countdown covers the screen, so no tap reaches the turn button under it.
    auto* countdown = ui::MakeFullPanel(w, "countdownCanvas", canvas, Color(0, 0, 0, 0.25f));
    c->Revivecountdown = Label(w, &countdown->gameObject(), "Revivecountdown", {0, 40}, {400, 200},
                               "03", 150, pal::kGold);
    countdown->gameObject().SetActive(false);
    c->countdownCanvas = &countdown->gameObject();

    auto victory = MakeRunPanel(w, canvas, "victoryCanvas", "YOU WIN!");
    // These labels are 600 wide, start empty and have no captions beside them, unlike ScoreLines,
    // so the text written here has to make sense by itself.
    Label(w, victory.base, "TextScore", {0, 70}, {600, 50}, "", 36, pal::kGold);
    Label(w, victory.base, "TextHighScore", {0, 10}, {600, 50}, "", 30);
    Btn(w, victory.base, "VictoryRestart", {-130, -160}, "PLAY AGAIN", pal::kGo, c,
        &UlkGameController::Restart);
    Btn(w, victory.base, "VictoryMenu", {130, -160}, "MENU", pal::kNeutral, c,
        &UlkGameController::MainMenu);
    c->victoryCanvas = victory.root;

    auto complete = MakeRunPanel(w, canvas, "completecanvas", "RUN COMPLETE!");
    // The 200 is fixed text, not read from the controller; a change to the coin goal has to be
    // made here as well.
    Label(w, complete.base, "Coins", {0, 130}, {600, 40}, "200 coins collected", 26);
    ScoreLines(w, complete.base, "Score", "HighScore");
    // Leaving a completed run uses its own restart method, not the Restart that the other panels
    // call.
    Btn(w, complete.base, "CompleteRestart", {-130, -160}, "PLAY AGAIN", pal::kGo, c,
        &UlkGameController::RestartAfterComplete);
    Btn(w, complete.base, "CompleteMenu", {130, -160}, "MENU", pal::kNeutral, c,
        &UlkGameController::MainMenu);
    c->completecanvas = complete.root;

    // The level-up message pops over the car (the camera keeps the car in the middle).
    auto* message = ui::MakeCanvas(w, "LevelUpMessage", 12);
    auto* messageBase = ui::MakeRect(w, "Base", message, {0, 120}, {600, 90});
    Label(w, messageBase, "Text", {0, 0}, {600, 90}, "", 56, pal::kGold)->fontStyle =
        eng::FontStyle::Bold;
    // Zero scale keeps the message invisible until the animation sets its first key.
    messageBase->transform().SetLocalScale({0, 0, 0});
    auto* pop = message->AddComponent<eng::AnimationPlayer>();
    // The text grows past full size to 1.2 at 0.15 s, settles at 1 by 0.3 s, holds for a second
    // and shrinks away by 1.6 s. Since it ends at zero width and height, nothing is left on the
    // screen even if the object stays active.
    pop->AddState("LevelUp", 1.6f)
        .Scale({{0, {0.3f, 0.3f, 1}},
                {0.15f, {1.2f, 1.2f, 1}},
                {0.3f, {1, 1, 1}},
                {1.3f, {1, 1, 1}},
                {1.6f, {0, 0, 1}}},
               "Base");
    pop->defaultState = "LevelUp";
    pop->keepStateOnDisable = true;
    message->SetActive(false);
    c->messageObject = message;
    c->levelUpMessages = {"FASTER!", "SPEED UP!", "ON FIRE!"};
}

// A hint that freezes the run until the tap it asks for; the tap turns the car.
GameObject* Hint(World& w, GameObject* canvas, const std::string& name, const std::string& text,
                 const std::string& button, UlkGameController* c, bool platformLine) {
    auto* veil = ui::MakeFullPanel(w, name, canvas, Color(0, 0, 0, 0.35f));
    // The tap area spans y from -290 to 360, so it covers the area of the normal turn button and
    // more, and calls the same TurnPlayer. The hint therefore needs no turning logic of its own.
    auto* tap = ui::MakeButton(w, button, &veil->gameObject(), {0, 35}, {1280, 650}, "",
                               Color(0, 0, 0, 0.01f), [ref = eng::Ref(c)] {
                                   if (ref) ref->TurnPlayer();
                               });
    Label(w, &tap->gameObject(), "HintText", {0, 120}, {900, 90}, text, 60, pal::kGold)->fontStyle =
        eng::FontStyle::Bold;
    // The extra line starts empty and gets its text from UlkTextByPlatform. Only the first hint
    // asks for it.
    if (platformLine) {
        auto* start = Label(w, &tap->gameObject(), "StartText", {0, 30}, {900, 60}, "", 34);
        start->gameObject().AddComponent<UlkTextByPlatform>();
    }
    veil->gameObject().SetActive(false);
    return &veil->gameObject();
}

// The opening stretch every run starts on: straight pieces, the first corner (where a new
// player's first hint stops the car), three pieces to the right with coins, and the second
// corner (the second hint). The controller builds on from the second corner.
void OpeningStretch(World& w, UlkGameController* c, const eng::Template& straight,
                    const eng::Template& turn, const eng::Template& coin) {
    eng::GameObject* head = nullptr;
    // The last straight lands at z = 0 and the others lie behind it: four pieces would stand at
    // -3S, -2S, -S and 0. Adding pieces therefore lengthens the road backwards and leaves the
    // corners where they are.
    for (int i = 0; i < kOpeningStraights; ++i)
        head = w.Instantiate(straight, {0, 0, S * static_cast<float>(i + 1 - kOpeningStraights)},
                             eng::Quaternion::identity());
    auto* first = w.Instantiate(turn, kFirstCorner, eng::Quaternion::identity());
    auto* firstMarks = first->GetComponent<UlkRemoveAfterDistance>();
    // The unturned corner is entered from -z and left by +x, so it shows the arrow for that way
    // and its lane line.
    firstMarks->arrow->SetActive(true);
    firstMarks->street->SetActive(true);
    // x is counted from 0, so this stretch joins up only if the first corner is at x = 0 and the
    // second one piece beyond the last. With three pieces at S, 2S and 3S, the second corner
    // belongs at 4S.
    for (int i = 1; i <= kOpeningRun; ++i) {
        Vector3 at{S * static_cast<float>(i), 0, kFirstCorner.z};
        head = w.Instantiate(straight, at, eng::Quaternion::Euler(0, 90, 0));
        auto* pickup = w.Instantiate(coin, at, eng::Quaternion::identity());
        // Passing true keeps the coin's world pose, so the road piece's 90° turn does not rotate
        // it. As a child of the piece, an uncollected coin also goes when the piece is removed.
        pickup->transform().SetParent(&head->transform(), true);
    }
    // Turned by 180°, the corner's open sides face world -x, where the car arrives, and world +z,
    // where it leaves. That is why the other arrow is shown here.
    auto* second = w.Instantiate(turn, kSecondCorner, eng::Quaternion::Euler(0, 180, 0));
    second->GetComponent<UlkRemoveAfterDistance>()->arrow1->SetActive(true);
    // Hands the road over to the controller. These three values must describe the second corner:
    // it is the last piece, the road leaves it along +z again, and it is a turn. Changing the
    // stretch's ending means changing them too.
    c->nextRoadSection = second;
    c->roadDirection = 0;
    c->previousWasATurn = true;
    (void)head;
}

// The two hints' triggers: just past each corner's entry, so the freeze a moment later holds
// the car in the corner's middle, where the tap turns it onto the next stretch.
void TutorialTriggers(World& w, GameObject* canvas, UlkGameController* c) {
    auto* t1 = w.Create("TutorialTrigger1");
    // The trigger's near face is 0.1 past the corner's middle and the car's box reaches 0.6 ahead,
    // so they touch when the car is still 0.5 short of the middle. That distance is what the delay
    // before the freeze uses up; a longer car or a thicker trigger would shift the stopping place.
    t1->transform().SetPosition(kFirstCorner + Vector3(0, 0.5f, 0.2f));
    auto* box1 = t1->AddComponent<eng::BoxCollider>();
    box1->size = {S, 1, 0.2f};
    box1->isTrigger = true;
    auto* first = t1->AddComponent<TutorialTrigger>();
    first->Trigger1 = t1;
    first->firstMessage =
        Hint(w, canvas, "TutorialFirst", "TAP TO TURN RIGHT", "TutorialTap", c, true);

    auto* t2 = w.Create("TutorialTrigger2");
    // The car comes to this corner along +x, so the offset and the thin side are in x and the full
    // road width is in z.
    t2->transform().SetPosition(kSecondCorner + Vector3(0.2f, 0.5f, 0));
    auto* box2 = t2->AddComponent<eng::BoxCollider>();
    box2->size = {0.2f, 1, S};
    box2->isTrigger = true;
    auto* second = t2->AddComponent<Tutorialsecond>();
    second->trigger2 = t2;
    second->Message =
        Hint(w, canvas, "TutorialSecond", "TAP TO TURN LEFT", "TutorialTapSecond", c, false);
}

}  // namespace

// The order matters: the templates are assigned before OpeningStretch places them, and BuildUi
// fills the hearts before the cars copy them.
void BuildZigzagScene(eng::SceneBuild& b) {
    World& w = b.world();
    auto* go = w.Create("GameController");
    // Pickups address the controller by this tag in their touch functions.
    go->tag = "GameController";
    go->AddComponent<eng::AudioSource>();
    auto* c = go->AddComponent<UlkGameController>();
    c->defaultRoadSize = kRoadSize;
    c->roadStraight = StraightTemplate();
    c->roadTurn = TurnTemplate();
    // The thin cylinder is turned by 90° about z to stand on its edge, so spinning about the
    // vertical shows its face and rim in turn. A touch passes 100 to ChangeScore.
    const eng::Template coin =
        PickupTemplate("Coin", P::Cylinder(0.38f, 0.1f, 18), pal::kGold, {0, 0, 90},
                       {{"ChangeScore", "GameController", 100}}, true);
    // A gem names three functions for a single touch: the score change with 250, the level-up and
    // its effect. The cube is tilted about two axes so that it spins on a corner and is easy to
    // tell from a coin.
    const eng::Template gem = PickupTemplate("SpeedGem", P::Box({0.4f, 0.4f, 0.4f}),
                                             Color::FromBytes(90, 220, 255), {45, 0, 45},
                                             {{"ChangeScore", "GameController", 250},
                                              {"LevelUp", "GameController", 0},
                                              {"LevelUpEffect", "GameController", 0}},
                                             false);
    c->itemDrops = {{coin, 6}, {gem, 1}};
    c->groundDetails = Scenery();
    c->soundLevelUp = eng::clips::Jingle();
    c->soundGameOver = eng::clips::Impact();
    c->soundVictory = eng::clips::Jingle();

    CameraAndTimesOfDay(w, c);
    std::vector<eng::Ref<GameObject>> hearts;
    BuildUi(w, c, hearts);
    // The models are added to playerObjects in index order, so a position in that list matches the
    // row in kLooks.
    for (int i = 0; i < kCarModels; ++i) Car(w, i, c, hearts);
    OpeningStretch(w, c, c->roadStraight, c->roadTurn, coin);
    auto* hintCanvas = ui::MakeCanvas(w, "TutorialCanvas", 15);
    TutorialTriggers(w, hintCanvas, c);
}

}  // namespace zigzag
