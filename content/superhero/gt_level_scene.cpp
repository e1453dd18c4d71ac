// "GT_Level": a wide field with one lane per segment. In each lane a hero stands at the
// start, a vehicle is parked ahead of it with its marker beside it, and the vehicle's stunt
// course runs on from there to its finish line and the end of its road. The four level
// layouts sit under "Levels"; the controller shows the one it plays.
#include "content/superhero/gt_level_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/kits/kit_controls.h"
#include "content/kits/ridden_bike.h"
#include "content/levels/level_geometry.h"
#include "content/superhero/gt_level_layouts.h"
#include "content/ui/menu_widgets.h"
#include "content/ui/rating_prompt.h"
#include "content/vehicles/vehicle_look.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/anim/figure.h"
#include "engine/anim/timeline.h"
#include "engine/core/world.h"
#include "engine/input/virtual_button.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/kit_input.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/virtual_stick.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/superhero/CarHolderPoint.h"
#include "game/superhero/DummySuperheroAnimHandler.h"
#include "game/superhero/GT_ModeHandler.h"
#include "game/superhero/GT_ModeVehicleInteractor.h"

namespace superhero {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::World;
namespace ui = menu_ui;
namespace pal = menu_ui::palette;

// Makes a plain coloured mesh object with no collider. A null `parent` puts it at the top of the
// scene. `at` goes to SetPosition, not SetLocalPosition, so it is a world position even when a
// parent is given.
GameObject* Painted(World& w, const std::string& name, GameObject* parent, eng::MeshPtr mesh,
                    Color color, Vector3 at) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    go->transform().SetPosition(at);
    return go;
}

// Makes a box that only reports what passes through it. `tag` serves as both the object's name and
// its tag, so a caller that wants the name alone has to reset the tag afterwards, as the marker in
// BuildSegment does. `size` is the full extent of the box, centred on the world position `at`.
GameObject* Volume(World& w, const std::string& tag, GameObject* parent, Vector3 at, Vector3 size) {
    auto* go = w.Create(tag, parent ? &parent->transform() : nullptr);
    go->tag = tag;
    go->SetLayer(levels::kTriggerLayer);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return go;
}

// Makes a bare camera whose `depth` ranks it against the scene's others: the backdrop has -1, the
// endpoint camera 2, the side camera 3 and the cut-scene 4. It starts switched on, so each caller
// decides how to keep it dark until it is needed.
GameObject* ExtraCamera(World& w, const std::string& name, GameObject* parent, Vector3 at,
                        float depth) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    go->transform().SetPosition(at);
    go->AddComponent<eng::Camera>()->depth = depth;
    return go;
}

// The opening cut-scene's camera: a flight over the courses of the layout being played, from
// a wide look down the lanes, along their side, back from their far end and down behind the
// first hero, in step with the cut-scene's timeline.
class CutSceneFlyover : public eng::Component {
public:
    eng::Ref<eng::Timeline> timeline;

