// "ClearTheLot": a parking lot seen from the side. The queue waits behind the gate, the ramp
// rises to a carrier deck and falls away on the far side into the removal volume; one layout
// per level under "Levels", each with its queue length and its ramp's timing.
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
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/minigames/CarDestroyer.h"
#include "game/minigames/ClearTheLotHandler.h"
#include "game/minigames/ClearTheLotTouch.h"
#include "game/minigames/LevelDataCTL.h"
#include "game/minigames/PlayerMovementHandler.h"
#include "game/minigames/RampConveyor.h"
#include "game/minigames/RampPlayerCarHandler.h"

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

// Where the pieces stand, in world units along the lot (+Z towards the ramp).
constexpr float kSpawnZ = -2;  // the first car of the queue
constexpr float kGateZ = 3;    // the gate's barrier
// The ramp climbs 3 units over 10, the deck runs level for 8 and the drop loses the same 3 units
// over 6. The slabs and the conveyor's path are both built from these values, so the cars stay on
// the painted surface when one of them changes.
constexpr float kRampFootZ = 4, kRampTopZ = 14, kDeckEndZ = 22, kDropEndZ = 28;
constexpr float kDeckHeight = 3;
constexpr float kRemovalZ = 34;  // the "Enemy" volume that takes cars off the scene
// Cars standing this far apart, centre to centre, leave 6 - 4.4 = 1.6 units between the trigger
// boxes that CarTemplate gives them.
constexpr float kCarsGap = 6;

// A slab between two points of the lot's middle line (the ramp and the drop), `width` wide.
void Slab(World& w, const std::string& name, GameObject* parent, Vector3 from, Vector3 to,
          Color color) {
    // The box is made as long as the line, centred on its midpoint and then turned to point along
    // it. It is lowered by half its thickness, so on the level deck the top face lies on the line
    // itself. The two points must differ, because their difference supplies the direction.
    Vector3 d = to - from;
    float length = d.magnitude();
    auto* go = Painted(w, name, parent, eng::Primitives::Box({3.2f, 0.3f, length}), color,
                       (from + to) * 0.5f + Vector3{0, -0.15f, 0});
    go->transform().SetRotation(eng::Quaternion::LookRotation(d.normalized()));
}

// The index wraps after four looks, so the scenery's 4 gives the first look again; it must not be
// negative. The table is static, which keeps the returned reference good after the call.
const VehicleLook& CarLook(int i) {
    static const VehicleLook looks[] = {
        {Color::FromBytes(220, 60, 50), Color::FromBytes(40, 40, 46), false,
         VehicleShape::Hatchback},
        {Color::FromBytes(40, 120, 220), Color::FromBytes(230, 230, 235), false,
         VehicleShape::WedgeCoupe},
        {Color::FromBytes(250, 200, 40), Color::FromBytes(30, 30, 30), false,
         VehicleShape::MuscleCar},
        {Color::FromBytes(60, 180, 90), Color::FromBytes(240, 240, 240), false,
         VehicleShape::GrandTourer},
    };
    return looks[i % 4];
}