    // Works the path out afresh at each activation, because the layout being played is not known
    // while the scene is being built. With no handler, or a negative played layout, it uses layout
    // 0; Layout() itself clamps an index that is too high.
    void OnEnable() override {
        keys_.clear();
        const GT_ModeHandler* h = GT_ModeHandler::Instance.get();
        const auto& segments = Layout(h ? std::max(h->playedLayout(), 0) : 0);
        // The z of the farthest road end in any lane. The second and third keys scale with it, so
        // the flight fits short and long courses alike.
        float far = 0;
        for (const SegmentLayout& seg : segments) far = std::max(far, seg.endOfRoad.z);
        const float first = segments.front().heroAt.x, last = segments.back().heroAt.x;
        // The middle of the lanes in X. With two lanes, at 0 and 60, `mid` is 30 and the flight
        // opens at x = -60; with three, the last lane is at 120, `mid` is 60 and it opens at x =
        // -30.
        const float mid = (first + last) / 2;
        const Vector3 hero = segments.front().heroAt;
        keys_ = {{{mid - 90, 50, -70}, {mid, 0, 70}},
                 {{last + 45, 28, far * 0.45f}, {mid, 0, far * 0.5f}},
                 {{mid, 42, far + 45}, {mid, 0, far * 0.35f}},
                 {{hero.x, 5, hero.z - 14}, {hero.x, 2, hero.z + 8}}};
        // Sets the opening view at once, so the first picture does not depend on LateUpdate having
        // run. It must not touch `timeline`, which BuildCameras assigns only after the component
        // has been added.
        Place(0);
    }
    void LateUpdate() override {
        // Without a timeline, or with one of zero length, the camera stays at its first key and
        // the division is never made.
        if (timeline && timeline->duration > 0)
            Place(static_cast<float>(timeline->time() / timeline->duration));
    }

private:
    struct Key {
        Vector3 at, look;
    };
    // Where the camera is `t` (0..1) into the flight: eased from key to key.
    void Place(float t) {
        // Below two keys there is no stretch to fly along, and the unsigned `size() - 2` further
        // down would wrap round to a huge index.
        if (keys_.size() < 2) return;
        // Spreads `t` over the stretches between keys. With four keys, t = 0.4 gives span 1.2:
        // stretch 1, a fifth of the way along.
        const float span = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys_.size() - 1);
        // The cap matters at the very end: t = 1 gives span 3, which would make key 4 the far end
        // of the stretch. Held at 2, `u` becomes 1 and the camera lands exactly on the last key.
        const size_t i = std::min(static_cast<size_t>(span), keys_.size() - 2);
        float u = span - static_cast<float>(i);
        // Smoothstep: the speed falls to zero at both ends of a stretch, so the camera slows into
        // each key and the change of direction there does not jerk. A `u` of 0.2 becomes 0.04 *
        // 2.6 = 0.104, while 0, 0.5 and 1 stay as they are.
        u = u * u * (3 - 2 * u);
        const Key& a = keys_[i];
        const Key& b = keys_[i + 1];
        // The position has to be set before LookAt, which aims from wherever the camera stands at
        // that moment. The point looked at is blended on its own, so the view turns smoothly
        // between keys.
        transform().SetPosition(Vector3::Lerp(a.at, b.at, u));
        transform().LookAt(Vector3::Lerp(a.look, b.look, u));
    }
    // Empty until the first OnEnable; Place does nothing before then.
    std::vector<Key> keys_;
};

// Picks by the segment's place in its layout, counting the bikes' segments too. Layout 2 has cars
// in segments 0 and 2, which get descriptions 0 and 1; the car in segment 1 of layout 1 gets
// description 2. The list needs at least four entries for each pick to be valid.
const vehicles::VehicleDesc& CarFor(int segment) {
    static const int picks[] = {0, 2, 1, 3};
    return vehicles::StuntVehicleDescs()[size_t(picks[segment % 4])];
}

// Makes two objects for one car: the parked look, which goes straight into the layout's
// DummyVehicles, and the drivable vehicle, which is returned for BuildSegment to name, hide and
// register.
GameObject* BuildCar(World& w, GameObject* root, GT_LevelLayout* layout, Vector3 at,
                     const vehicles::VehicleDesc& desc) {
    auto* parked = BuildVehicleLook(w, "DummyVehicle", desc.look);
    parked->transform().SetParent(&root->transform(), false);
    // The look is placed 0.4 m below the drivable car's position: with `vehicleAt` at a height of
    // 0.8 it sits at 0.4.
    parked->transform().SetPosition(at - Vector3{0, 0.4f, 0});
    layout->DummyVehicles.emplace_back(parked);
    return w.Instantiate(vehicles::StuntVehicleTemplate(desc), at, eng::Quaternion::identity(),
                         &root->transform());
}

// The same description goes to the parked bike and the ridden one, so paint and measurements match
// when one takes the other's place. The colour repeats after four segments.
eng::MotorbikeDesc BikeFor(int segment) {
    static const Color paints[] = {Color::FromBytes(220, 40, 40), Color::FromBytes(40, 110, 220),
                                   Color::FromBytes(240, 170, 30), Color::FromBytes(60, 170, 80)};
    eng::MotorbikeDesc d;
    d.name = "Motorbike";
    d.paint = paints[segment % 4];
    d.layer = vehicles::kVehicleLayer;
    return d;
}

// A parked motorbike: the kit's bike as it stands, its wheels on the ground, with nothing
// of the kit left that could move it.
GameObject* ParkedBike(World& w, GameObject* root, Vector3 at, const eng::MotorbikeDesc& desc) {
    // Building the full bike and then stripping it keeps the parked one's looks in line with the
    // drivable one's, with no second model to maintain.
    eng::Motorbike* bike = eng::MakeMotorbike(w, desc, at, eng::Quaternion::identity());
    GameObject& go = bike->gameObject();
    go.name = "DummyVehicle";
    // The axles lie half a wheelbase ahead of and behind the bike's origin. Lifting each wheel's
    // centre by its own radius puts the bottom of the tyre level with that origin.
    const float half = desc.wheelbase * 0.5f;
    for (auto [name, z] : {std::pair{"FrontWheelModel", half}, std::pair{"RearWheelModel", -half}})
        if (GameObject* wheel = go.FindChild(name))
            wheel->transform().SetLocalPosition({0, desc.wheelRadius, z});
    if (GameObject* frame = go.FindChild("Frame"))
        w.Destroy(frame->GetComponent<eng::BoxCollider>());
    // Only the component is destroyed. The object stays, and `go` was taken beforehand because
    // `bike` must not be used from here on.
    w.Destroy(bike);
    w.Destroy(go.GetComponent<eng::Rigidbody>());
    go.transform().SetParent(&root->transform(), true);
    return &go;
}

// The drivable bike ridden by the segment's hero, and its parked look in the same pose.
GameObject* BuildBike(World& w, GameObject* root, GT_LevelLayout* layout, Vector3 at,
                      const eng::MotorbikeDesc& desc, const eng::FigureDesc& hero) {
    // `vehicleAt` is shared with the cars, so the bikes take their own height from it: 0.8 becomes
    // 0.2 for the parked bike, and the ridden one starts 0.2 higher, at 0.4.
    const Vector3 onGround = at - Vector3{0, 0.6f, 0};
    layout->DummyVehicles.emplace_back(ParkedBike(w, root, onGround, desc));
    kits::RiddenBike ridden = kits::MakeRiddenBike(w, desc, hero, onGround + Vector3{0, 0.2f, 0},
                                                   eng::Quaternion::identity());
    ridden.bike->gameObject().tag = "Player";
    // The `true` keeps the world pose while the bike moves under the segment's root.
    ridden.bike->transform().SetParent(&root->transform(), true);
    return &ridden.bike->gameObject();
}