// A queue car: a kinematic body with the trigger box that feels the other cars and a solid
// hull the gate and the other cars' boxes feel; the look and a hidden explosion on top.
eng::Template CarTemplate(int i) {
    // The builder captures the index by value, so it can run long after this function has
    // returned.
    return {"RampCar" + std::to_string(i), [i](GameObject& root) {
                World& w = root.world();
                root.tag = "RampCar";
                auto* rb = root.AddComponent<eng::Rigidbody>();
                rb->SetMass(1200);
                // Kinematic and free of gravity, the car is neither pushed by contacts nor pulled
                // down, which lets it be carried along a fixed path.
                rb->SetIsKinematic(true);
                rb->SetUseGravity(false);
                auto* box = root.AddComponent<eng::BoxCollider>();
                // The trigger reaches 0.2 units past the hull at either end and 0.15 at either
                // side, so another car's hull is noticed shortly before the two solid shapes would
                // touch.
                box->isTrigger = true;
                box->size = {2.2f, 1.6f, 4.4f};
                box->center = {0, 0.8f, 0};
                auto* hull = root.AddComponent<eng::BoxCollider>();
                hull->size = {1.9f, 1.4f, 4.0f};
                hull->center = {0, 0.75f, 0};
                auto* car = root.AddComponent<RampPlayerCarHandler>();
                // The layout being set up decides the queue's pace.
                int level =
                    ClearTheLotHandler::Instance ? ClearTheLotHandler::Instance->LevelNo : 0;
                // A level number outside the table falls back to the first entry, as does a
                // missing handler, so the lookup below stays within bounds. With LevelNo equal to
                // the level count, one past the last index, the first level's speed is used.
                if (level < 0 || level >= kClearTheLotLevelCount) level = 0;
                // The speed is read once, while the car is being built, so LevelNo has to be set
                // before the cars of that level are made.
                car->MoveSpeed = kClearTheLotLevels[level].queueSpeed;
                root.AddComponent<CarDestroyer>();
                auto* look = BuildVehicleLook(w, "Look", CarLook(i));
                // BuildVehicleLook creates its root without a parent; hanging it under the car is
                // what makes the look travel with the body.
                look->transform().SetParent(&root.transform(), false);
                auto* blast = w.Create("ExplosionEffect", &root.transform());
                blast->transform().SetLocalPosition({0, 1, 0});
                auto* fx = blast->AddComponent<eng::ParticleSystem>();
                fx->startColor = pal::kAccent;
                fx->burstCount = 80;
                fx->startSpeed = 7;
                fx->startSize = 0.5f;
                fx->loop = false;
                fx->gravity = 0.4f;
                // The blast stays switched off until it is wanted, and the handler gets a direct
                // reference to it below. It does not loop, so one activation stands for one burst
                // of 80 particles.
                blast->SetActive(false);
                car->ExplosionEffect = blast;
            }};
}

void BuildLot(World& w) {
    auto* lot = w.Create("Lot");
    Painted(w, "Ground", lot, eng::Primitives::Plane(240, 240), Color::FromBytes(78, 82, 88),
            {0, 0, 0});
    // Sixteen dashes of 3 units with gaps of 4, running back from z = -4 to z = -109. Their
    // centres are 0.01 above the ground and they are 0.02 high, so their tops stand clear of the
    // plane and do not flicker against it.
    for (int i = 0; i < 16; ++i)
        Painted(w, "Line", lot, eng::Primitives::Box({0.15f, 0.02f, 3}),
                Color::FromBytes(235, 235, 220), {-2.1f, 0.01f, -4.0f - 7.0f * i});
    // The gate: two posts and a barrier arm.
    for (float x : {-2.2f, 2.2f})
        Painted(w, "GatePost", lot, eng::Primitives::Box({0.3f, 1.6f, 0.3f}), pal::kStop,
                {x, 0.8f, kGateZ});
    // The arm spans heights 1.5 to 1.7, just over a queue car's hull, which ends at 0.75 + 0.7 =
    // 1.45. Its ends lie on the centres of the posts at -2.2 and 2.2.
    Painted(w, "GateArm", lot, eng::Primitives::Box({4.4f, 0.2f, 0.2f}), Color::white(),
            {0, 1.6f, kGateZ});
    // The carrier under the deck: a truck bed on a cab.
    Painted(w, "CarrierBed", lot,
            eng::Primitives::Box({3.4f, kDeckHeight - 0.3f, kDeckEndZ - kRampTopZ}),
            Color::FromBytes(120, 125, 135),
            {0, (kDeckHeight - 0.3f) / 2, (kRampTopZ + kDeckEndZ) / 2});
    Painted(w, "Light", lot, eng::Primitives::Box({0.4f, 0.4f, 0.4f}), pal::kGold,
            {2, kDeckHeight + 0.2f, kDeckEndZ - 0.3f});
    auto* removal = w.Create("CarRemoval");
    removal->tag = "Enemy";
    removal->transform().SetPosition({0, 1, kRemovalZ});
    auto* box = removal->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // The volume covers z from 33 to 35 and heights from -1 to 3. The conveyor's path ends at 34 +
    // 4 = 38, so a car following it drives right through and does not stop short.
    box->size = {8, 4, 2};
    // Scenery: parked cars and a fence along the far side.
    for (int i = 0; i < 6; ++i) {
        // The offset starts the row on the second look, and the six cars take looks 1, 2, 3, 0, 1,
        // 2. They stand at x = 9, well clear of the queue's line, turned a quarter so that they
        // park across it.
        auto* parked = BuildVehicleLook(w, "ParkedCar", CarLook(i + 1));
        parked->transform().SetPosition({9, 0, -12.0f + 8.0f * i});
        parked->transform().SetRotation(eng::Quaternion::Euler(0, 90, 0));
    }
    Painted(w, "Fence", lot, eng::Primitives::Box({0.2f, 1.2f, 90}),
            Color::FromBytes(200, 200, 205), {13, 0.6f, 0});
}