// One segment of a layout: hero, parked vehicle, marker, course and its volumes.
void BuildSegment(World& w, GameObject* layoutRoot, GT_LevelLayout* layout, int n, int k,
                  const SegmentLayout& s) {
    // Counts from one for reading in the hierarchy: layout 0, segment 1 becomes "Segment 1.2".
    const std::string tag = std::to_string(n + 1) + "." + std::to_string(k + 1);
    auto* root = w.Create("Segment " + tag, &layoutRoot->transform());
    // The course's pieces already carry their lane's X, so the segment's root is left at the
    // origin. Moving the root would shift the lane twice over.
    levels::BuildLevelGeometry(w, s.course, {}, &root->transform());

    // The standing hero and the one the player flies (hidden until its turn).
    auto* dummy = eng::MakeFigure(w, eng::HeroLook(n + k), &root->transform());
    dummy->gameObject().name = "SuperHeroDummy";
    dummy->transform().SetPosition(s.heroAt);
    dummy->gameObject().AddComponent<DummySuperheroAnimHandler>();
    layout->SuperHero_Dummies.emplace_back(&dummy->gameObject());
    // Same look and same spot as the dummy, so swapping one for the other does not show. The
    // bike's rider below uses HeroLook(n + k) as well; change all three together.
    auto* hero = eng::MakeHero(w, eng::HeroLook(n + k), s.heroAt, eng::Quaternion::identity());
    hero->gameObject().name = "SuperHero";
    hero->transform().SetParent(&root->transform(), true);
    hero->gameObject().SetActive(false);
    layout->SuperHero_Controlled.emplace_back(&hero->gameObject());

    // The parked look, and the drivable vehicle in the same pose.
    GameObject* vehicle =
        s.vehicleType == VehicleType::Bike
            ? BuildBike(w, root, layout, s.vehicleAt, BikeFor(k), eng::HeroLook(n + k))
            : BuildCar(w, root, layout, s.vehicleAt, CarFor(k));
    vehicle->name = "Vehicle";
    vehicle->SetActive(false);
    auto* interactor = vehicle->AddComponent<GT_ModeVehicleInteractor>();
    // Each segment adds exactly one entry to SuperHero_Dummies, SuperHero_Controlled,
    // DummyVehicles, Vehicles and CarHolderPoints, so index k means the same segment in all five.
    // A segment that skipped one would shift every later entry of that list.
    layout->Vehicles.push_back({s.vehicleType, vehicle});

    // The marker: a gold pad and beacon, and the volume the hero flies into.
    auto* marker = Volume(w, "CarHolderPoint", root, s.markerAt + Vector3{0, 4, 0}, {6, 10, 6});
    // Takes back the tag Volume gave it, leaving "CarHolderPoint" as the name only; the component
    // of that name marks the object instead.
    marker->tag = "Untagged";
    marker->AddComponent<CarHolderPoint>();
    // Pad and beacon are centred on half their height, so both stand on the ground: the pad fills
    // 0 to 0.1 m, the beacon 0 to 8 m.
    Painted(w, "Pad", marker, eng::Primitives::Cylinder(2.5f, 0.1f, 24), pal::kGold,
            s.markerAt + Vector3{0, 0.05f, 0});
    Painted(w, "Beacon", marker, eng::Primitives::Cylinder(0.25f, 8, 12), pal::kAccent,
            s.markerAt + Vector3{0, 4, 0});
    marker->SetActive(false);
    layout->CarHolderPoints.emplace_back(marker);

    // The course's cameras: the jump seen from the landing, the side view along the run-out.
    const float x = s.vehicleAt.x, y = s.surfaceY, z = s.landingZ;
    // The volumes are measured from the start of the last straight, in driving order: this one 30
    // m before it, SecondCam at 12, LastCam at 30, the finish line at 40 and Endpoint at 46. The
    // finish box ends at 41.5 and Endpoint begins at 45, so the finish is crossed first.
    auto* change = Volume(w, "ChangeCamera", root, {x, y + 3, z - 30}, {14, 10, 2});
    auto* endpointCam = ExtraCamera(w, "EndpointCamera", change, {x + 14, y + 6, z + 10}, 2);
    endpointCam->SetActive(false);
    interactor->EndpointCamera = endpointCam;
    Volume(w, "SecondCam", root, {x, y + 3, z + 12}, {14, 8, 2});
    auto* side = ExtraCamera(w, "SideCamera", root, {x - 16, y + 4, z + 40}, 3);
    side->tag = "SideCam";
    // Unlike the endpoint camera, this object stays active with its tag and only its Camera
    // component is off. Showing it means enabling the component, not the object.
    side->GetComponent<eng::Camera>()->SetEnabled(false);
    Volume(w, "LastCam", root, {x, y + 3, z + 30}, {14, 8, 2});
    Volume(w, "Endpoint", root, {x, y + 3, z + 46}, {14, 8, 2});
    Volume(w, "EndOfRoad", root, s.endOfRoad, {16, 8, 3});
}

// A button that is held rather than clicked, hence the empty callback. `name` is also the
// VirtualButton's input name, so renaming the object renames the control; the caption is free to
// change.
GameObject* HoldButton(World& w, GameObject* parent, const std::string& name, Vector2 pos,
                       const std::string& caption, Color color) {
    auto* b = ui::MakeButton(w, name, parent, pos, {120, 120}, caption, color, {}, 26);
    b->gameObject().AddComponent<eng::VirtualButton>()->buttonName = name;
    return &b->gameObject();
}

// A short-lived helper for BuildUi. It keeps a reference and raw pointers, so nothing that
// outlives BuildUi may hold on to it.
struct Panels {
    World& w;
    GameObject* canvas;
    GT_ModeHandler* h;

    GameObject* Panel(const std::string& name, const std::string& title) {
        return ui::MakeModalPanel(w, name, canvas, title);
    }
    GameObject* Box(GameObject* panel) { return panel->FindChild("Box"); }
    // Ties a button to one of the handler's methods that takes and returns nothing. The callback
    // holds its own Ref, not this helper, and checks it at each click, so a click after the
    // handler has gone does nothing. At 200 wide, buttons 220 apart leave a gap of 20.
    eng::Button* Btn(GameObject* panel, const std::string& name, Vector2 pos,
                     const std::string& caption, Color color, void (GT_ModeHandler::*f)()) {
        return ui::MakeButton(w, name, Box(panel), pos, {200, 76}, caption, color,
                              [h = eng::Ref(h), f] {
                                  if (h) (h.get()->*f)();
                              });
    }
};