// Builds one switched-off layout for each table entry, in table order, so a child's index under
// "Levels" equals its level index while its name counts from 1. The conveyors all take their cars
// from the same spawn object.
void BuildLayouts(World& w, ClearTheLotHandler* c, GameObject* spawn) {
    auto* levels = w.Create("Levels");
    c->Levels = levels;
    for (int n = 0; n < kClearTheLotLevelCount; ++n) {
        const ClearTheLotLevel& level = kClearTheLotLevels[n];
        auto* layout = w.Create("Level " + std::to_string(n + 1), &levels->transform());
        layout->AddComponent<LevelDataCTL>()->CarToPark = level.cars;
        auto* conveyor = layout->AddComponent<RampConveyor>();
        conveyor->cars = spawn;
        // The points follow the ramp's foot, its top, the middle of the deck at 14 + 4 = 18, the
        // deck's end, the foot of the drop and a last point behind the removal volume. The middle
        // of the deck is the one point given the level's deckSeconds; the others keep that value's
        // default.
        conveyor->path = {{{0, 0, kRampFootZ}},
                          {{0, kDeckHeight, kRampTopZ}},
                          {{0, kDeckHeight, kRampTopZ + 4}, level.deckSeconds},
                          {{0, kDeckHeight, kDeckEndZ}},
                          {{0, 0, kDropEndZ}},
                          {{0, 0, kRemovalZ + 4}}};
        // The layout's paint: the ramp and deck take a colour that darkens level by level.
        const auto shade = static_cast<uint8_t>(230 - 12 * n);
        // Level 1 gets (230, 150, 60) and level 5 gets (182, 166, 60). Both channels are cast to a
        // byte, and red would pass below zero at n = 20, so this formula suits tables of up to 20
        // levels.
        Color ramp = Color::FromBytes(shade, static_cast<uint8_t>(150 + n * 4), 60);
        Slab(w, "Ramp", layout, {0, 0, kRampFootZ}, {0, kDeckHeight, kRampTopZ}, ramp);
        Slab(w, "Deck", layout, {0, kDeckHeight, kRampTopZ}, {0, kDeckHeight, kDeckEndZ}, ramp);
        Slab(w, "Drop", layout, {0, kDeckHeight, kDeckEndZ}, {0, 0, kDropEndZ}, ramp);
        // Switched off only once its components and slabs are in place; the handler holds "Levels"
        // and can turn on the layout it wants.
        layout->SetActive(false);
    }
}

// Shared pieces for the three result and pause panels. Btn relies on Panel, since it looks up the
// child named "Box" that Panel makes, so renaming that child in one place breaks the other.
struct Ui {
    World& w;
    ClearTheLotHandler* c;
    GameObject* canvas;

    GameObject* Panel(const std::string& name, const std::string& title) {
        auto* shade = ui::MakeFullPanel(w, name, canvas, pal::kShade);
        auto* box = ui::MakePanel(w, "Box", &shade->gameObject(), {0, 0}, {680, 440}, pal::kPanel);
        ui::MakeLabel(w, "Title", &box->gameObject(), {0, 160}, {640, 70}, title, 44,
                      eng::TextAnchor::MiddleCenter, pal::kAccent)
            ->fontStyle = eng::FontStyle::Bold;
        shade->gameObject().SetActive(false);
        // The shade is returned, not the box, because switching the shade on or off takes the
        // whole panel with it. Callers that add content fetch the box by name.
        return &shade->gameObject();
    }
    GameObject* Btn(GameObject* panel, const std::string& name, Vector2 pos,
                    const std::string& caption, Color color, void (ClearTheLotHandler::*f)()) {
        // The callback keeps an eng::Ref and tests it before the call, so a press does nothing
        // once the handler is gone. Taking a member function pointer lets one helper serve all the
        // panel buttons.
        auto* b = ui::MakeButton(w, name, panel->FindChild("Box"), pos, {190, 72}, caption, color,
                                 [c = eng::Ref(c), f] {
                                     if (c) (c.get()->*f)();
                                 });
        return &b->gameObject();
    }
};