// Builds the canvas and stores in the handler's fields the parts it will show, hide or write to.
// Each field is filled before anything below reads it back.
void BuildUi(World& w, GT_ModeHandler* h) {
    auto* canvas = ui::MakeCanvas(w, "GT_Canvas", 10);

    // The HUD: pause, the vehicle's reset and the clock.
    auto* hud = ui::MakeStretched(w, "HUD", canvas);
    h->HUD = hud;
    ui::MakeButton(
        w, "Pause", hud, {-560, 310}, {110, 70}, "II", pal::kNeutral,
        [r = eng::Ref(h)] {
            if (r) r->Pause();
        },
        32);
    h->ResetBtn = &ui::MakeButton(
                       w, "Reset", hud, {-420, 310}, {140, 70}, "RESET", pal::kNeutral,
                       [r = eng::Ref(h)] {
                           if (r) r->ResetBtnAction();
                       },
                       26)
                       ->gameObject();
    auto* timer = ui::MakePanel(w, "Timer", hud, {0, 310}, {220, 70}, pal::kPanelDark);
    h->Timer_Obj = &timer->gameObject();
    h->LevelTime_Text = ui::MakeLabel(w, "LevelTime_Text", &timer->gameObject(), {0, 0}, {220, 70},
                                      "00:00", 40, eng::TextAnchor::MiddleCenter, pal::kGold);
    timer->gameObject().SetActive(false);

    // The hero's controls: a stick to steer, fly (take off or land), climb and descend.
    auto* heroPad = ui::MakeStretched(w, "SuperHero_Controller", canvas);
    // The input component sits on the pad itself, so it goes on and off together with its buttons.
    // The car and bike pads follow the same pattern, and all three start hidden.
    heroPad->AddComponent<eng::HeroInput>();
    auto* stick = ui::MakePanel(w, "HeroStick", heroPad, {-470, -210}, {240, 240}, pal::kPanel);
    stick->gameObject().AddComponent<eng::VirtualStick>();
    stick->gameObject().AddComponent<eng::VirtualStickGrip>();
    HoldButton(w, heroPad, "HeroFly", {560, -120}, "FLY", pal::kAccent);
    HoldButton(w, heroPad, "HeroJump", {560, -260}, "UP", pal::kGo);
    HoldButton(w, heroPad, "HeroDown", {420, -260}, "DOWN", pal::kNeutral);
    heroPad->SetActive(false);
    h->SuperHero_Controller = heroPad;

    auto* carPad = ui::MakeStretched(w, "Car_Controller", canvas);
    carPad->AddComponent<eng::VehicleInput>();
    HoldButton(w, carPad, "SteerLeft", {-560, -250}, "<", pal::kNeutral);
    HoldButton(w, carPad, "SteerRight", {-400, -250}, ">", pal::kNeutral);
    HoldButton(w, carPad, "Throttle", {560, -250}, "GAS", pal::kGo);
    HoldButton(w, carPad, "Brake", {400, -250}, "BRK", pal::kStop);
    HoldButton(w, carPad, "Handbrake", {480, -110}, "HB", pal::kNeutral);
    carPad->SetActive(false);
    h->Car_Controller = carPad;

    auto* bikePad = kits::MakeBikeControls(w, canvas);
    bikePad->AddComponent<eng::MotorbikeInput>();
    bikePad->SetActive(false);
    h->Bike_Controller = bikePad;

    // The cut-scene's skip, over everything while it plays.
    h->CutSceneSkip =
        &ui::MakeButton(
             w, "SkipCutScene", canvas, {540, 300}, {180, 70}, "SKIP >>", pal::kNeutral,
             [r = eng::Ref(h)] {
                 if (r) r->SkipCutScene();
             },
             28)
             ->gameObject();
    h->CutSceneSkip->SetActive(false);

    Panels p{w, canvas, h};
    h->PausePanel = p.Panel("PausePanel", "PAUSED");
    p.Btn(h->PausePanel.get(), "Resume", {-220, -110}, "RESUME", pal::kGo, &GT_ModeHandler::Resume);
    p.Btn(h->PausePanel.get(), "Retry", {0, -110}, "RETRY", pal::kNeutral, &GT_ModeHandler::Retry);
    p.Btn(h->PausePanel.get(), "PauseHome", {220, -110}, "HOME", pal::kNeutral,
          &GT_ModeHandler::Home);

    h->Fail_Pnl = p.Panel("Fail_Pnl", "TIME UP!");
    ui::MakeLabel(w, "FailText", p.Box(h->Fail_Pnl.get()), {0, 40}, {640, 50},
                  "The clock ran out before the last finish line.", 28);
    p.Btn(h->Fail_Pnl.get(), "FailRetry", {-120, -110}, "RETRY", pal::kGo, &GT_ModeHandler::Retry);
    p.Btn(h->Fail_Pnl.get(), "FailHome", {120, -110}, "HOME", pal::kNeutral, &GT_ModeHandler::Home);

    h->LevelCompletePanel = p.Panel("LevelCompletePanel", "LEVEL COMPLETE!");
    auto* box = p.Box(h->LevelCompletePanel.get());
    ui::MakeLabel(w, "RewardCaption", box, {-120, 70}, {260, 50}, "REWARD", 30);
    h->RewardTxt = ui::MakeLabel(w, "RewardTxt", box, {120, 70}, {240, 50}, "0", 36,
                                 eng::TextAnchor::MiddleCenter, pal::kGold);
    ui::MakeLabel(w, "CashCaption", box, {-120, 10}, {260, 50}, "COINS", 30);
    h->TotalCash = ui::MakeLabel(w, "TotalCash", box, {120, 10}, {240, 50}, "0", 36,
                                 eng::TextAnchor::MiddleCenter, pal::kGold);
    p.Btn(h->LevelCompletePanel.get(), "CompleteHome", {-150, -130}, "HOME", pal::kNeutral,
          &GT_ModeHandler::Home);
    p.Btn(h->LevelCompletePanel.get(), "Next", {150, -130}, "NEXT", pal::kGo,
          &GT_ModeHandler::Next2);

    h->SkipLevelPanel = p.Panel("SkipLevelPanel", "SKIP THIS LEVEL?");
    p.Btn(h->SkipLevelPanel.get(), "SkipLevel", {0, -110}, "SKIP", pal::kAccent,
          &GT_ModeHandler::SKipLevel);

    // The double-reward offer with its three-step countdown, and its confirmation.
    h->RewardPanel = p.Panel("RewardPanel", "");
    // Follows the names that MakeModalPanel gives its children, with no null checks: renaming
    // "Box" or "Title" there breaks this line.
    h->RewardPanelTitleText =
        h->RewardPanel->FindChild("Box")->FindChild("Title")->GetComponent<eng::Text>();
    auto* counter = ui::MakeRect(w, "Counter", p.Box(h->RewardPanel.get()), {0, 0}, {140, 140});
    // The three digits lie on top of each other, so just one may be active at a time; "3" is the
    // one to start with. Each object is named after its digit.
    for (const char* digit : {"3", "2", "1"}) {
        auto* t = ui::MakeLabel(w, digit, counter, {0, 0}, {140, 140}, digit, 90,
                                eng::TextAnchor::MiddleCenter, pal::kGold);
        // Compared as a std::string because `==` between two character pointers would compare
        // addresses, not text.
        t->gameObject().SetActive(std::string(digit) == "3");
    }
    counter->SetActive(false);
    h->Counter = counter;
    p.Btn(h->RewardPanel.get(), "NoThanks", {0, -150}, "NO THANKS", pal::kNeutral,
          &GT_ModeHandler::NoThanks);
    h->RewardConfirm = p.Panel("RewardConfirm", "REWARD");
    h->doublerewardtext = ui::MakeLabel(w, "doublerewardtext", p.Box(h->RewardConfirm.get()),
                                        {0, 30}, {660, 60}, "", 30);
    p.Btn(h->RewardConfirm.get(), "RewardOk", {0, -130}, "OK", pal::kGo,
          &GT_ModeHandler::RewardConform);

    // The rating prompt after the first segment.
    h->RateUsPanel = ui::MakeRatingPrompt(w, canvas);

    // The pairs hold pointers to the handler's fields, so the assignment at the end of the loop
    // writes into the handler even though the pairs are temporary.
    for (auto [ref, name] : {std::pair{&h->LoadingPanel, "LoadingPanel"},
                             std::pair{&h->LoadingPanel1, "LoadingPanel1"}}) {
        auto* loading = ui::MakeFullPanel(w, name, canvas, pal::kBackdrop);
        ui::MakeLabel(w, "Loading", &loading->gameObject(), {0, 0}, {600, 80}, "LOADING...", 48);
        loading->gameObject().SetActive(false);
        *ref = &loading->gameObject();
    }
}