// Creation order is drawing order on this canvas: the tap area goes in first, then the read-outs
// and the tutorial, then the panels, and the loading screen at the end covers them all.
void BuildUi(World& w, ClearTheLotHandler* c) {
    auto* canvas = ui::MakeCanvas(w, "ClearTheLotCanvas", 10);
    // The play area takes the touches; everything drawn after it sits on top.
    auto* tapArea = ui::MakeFullPanel(w, "TapArea", canvas, Color{0, 0, 0, 0});
    tapArea->gameObject().AddComponent<ClearTheLotTouch>();

    c->LevelNoText = ui::MakeLabel(w, "LevelNoText", canvas, {0, 320}, {500, 60}, "LEVEL : 1", 40);
    c->LevelNoText->fontStyle = eng::FontStyle::Bold;
    ui::MakeButton(
        w, "Pause", canvas, {-560, 310}, {110, 70}, "II", pal::kNeutral,
        [c = eng::Ref(c)] {
            if (c) c->PauseBtn();
        },
        32);
    auto* holder = ui::MakeRect(w, "TapToPlayHolder", canvas, {0, -260}, {800, 90});
    auto* prompt =
        ui::MakeLabel(w, "TapToPlay", holder, {0, 0}, {800, 90}, "TAP WHEN THE DECK IS CLEAR", 36,
                      eng::TextAnchor::MiddleCenter, pal::kGold);
    prompt->fontStyle = eng::FontStyle::Bold;
    // The handler gets the label and not its holder, so hiding the prompt leaves the pointing hand
    // in the same holder visible.
    c->TapToPlayObj = &prompt->gameObject();
    // The tutorial shows the holder alone: a finger pointing at the gate.
    auto* hand = ui::MakePanel(w, "TapHand", holder, {-60, 190}, {70, 70}, pal::kGold);
    // The hand lies over the tap area and would otherwise swallow the very tap it asks for.
    hand->raycastTarget = false;
    ui::MakeLabel(w, "TapHandText", &hand->gameObject(), {0, 0}, {70, 70}, "TAP", 22,
                  eng::TextAnchor::MiddleCenter, pal::kBackdrop);

    auto* tutorial = ui::MakePanel(w, "TutorialPanel", canvas, {0, -120}, {820, 150}, pal::kShade);
    tutorial->raycastTarget = false;  // the tap goes through to the play area
    ui::MakeLabel(w, "TutorialText", &tutorial->gameObject(), {0, 30}, {780, 50},
                  "The car at the gate waits for you.", 32);
    ui::MakeLabel(w, "TutorialText2", &tutorial->gameObject(), {0, -30}, {780, 50},
                  "Tap to send it up the ramp. Never two on the ramp at once!", 28);
    tutorial->gameObject().SetActive(false);
    c->TutorialPanel = &tutorial->gameObject();

    Ui u{w, c, canvas};
    // The three buttons are 190 wide and 210 apart, which leaves gaps of 20 and puts the outer
    // edges at 305, inside the box's half width of 340.
    c->PausePanel = u.Panel("PausePanel", "PAUSED");
    u.Btn(c->PausePanel.get(), "Resume", {-210, -110}, "RESUME", pal::kGo,
          &ClearTheLotHandler::ResumeBtn);
    u.Btn(c->PausePanel.get(), "PauseRestart", {0, -110}, "RESTART", pal::kNeutral,
          &ClearTheLotHandler::RestartBtn);
    u.Btn(c->PausePanel.get(), "PauseHome", {210, -110}, "HOME", pal::kNeutral,
          &ClearTheLotHandler::HomeBtn);

    c->LevelFailPanel = u.Panel("LevelFailPanel", "LEVEL FAILED");
    ui::MakeLabel(w, "FailText", c->LevelFailPanel->FindChild("Box"), {0, 40}, {620, 50},
                  "Two cars met on the ramp!", 30);
    u.Btn(c->LevelFailPanel.get(), "FailRestart", {-110, -110}, "RETRY", pal::kGo,
          &ClearTheLotHandler::RestartBtn);
    u.Btn(c->LevelFailPanel.get(), "FailHome", {110, -110}, "HOME", pal::kNeutral,
          &ClearTheLotHandler::HomeBtn);

    c->LevelCompletePanel = u.Panel("LevelCompletePanel", "LOT CLEARED!");
    auto* box = c->LevelCompletePanel->FindChild("Box");
    ui::MakeLabel(w, "RewardCaption", box, {-90, 60}, {260, 60}, "REWARD", 32);
    c->LevelCompleteRewardText =
        ui::MakeLabel(w, "LevelCompleteRewardText", box, {110, 60}, {200, 60}, "0", 40,
                      eng::TextAnchor::MiddleCenter, pal::kGold);
    u.Btn(c->LevelCompletePanel.get(), "DoubleReward", {0, -20}, "2X REWARD", pal::kAccent,
          &ClearTheLotHandler::DOubleReward);
    // Next is the one button whose object the handler keeps, so it can be shown or hidden apart
    // from the rest of the panel.
    c->NextBtnObj = u.Btn(c->LevelCompletePanel.get(), "Next", {210, -120}, "NEXT", pal::kGo,
                          &ClearTheLotHandler::NextBtn);
    u.Btn(c->LevelCompletePanel.get(), "CompleteRestart", {0, -120}, "REPLAY", pal::kNeutral,
          &ClearTheLotHandler::RestartBtn);
    u.Btn(c->LevelCompletePanel.get(), "CompleteHome", {-210, -120}, "HOME", pal::kNeutral,
          &ClearTheLotHandler::HomeBtn);

    auto* loading = ui::MakeFullPanel(w, "LoadingPanel", canvas, pal::kBackdrop);
    ui::MakeLabel(w, "Loading", &loading->gameObject(), {0, 0}, {600, 80}, "LOADING...", 48);
    loading->gameObject().SetActive(false);
    c->LoadingPanel = &loading->gameObject();
}

}  // namespace