// Only the backdrop is left running; the hero, car, bike and cut-scene cameras all start inactive,
// to be switched on through the handler's fields.
void BuildCameras(World& w, GT_ModeHandler* h) {
    // Always on beneath the others: the sky between hand-overs.
    auto* backdrop = w.Create("BackdropCamera");
    backdrop->transform().SetPosition({0, 30, -60});
    backdrop->transform().LookAt({0, 0, 60});
    backdrop->AddComponent<eng::Camera>()->depth = -1;

    auto* heroCam = w.Create("SuperHero_Camera");
    // The hero, car and bike cameras share this tag, so it singles out one camera only while no
    // more than one of them is active.
    heroCam->tag = "MainCamera";
    heroCam->AddComponent<eng::Camera>();
    heroCam->AddComponent<eng::HeroCamera>()->distance = 6;
    heroCam->SetActive(false);
    h->SuperHero_Camera = heroCam;

    // The car's camera is a child of the rig that carries VehicleCamera, whereas the hero's and
    // the bike's have both on one object. The handler gets the rig, so switching it takes the
    // camera along.
    auto* carRig = w.Create("Car_Camera");
    carRig->AddComponent<eng::VehicleCamera>();
    auto* carCam = w.Create("CarCamera", &carRig->transform());
    carCam->tag = "MainCamera";
    carCam->AddComponent<eng::Camera>();
    carRig->SetActive(false);
    h->Car_Camera = carRig;

    auto* bikeCam = w.Create("Bike_Camera");
    bikeCam->tag = "MainCamera";
    bikeCam->AddComponent<eng::Camera>();
    bikeCam->AddComponent<eng::BikeCamera>();
    bikeCam->SetActive(false);
    h->Bike_Camera = bikeCam;

    // The opening cut-scene: a flight over the played layout's courses, for its timeline's
    // length.
    auto* cut = w.Create("CutScene");
    // This position is only a start; the flyover replaces it with its first key when it is
    // enabled.
    auto* cutCam = ExtraCamera(w, "CutSceneCamera", cut, {-30, 24, -50}, 4);
    auto* timeline = w.Create("StartCutScene", &cut->transform())->AddComponent<eng::Timeline>();
    timeline->duration = kCutSceneSeconds;
    cutCam->AddComponent<CutSceneFlyover>()->timeline = timeline;
    cut->SetActive(false);
    // The handler gets the timeline, but the timeline and its camera both sit under the inactive
    // "CutScene" object, which has to be activated for either to run.
    h->StartCutScene = timeline;
}

}  // namespace

// Builds everything up front and leaves the layouts hidden. The handler comes first because the
// layouts, the cameras and the panels are all registered with it.
void BuildGtLevelScene(eng::SceneBuild& b) {
    World& w = b.world();
    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(eng::Quaternion::Euler(50, 30, 0));
    sun->AddComponent<eng::Light>();
    // The grass is drawn a little below the courses' roads that lie on it (no flicker where
    // the two would share a height); its collider's top is at 0.
    constexpr float kGrassBelow = 0.03f;
    // Centred at x = 60, z = 200, the field covers x from -140 to 260 and z from -200 to 600,
    // which leaves wide margins around lanes at 0, 60 and 120.
    auto* ground = Painted(w, "Ground", nullptr, eng::Primitives::Plane(400, 800),
                           Color::FromBytes(86, 128, 80), {60, -kGrassBelow, 200});
    auto* groundBox = ground->AddComponent<eng::BoxCollider>();
    groundBox->size = {400, 1, 800};
    // The offset undoes the lowered grass: -0.03 + (-0.5 + 0.03) puts the box's centre at -0.5,
    // and with a height of 1 its top is at 0.
    groundBox->center = {0, -0.5f + kGrassBelow, 0};

    auto* go = w.Create("GT_ModeHandler");
    go->tag = "GameController";
    auto* h = go->AddComponent<GT_ModeHandler>();
    auto* levelsRoot = w.Create("Levels");
    for (int n = 0; n < kLayoutCount; ++n) {
        auto* layoutRoot = w.Create("Level " + std::to_string(n + 1), &levelsRoot->transform());
        auto* layout = layoutRoot->AddComponent<GT_LevelLayout>();
        const auto& segments = Layout(n);
        for (int k = 0; k < static_cast<int>(segments.size()); ++k)
            BuildSegment(w, layoutRoot, layout, n, k, segments[size_t(k)]);
        layoutRoot->SetActive(false);
        // Levels[n] has to match Layout(n): the flyover looks up the courses by the handler's
        // played layout.
        h->Levels.emplace_back(layoutRoot);
    }
    BuildCameras(w, h);
    BuildUi(w, h);
}

}  // namespace superhero