void BuildClearTheLotScene(eng::SceneBuild& b) {
    World& w = b.world();
    auto* cam = w.Create("MainCamera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({-26, 13, -4});
    // The aim is close to the middle of the ramp, which runs from z = 4 to z = 14, so the gate,
    // the ramp and the deck share the view.
    cam->transform().LookAt({0, 1.5f, 10});
    cam->AddComponent<eng::Camera>()->fieldOfView = 50;
    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(eng::Quaternion::Euler(50, 40, 0));
    sun->AddComponent<eng::Light>();
    BuildLot(w);

    auto* go = w.Create("ClearTheLotHandler");
    go->tag = "GameController";
    auto* spawn = w.Create("SpawnPoint");
    spawn->transform().SetPosition({0, 0, kSpawnZ});
    auto* gate = w.Create("Gate");
    // The trigger covers z from 2 to 3 and so ends at the barrier. The first car's box reaches -2
    // + 2.2 = 0.2 at the start, so the car has to roll 1.8 units before the gate notices it.
    gate->transform().SetPosition({0, 1, kGateZ - 0.5f});
    auto* gateBox = gate->AddComponent<eng::BoxCollider>();
    gateBox->isTrigger = true;
    gateBox->size = {3, 2, 1};
    gate->AddComponent<PlayerMovementHandler>();

    auto* sfx = w.Create("Audio");
    // Music, effects and clicks have separate sources, so the looping track keeps its own clip and
    // volume whatever the other two play.
    auto* music = w.Create("BG_Source", &sfx->transform())->AddComponent<eng::AudioSource>();
    music->clip = eng::clips::MenuMusic();
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.4f;
    auto* effects = w.Create("SfxSource", &sfx->transform())->AddComponent<eng::AudioSource>();
    auto* clicks = w.Create("UISource", &sfx->transform())->AddComponent<eng::AudioSource>();
    auto* celebration = w.Create("LevelCompleteEffect");
    // Three units above the middle of the deck, and switched off until the level is won.
    celebration->transform().SetPosition({0, 6, 18});
    auto* fx = celebration->AddComponent<eng::ParticleSystem>();
    fx->startColor = pal::kGold;
    fx->burstCount = 120;
    fx->startSpeed = 8;
    fx->gravity = 0.3f;
    fx->loop = false;
    celebration->SetActive(false);

    // Added once the objects it refers to exist, and before BuildLayouts and BuildUi, which both
    // write into its fields.
    auto* c = go->AddComponent<ClearTheLotHandler>();
    c->SpawnPoint = spawn;
    c->CarsBtwDistance = kCarsGap;
    // Four templates match the four entries in CarLook, so each look occurs once.
    for (int i = 0; i < 4; ++i) c->RampCarPrefab.push_back(CarTemplate(i));
    c->BG_Source = music;
    c->SfxSource = effects;
    c->UISource = clicks;
    c->CarBlastClip = eng::clips::Impact();
    c->CarSkidClip = eng::clips::GoBeep();
    c->ClickClip = eng::clips::Click();
    c->LevelCompleteEffect = celebration;
    BuildLayouts(w, c, spawn);
    BuildUi(w, c);
}

}  // namespace minigames
