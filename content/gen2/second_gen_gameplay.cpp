/*
 * Builds the second generation's gameplay scene from the saved mode and the current level: the
 * controller and LevelManager1 first, then the canvas, then either an endless road with a pool of
 * traffic or the level records with their vehicles, and where the mode and level call for it a
 * rival, a tutorial and an end cut-scene. The builders pass their results on by storing objects in
 * fields of the controller and the manager. Much of it is created inactive and waits to be
 * switched on, and the button, trigger and timeline handlers hold Ref handles, which they test
 * before use.
 */
#include "content/gen2/second_gen_gameplay.h"

#include <algorithm>
#include <string>

#include "content/gameplay/scene_parts.h"
#include "content/gen2/second_gen_levels.h"
#include "content/levels/level_geometry.h"
#include "content/levels/level_route.h"
#include "content/menus/menu_scene_parts.h"
#include "content/ui/icons.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_look.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/anim/timeline.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/virtual_button.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/EnableDisableEventHandler.h"
#include "game/core/GameManager.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/GameTutorialnew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/LevelManager1.h"
#include "game/gen2/MountainClimbPieces.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenPieces.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"
#include "game/stunt/CarDrivingInput.h"

namespace second_gen_gameplay {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::World;
namespace ui = menu_ui;
namespace pal = menu_ui::palette;
using menu_scene::Go;
using scene_parts::HoldButton;
using scene_parts::Label;
using scene_parts::Painted;

// The career stands in when there is no save record, so the builder has a mode to work with even
// then.
int CurrentModeNo() {
    return SaveDatanew::Instance ? SaveDatanew::Instance->ModeNo : sub_modes::kCareer;
}

// One control layout: pedals on one side, steering on the other, the boost above the
// pedals. `right`: the pedals under the right thumb.
GameObject* ControlLayout(World& w, GameObject* canvas, const std::string& name, bool right) {
    auto* layout = ui::MakeStretched(w, name, canvas);
    // The sign moves the pedals: 1 puts GAS at x 560 and BRK at 400, -1 puts them at -560 and
    // -400, with the steering on the opposite side each time.
    const float pedals = right ? 1.0f : -1.0f;
    HoldButton(w, layout, "SteerLeft", {-pedals * 560, -250}, {130, 130}, "<", pal::kNeutral);
    HoldButton(w, layout, "SteerRight", {-pedals * 400, -250}, {130, 130}, ">", pal::kNeutral);
    HoldButton(w, layout, "Throttle", {pedals * 560, -250}, {130, 130}, "GAS", pal::kGo);
    HoldButton(w, layout, "Brake", {pedals * 400, -250}, {130, 130}, "BRK", pal::kStop);
    HoldButton(w, layout, "BOOST", {pedals * 560, -100}, {130, 90}, "BOOST", pal::kAccent);
    layout->SetActive(false);
    return layout;
}

// Shared context for making the result and pause panels. It lives for one BuildPanels call and so
// holds raw pointers, while the button handlers it makes outlive it and capture a Ref to the
// controller instead.
struct Panels {
    World& w;
    GameObject* canvas;
    KZT_GameControllernew* c;

    // Returns the full-screen shade and not the box, so switching one object shows or hides the
    // whole panel. The title sits 50 below the box's top edge: a height of 480 gives y 190.
    GameObject* Panel(const std::string& name, const std::string& title,
                      Vector2 size = {760, 480}) {
        auto* shade = ui::MakeFullPanel(w, name, canvas, pal::kShade);
        auto* box = ui::MakePanel(w, "Box", Go(shade), {0, 0}, size, pal::kPanel);
        Label(w, Go(box), "Title", {0, size.y / 2 - 50}, {size.x - 40, 60}, title, 40,
              pal::kAccent);
        Go(shade)->SetActive(false);
        return Go(shade);
    }
    // Finds the box by the name Panel gave it, so it works only on panels made there.
    GameObject* Box(GameObject* panel) { return panel->FindChild("Box"); }
    void Btn(GameObject* panel, const std::string& name, Vector2 pos, const std::string& caption,
             Color color, std::function<void()> f) {
        ui::MakeButton(w, name, Box(panel), pos, {200, 70}, caption, color, std::move(f));
    }
    void Retry(GameObject* p, Vector2 pos) {
        Btn(p, "Retry", pos, "RETRY", pal::kNeutral, [c = eng::Ref(c)] {
            if (c) c->RetryLevel();
        });
    }
    void Menu(GameObject* p, Vector2 pos) {
        Btn(p, "Menu", pos, "MENU", pal::kNeutral, [c = eng::Ref(c)] {
            if (c) c->MainMenu();
        });
    }
};

// Fills the manager's HUD fields and the controller's timer and instruction texts. Later siblings
// draw over earlier ones, so this runs before BuildPanels and the result panels cover the HUD.
void BuildHud(World& w, KZT_GameControllernew* c, LevelManager1* m, GameObject* canvas, int modeNo,
              int level) {
    auto& e = c->Game_Elements;
    auto* uiRoot = ui::MakeStretched(w, "UI", canvas);
    m->UI = uiRoot;
    auto* strip = ui::MakePanel(w, "GamePlayBG", uiRoot, {0, 322}, {1280, 76}, pal::kPanelDark);
    strip->raycastTarget = false;
    m->GamePlayBG = Go(strip);
    Go(strip)->SetActive(false);
    ui::MakeButton(w, "Pause", uiRoot, {-570, 320}, {110, 56}, "II", pal::kNeutral,
                   [c = eng::Ref(c)] {
                       if (!c) return;
                       if (c->Game_Elements.PauseMenu) c->Game_Elements.PauseMenu->SetActive(true);
                       c->PauseGame();
                   });
    auto* reset = ui::MakeButton(w, "ResetButton", uiRoot, {-445, 320}, {120, 56}, "RESET",
                                 pal::kNeutral, [m = eng::Ref(m)] {
                                     if (m) m->ResetVehicle();
                                 });
    m->resetbtn = Go(reset);
    // No action is passed: the button goes to RadioHandler, which sits on an object outside the
    // canvas, so hiding the HUD does not deactivate it.
    auto* radio = ui::MakeButton(w, "RadioButton", uiRoot, {-315, 320}, {120, 56}, "RADIO",
                                 pal::kNeutral, {}, 22);
    auto* radioHandler = w.Create("Radio")->AddComponent<RadioHandler>();
    radioHandler->RadioOn_Btn = radio;
    auto* radioSource = radioHandler->gameObject().AddComponent<eng::AudioSource>();
    radioSource->volume = 0.3f;
    radioHandler->Radio_AudioSource = radioSource;
    radioHandler->Radio_AudioClips = {eng::clips::MenuMusic(), eng::clips::Jingle()};

    const std::string caption = std::string(sub_modes::Caption(modeNo)) +
                                (modeNo == sub_modes::kEndless ? "" : " " + std::to_string(level));
    Label(w, uiRoot, "LevelCaption", {0, 320}, {420, 50}, caption, 30, pal::kAccent);
    auto* stage = ui::MakeRect(w, "StagePanel", uiRoot, {250, 320}, {160, 50});
    Label(w, stage, "StageCaption", {-30, 0}, {100, 50}, "STAGE", 20);
    m->StageNo = Label(w, stage, "StageNo", {45, 0}, {60, 50}, std::to_string(level), 26);
    auto* coinsBar = ui::MakeRect(w, "CoinsBar", uiRoot, {540, 320}, {200, 56});
    auto* coinIcon = ui::MakePanel(w, "CoinIcon", coinsBar, {-70, 0}, {40, 40}, pal::kGold);
    coinIcon->sprite = icons::kCoin;
    coinIcon->raycastTarget = false;
    m->Coins = Label(w, coinsBar, "Coins", {20, 0}, {120, 50}, "0", 30, pal::kGold);
    m->CoinsBar = coinsBar;

    e.Timer = ui::MakeRect(w, "Timer", uiRoot, {0, 262}, {220, 56});
    e.Timer_txt = Label(w, e.Timer.get(), "Timer_txt", {0, 0}, {220, 56}, "00:00", 40);
    e.InstructionText = Label(w, uiRoot, "InstructionText", {0, 215}, {900, 44}, "", 26);
    m->BoastFiller = ui::MakeBar(w, "BoostBar", uiRoot, {0, -325}, {520, 20}, pal::kAccent);
    m->BoastFiller->fillAmount = 0;
    Label(w, uiRoot, "BoostCaption", {-320, -325}, {120, 30}, "BOOST", 20, pal::kAccent);
    m->MaxSpeed = Label(w, uiRoot, "MaxSpeed", {-470, 250}, {260, 40}, "", 26, pal::kGold);
    m->Distance = Label(w, uiRoot, "Distance", {-470, 210}, {260, 40}, "", 26);
    auto* reward = Label(w, uiRoot, "Reward", {0, 150}, {300, 60}, "+10", 44, pal::kGold);
    Go(reward)->SetActive(false);
    m->Reward = reward;
    // Made for multiplayer alone; code that uses _oppenentPanel has to allow for the other modes
    // not setting it.
    if (modeNo == sub_modes::kMultiplayer) {
        auto* rivalPanel =
            ui::MakePanel(w, "OpponentPanel", uiRoot, {470, 262}, {300, 44}, pal::kPanel);
        Label(w, Go(rivalPanel), "OpponentText", {0, 0}, {290, 40}, "RACE: BEAT YOUR RIVAL", 20);
        Go(rivalPanel)->SetActive(false);
        m->_oppenentPanel = Go(rivalPanel);
    }
    // Hides the whole HUD at once. The control layouts and the countdown text go straight on the
    // canvas, so they can be shown while this root is still off.
    uiRoot->SetActive(false);

    m->LeftControl = ControlLayout(w, canvas, "LeftControl", false);
    m->RightControl = ControlLayout(w, canvas, "RightControl", true);
    w.Create("BoostButton")->AddComponent<BoostButtonRelay>();
    w.Create("CarDrivingInput")->AddComponent<CarDrivingInput>();
    auto* count = Label(w, canvas, "CountText", {0, 60}, {400, 180}, "", 140, pal::kGold);
    Go(count)->SetActive(false);
    m->CountText = count;
}

// The names matter beyond this function: the self-playing driver finds careerLevelComplete,
// FinalComplete, LevelFailed, PauseMenu, Next and Menu by name, so a rename here must be made
// there too.
void BuildPanels(World& w, KZT_GameControllernew* c, LevelManager1* m, GameObject* canvas) {
    auto& e = c->Game_Elements;
    Panels p{w, canvas, c};
    e.careerLevelComplete = p.Panel("careerLevelComplete", "LEVEL COMPLETE");
    auto* win = p.Box(e.careerLevelComplete.get());
    Label(w, win, "LevelCaption", {-120, 110}, {240, 50}, "Level", 28);
    m->Complete_LevelNoText = Label(w, win, "Complete_LevelNoText", {120, 110}, {240, 50}, "", 32);
    // Each call appends one reward label and one total label, so the two lists grow in step: entry
    // 0 belongs to the level panel, entry 1 to the final one. The total goes 70 below the reward,
    // for example y 40 and -30.
    auto coinsRows = [&](GameObject* box, float y) {
        Label(w, box, "RewardCaption", {-120, y}, {240, 50}, "Reward", 28);
        c->RewardText.push_back(
            Label(w, box, "RewardText", {120, y}, {240, 50}, "+0", 32, pal::kGold));
        Label(w, box, "TotalCaption", {-120, y - 70}, {240, 50}, "Coins", 28);
        c->TotalRewardText.push_back(
            Label(w, box, "TotalRewardText", {120, y - 70}, {240, 50}, "0", 32, pal::kGold));
    };
    coinsRows(win, 40);
    p.Retry(e.careerLevelComplete.get(), {-240, -170});
    p.Menu(e.careerLevelComplete.get(), {0, -170});
    p.Btn(e.careerLevelComplete.get(), "Next", {240, -170}, "NEXT", pal::kGo, [c = eng::Ref(c)] {
        if (c) c->NextLevel();
    });

    e.FinalComplete = p.Panel("FinalComplete", "ALL LEVELS COMPLETE");
    Label(w, p.Box(e.FinalComplete.get()), "FinalText", {0, 110}, {700, 60},
          "You have climbed every level of this mode!", 28);
    coinsRows(p.Box(e.FinalComplete.get()), 30);
    // There is no Next on this panel, and the self-playing driver takes its absence as the cue to
    // leave by Menu.
    p.Retry(e.FinalComplete.get(), {-120, -170});
    p.Menu(e.FinalComplete.get(), {120, -170});

    e.LevelFailed = p.Panel("LevelFailed", "LEVEL FAILED");
    // Logo and text hang under one object, so the reason is shown or left out as a whole.
    e.ReasonObject =
        ui::MakeRect(w, "ReasonObject", p.Box(e.LevelFailed.get()), {0, 40}, {600, 160});
    e.GameOverLogo = ui::MakePanel(w, "GameOverLogo", e.ReasonObject.get(), {0, 40}, {80, 80},
                                   eng::Color::white());
    e.GameOverText = Label(w, e.ReasonObject.get(), "GameOverText", {0, -40}, {600, 50}, "", 30);
    e.ReasonObject->SetActive(false);
    p.Retry(e.LevelFailed.get(), {-120, -170});
    p.Menu(e.LevelFailed.get(), {120, -170});

    e.PauseMenu = p.Panel("PauseMenu", "PAUSED");
    p.Btn(e.PauseMenu.get(), "Resume", {-240, -100}, "RESUME", pal::kGo, [c = eng::Ref(c)] {
        if (!c) return;
        if (c->Game_Elements.PauseMenu) c->Game_Elements.PauseMenu->SetActive(false);
        c->ResumeGame();
    });
    p.Retry(e.PauseMenu.get(), {0, -100});
    p.Menu(e.PauseMenu.get(), {240, -100});

    e.LoadingScreen = Go(ui::MakeFullPanel(w, "LoadingScreen", canvas, pal::kBackdrop));
    Label(w, e.LoadingScreen.get(), "Loading", {0, 0}, {600, 80}, "Loading...", 48);
    e.LoadingScreen->SetActive(false);
}

// The level-1 tutorial: three tips, each answered by its button; it starts the countdown
// as it appears.
void BuildTutorial(World& w, LevelManager1* m, GameObject* canvas) {
    auto* root = ui::MakeStretched(w, "Tutorial", canvas);
    auto* tutorial = root->AddComponent<GameTutorialnew>();
    auto* panel = ui::MakePanel(w, "MsgPanel", root, {0, 130}, {760, 120}, pal::kPanel);
    tutorial->MsgPanel = Go(panel);
    const char* tips[] = {"Hold GAS to drive and BRK to brake", "Steer with < and >",
                          "Hold BOOST when its bar is full for a burst of speed"};
    eng::Ref<GameTutorialnew> t(tutorial);
    for (int i = 0; i < 3; ++i) {
        auto* msg =
            ui::MakeRect(w, "TutorialMsg" + std::to_string(i + 1), Go(panel), {0, 0}, {760, 120});
        Label(w, msg, "Tip", {-90, 0}, {540, 100}, tips[i], 26);
        // The number passed is one more than the tip's own index in Instruction: the first tip
        // passes 1, the index of the second, and the third passes 3, which equals the list's size.
        ui::MakeButton(w, "TutorialNext" + std::to_string(i + 1), msg, {280, 0}, {160, 70},
                       "GOT IT", pal::kGo, [t, n = i + 1] {
                           if (t) t->ShowInstruction(n);
                       });
        msg->SetActive(false);
        tutorial->Instruction.push_back(msg);
    }
    Go(panel)->SetActive(false);
    // The countdown hangs on this root being activated, so the root has to stay hidden until the
    // level is ready to start.
    root->AddComponent<EnableDisableEventHandler>()->onEnableEvent.push_back([m = eng::Ref(m)] {
        if (m) m->GameStrt();
    });
    root->SetActive(false);
    m->Tutorial = root;
}

// The end cut-scene of a sub-mode's last level: the chosen car on a podium under the camera,
// then the level completes.
void BuildEndCutscene(World& w, LevelManager1* m, const Vector3& at) {
    // The whole cut-scene hangs under this one root, 40 above the given point, and stays inactive
    // with its camera and timeline until the root is switched on.
    auto* root = w.Create("End_Cutscene");
    root->transform().SetPosition(at + Vector3{0, 40, 0});
    auto* cars = w.Create("Cars", &root->transform());
    cars->AddComponent<EndCutsceneCarEnabler>();
    for (const auto& desc : vehicles::StuntVehicleDescs()) {
        auto* look = BuildVehicleLook(w, desc.name, desc.look);
        look->transform().SetParent(&cars->transform(), false);
        look->transform().SetLocalPosition({0, 0.5f, 0});
        // All the looks are built and none is shown, so the podium stays empty until one of them
        // is activated.
        look->SetActive(false);
    }
    Painted(w, "Podium", root, eng::Primitives::Cylinder(5, 1), pal::kGold);
    auto* cam = w.Create("EndCamera", &root->transform());
    cam->transform().SetLocalPosition({7, 4, -8});
    // The position has to be set before LookAt, which works out the direction from where the
    // camera stands. The target is a world point 1 above the root.
    cam->transform().LookAt(root->transform().position() + Vector3{0, 1, 0});
    cam->AddComponent<eng::Camera>()->depth = 4;
    auto* timeline = root->AddComponent<eng::Timeline>();
    timeline->duration = 6.5;
    timeline->playOnAwake = true;
    // The car has had its moment: the level completes (the controller's own end follows).
    timeline->AddEvent(6, [m = eng::Ref(m)] {
        if (m) m->OnCOmplete();
    });
    root->SetActive(false);
    m->End_Cutscene = root;
}

GameObject* FinishPoint(World& w, GameObject* parent, const levels::VolumeDesc& v, int index,
                        bool endCutscene, GameObject* rival) {
    auto* go = scene_parts::TriggerVolume(w, parent, "FinishPoint " + std::to_string(index), v);
    // The banner is as wide as the trigger and sits on its top edge: a volume 5 high gets it 2.5
    // above the centre.
    Painted(w, "Banner", go, eng::Primitives::Box({v.size.x, 0.6f, 0.3f}),
            Color::FromBytes(240, 240, 240))
        ->transform()
        .SetLocalPosition({0, v.size.y / 2, 0});
    auto* finish = go->AddComponent<SecondGenFinish>();
    finish->endCutscene = endCutscene;
    // Null outside multiplayer, and also there when no rival could be made.
    finish->rival = rival;
    finish->rivalReason = kReasonRival;
    return go;
}

// Turns one level file into the record the controller keeps. Each level gets an object, a start
// pose and its objectives, but only the played one gets finish triggers, so boxes of other courses
// cannot fire in this one.
Level_Data Record(World& w, GameObject* levelsRoot, const levels::LevelFile& file, int n,
                  bool played, bool last, GameObject* rival) {
    Level_Data d;
    auto* root = w.Create("Level " + std::to_string(n), &levelsRoot->transform());
    d.LevelObject = root;
    const auto& r = file.record;
    auto* spawn = w.Create("PlayerSpawnPoint", &root->transform());
    spawn->transform().SetPosition(r.playerSpawnPoint.position);
    spawn->transform().SetRotation(eng::Quaternion::Euler(0, r.playerSpawnPoint.yaw, 0));
    d.playerSpawnPoint = spawn;
    // Counts objectives and not triggers, so the number in a FinishPoint's name is the objective's
    // index even where an earlier one has no finish.
    int i = 0;
    for (const auto& o : r.Objectives) {
        Objectives_Info info;
        info.Instruction = o.Instruction;
        if (played && o.FinishPoint)
            info.FinishPoint = FinishPoint(w, root, *o.FinishPoint, i, last, rival);
        d.Objectives.push_back(info);
        ++i;
    }
    scene_parts::CopyClockAndRewards(d, r);
    return d;
}

// The VehicleCamera sits on the rig and the eng::Camera on a child tagged MainCamera. The rig is
// what callers get, so switching it takes both along.
GameObject* DrivingCamera(World& w, const std::string& name) {
    auto* rig = w.Create(name);
    rig->AddComponent<eng::VehicleCamera>()->fieldOfView = 60;
    auto* camGo = w.Create("MainCamera", &rig->transform());
    camGo->tag = "MainCamera";
    camGo->AddComponent<eng::Camera>();
    // Child 0/0/0: the checkpoint pick effect.
    auto* fx = w.Create("CheckpointPickEffect", &camGo->transform());
    fx->SetActive(false);
    return rig;
}

void MountainSky(World& w) {
    auto* sun = w.Create("Sun");
    sun->transform().SetRotation(eng::Quaternion::Euler(45, 30, 0));
    sun->AddComponent<eng::Light>()->color = Color::FromBytes(255, 248, 230);
    auto& look = eng::RenderSettings::Current();
    look.skybox = {"Mountains", Color::FromBytes(80, 140, 200), Color::FromBytes(210, 225, 235),
                   Color::FromBytes(90, 110, 80)};
    look.fog = true;
    look.fogColor = Color::FromBytes(215, 225, 235);
    look.fogDensity = 0.0025f;
    // Peaks around the course.
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 36 degrees close the circle, with radius 420 and its centre 200 along z:
        // the first peak stands at z 620, the sixth at z -220.
        const float a = static_cast<float>(i) * 36 * eng::kDeg2Rad;
        const Vector3 at{std::sin(a) * 420, -30, std::cos(a) * 420 + 200};
        auto* peak = Painted(w, "Peak", nullptr, eng::Primitives::Sphere(90),
                             Color::FromBytes(105, 115, 105));
        peak->transform().SetPosition(at);
        // The height scale runs through 1.4, 1.5 and 1.6. The snow is a child and stretches with
        // its peak: 72 up becomes 100.8 at scale 1.4.
        peak->transform().SetLocalScale({1, 1.4f + 0.1f * static_cast<float>(i % 3), 1});
        Painted(w, "Snow", peak, eng::Primitives::Sphere(35), Color::FromBytes(245, 245, 250))
            ->transform()
            .SetLocalPosition({0, 72, 0});
    }
}

// The endless road with its rewards and traffic, and the run's cars.
void BuildEndless(World& w, KZT_GameControllernew* c, LevelManager1* m) {
    namespace P = eng::Primitives;
    const float length = 100, width = 14;
    auto* roadRoot = w.Create("EndlessRoad");
    auto* road = roadRoot->AddComponent<EndlessRoad>();
    road->segmentLength = length;
    // Ten segments of 100 laid end to end make 1000 of road. Deck, walls, gate and coins belong to
    // the segment, so moving it moves them all.
    for (int i = 0; i < 10; ++i) {
        auto* seg = w.Create("Segment " + std::to_string(i), &roadRoot->transform());
        seg->transform().SetPosition({0, 0, length * static_cast<float>(i)});
        auto* deck = seg->AddComponent<eng::BoxCollider>();
        deck->size = {width, 1, length};
        // Puts the segment's origin on the road surface at the middle of its near edge: the box
        // reaches from y -1 to 0 and from z 0 to 100.
        deck->center = {0, -0.5f, length / 2};
        auto* r = seg->AddComponent<eng::MeshRenderer>();
        auto mesh = P::Box({width, 1, length});
        // The same offset as the collider's centre, written into the vertices because the renderer
        // sits on the segment itself and has no pose of its own to shift. MarkChanged follows
        // because they were edited in place.
        for (auto& v : mesh->vertices) v += Vector3{0, -0.5f, length / 2};
        mesh->MarkChanged();
        r->mesh = mesh;
        r->color = Color::FromBytes(62, 64, 72);
        for (float side : {-1.0f, 1.0f}) {
            auto* wall = w.Create("Wall", &seg->transform());
            // Half the road plus half the wall's thickness gives 7.5, so the inner face is flush
            // with the deck's edge at 7.
            wall->transform().SetLocalPosition({side * (width / 2 + 0.5f), 0.75f, length / 2});
            wall->AddComponent<eng::BoxCollider>()->size = {1, 1.5f, length};
            auto* wr = wall->AddComponent<eng::MeshRenderer>();
            wr->mesh = P::Box({1, 1.5f, length});
            wr->color = i % 2 ? pal::kStop : Color::FromBytes(240, 240, 240);
        }
        for (float lane : {-4.0f, 4.0f}) {
            auto* stripe = Painted(w, "Stripe", seg, P::Box({0.25f, 0.02f, length}),
                                   Color::FromBytes(250, 250, 250));
            // The stripes come out at x -2 and 2, midway between the coin lanes at -4, 0 and 4;
            // the 0.01 lift keeps them from lying in the deck's surface.
            stripe->transform().SetLocalPosition({lane / 2 * 1.0f, 0.01f, length / 2});
        }
        // A reward gate on every segment, and a row of coins in one lane.
        auto* gate = w.Create("RewardGate", &seg->transform());
        gate->SetLayer(levels::kTriggerLayer);
        gate->transform().SetLocalPosition({0, 2.5f, 50});
        auto* gateBox = gate->AddComponent<eng::BoxCollider>();
        gateBox->size = {width, 5, 2};
        gateBox->isTrigger = true;
        Painted(w, "Arch", gate, P::Box({width, 0.5f, 0.5f}), pal::kGold)
            ->transform()
            .SetLocalPosition({0, 2.5f, 0});
        auto* mover = gate->AddComponent<Moving_Object>();
        mover->onTriggerEvent.push_back([m = eng::Ref(m)] {
            if (m) m->EndlessReward();
        });
        // Segments 0, 1 and 2 put their coins at x -4, 0 and 4, then the pattern repeats. The
        // coins lie 15, 21, 27 and 33 along the segment, ahead of the gate at 50.
        const float lane = (i % 3 - 1) * 4.0f;
        for (int k = 0; k < 4; ++k) {
            auto* coin = Painted(w, "Coin", seg, P::Cylinder(0.6f, 0.15f), pal::kGold);
            coin->SetLayer(levels::kTriggerLayer);
            coin->transform().SetLocalPosition({lane, 1, 15.0f + 6 * k});
            coin->transform().SetLocalRotation(eng::Quaternion::Euler(90, 0, 0));
            auto* box = coin->AddComponent<eng::BoxCollider>();
            box->size = {1.2f, 1.2f, 1.2f};
            box->isTrigger = true;
            coin->AddComponent<SecondGenCoin>();
        }
        road->segments.push_back(seg);
    }
    // The start line: the run (its speed steps, traffic and music) starts as the car crosses.
    auto* line = w.Create("EndlessStartLine");
    line->SetLayer(levels::kTriggerLayer);
    // The cars are placed at z 5, so they reach this line about 20 further on, before the first
    // gate.
    line->transform().SetPosition({0, 2.5f, 25});
    auto* lineBox = line->AddComponent<eng::BoxCollider>();
    lineBox->size = {width, 5, 2};
    lineBox->isTrigger = true;
    line->AddComponent<Moving_Object>()->onTriggerEvent.push_back([m = eng::Ref(m)] {
        if (m) m->StartEndlessMode();
    });

    auto* spawner = w.Create("Traffic_Spawner");
    auto* traffic = spawner->AddComponent<EndlessTraffic>();
    const Color colours[] = {Color::FromBytes(60, 110, 200), Color::FromBytes(230, 200, 60),
                             Color::FromBytes(120, 180, 90), Color::FromBytes(200, 90, 160)};
    for (int i = 0; i < 6; ++i) {
        auto* car = w.Create("TrafficCar " + std::to_string(i), &spawner->transform());
        car->tag = "Traffic";
        auto* body = car->AddComponent<eng::Rigidbody>();
        // Kinematic, so a collision does not push the traffic car; it moves only as code moves it.
        body->SetIsKinematic(true);
        car->AddComponent<eng::BoxCollider>()->size = {2, 1.6f, 4.4f};
        Painted(w, "Body", car, P::Box({2, 1.6f, 4.4f}), colours[i % 4]);
        // Borrows kReasonFall, whose text is replaced at the end of this function; the two lines
        // belong together.
        car->AddComponent<TrafficCar>()->reason = kReasonFall;
        // The cars and the spawner above them both start inactive, and a car appears only when
        // both are on. The fifth and sixth cars reuse the first two colours.
        car->SetActive(false);
        traffic->cars.push_back(car);
    }
    spawner->SetActive(false);
    m->Traffic_Spawner = spawner;

    auto* music = w.Create("EndlessMusic");
    auto* source = music->AddComponent<eng::AudioSource>();
    source->clip = eng::clips::MenuMusic();
    source->loop = true;
    source->playOnAwake = true;
    source->volume = 0.35f;
    // With playOnAwake set, the music waits for its object to be activated, so it is silent while
    // the scene opens.
    music->SetActive(false);
    m->BG_Source = source;

    auto* cam = DrivingCamera(w, "endlessPlayer_Cam");
    m->endlessPlayer_Cam = cam;
    m->CarPlayer_Cam = cam;
    for (const auto& t : vehicles::AllPlayers()) {
        // Each vehicle is created without control and hidden at the start of segment 0. The
        // endless run lists them in the manager's CarPlayer, while the level modes use the
        // controller's Players.
        auto* car = w.Instantiate(t, {0, 0.6f, 5}, eng::Quaternion::identity());
        if (auto* vc = car->GetComponent<eng::VehicleController>()) vc->canControl = false;
        car->SetActive(false);
        m->CarPlayer.push_back(car);
    }
    // The run opens on its interface and countdown.
    auto* intro = w.Create("EndlessIntro");
    // Left active, so it plays by itself as the scene opens. It calls GameStrt as the tutorial
    // does in a first level, since the endless run builds no tutorial.
    auto* timeline = intro->AddComponent<eng::Timeline>();
    timeline->duration = 1;
    timeline->playOnAwake = true;
    timeline->AddEvent(0.5, [m = eng::Ref(m)] {
        if (!m) return;
        m->EnableAllControls();
        m->GameStrt();
    });
    // The entry has to exist already: the scene builder fills States before it calls this
    // function. In this mode the reason stands for a crash, so the text about the mountain is
    // replaced.
    c->States[kReasonFall] = {icons::kWreck, "You crashed into the traffic!"};
}

}  // namespace

// The order matters. Controller and manager come first because the other builders store into them,
// the HUD comes before the panels that cover it, and the rival comes before the level records
// because their finish points keep a pointer to it.
void BuildGamePlaynewScene(eng::SceneBuild& b) {
    World& w = b.world();
    second_gen::EnsureInitialized();
    const int modeNo = CurrentModeNo();
    GameManagernew& gm = GameManagernew::Instance();
    const int count = sub_modes::LevelCount(modeNo);
    // With ten levels, a stored 0 becomes 1 and 12 becomes 10. The inner max keeps the upper bound
    // at 1 when a mode has no levels, because std::clamp needs a low bound not above the high one.
    const int level = std::clamp(gm.CurrentLevel, 1, std::max(1, count));

    auto* go = w.Create("GameController");
    go->tag = "GameController";
    auto* c = go->AddComponent<KZT_GameControllernew>();
    c->PreviousScene = "MainMenu";
    c->NextScene = "GamePlaynew";
    c->PlayableLevels = sub_modes::kCareerLevels;
    c->SkyvaultLevels = sub_modes::kSkyvaultLevels;
    c->MultiplayerLevels = sub_modes::kMultiplayerLevels;
    c->ReasonBased = true;
    // Looked up by reason number, so the order has to agree with the kReason constants given to
    // the finish points and the traffic cars.
    c->States = {{icons::kClock, "Time is up!"},
                 {icons::kFall, "You fell off the mountain!"},
                 {icons::kWreck, "Your rival won the race!"}};
    c->GameWinDelay = 1.5f;
    c->GameLooseDelay = 1.5f;
    scene_parts::LevelSounds(w, c->SFX_Elements, 0.35f);

    auto* managerGo = w.Create("LevelManager");
    auto* m = managerGo->AddComponent<LevelManager1>();
    auto* sounds = managerGo->AddComponent<eng::AudioSource>();
    m->audiosource = sounds;
    m->three = m->two = m->one = eng::clips::Beep();
    m->go = eng::clips::GoBeep();
    m->GlassBreakClip = eng::clips::Impact();
    auto* nitro = w.Create("NitroSound", &managerGo->transform())->AddComponent<eng::AudioSource>();
    nitro->clip = eng::clips::Impact();
    nitro->loop = true;
    m->nitroAudioSource = nitro;
    w.Create("PitchLeveller")->AddComponent<playerSmoothRotationHandler>();
    MountainSky(w);

    auto* canvas = ui::MakeCanvas(w, "GameplayCanvas", 10);
    BuildHud(w, c, m, canvas, modeNo, level);
    BuildPanels(w, c, m, canvas);

    // The endless run returns here, so it gets no level records, rival, tutorial or end cut-scene.
    if (modeNo == sub_modes::kEndless) {
        BuildEndless(w, c, m);
        return;
    }

    // The vehicles, at the played level's start.
    const auto* played = second_gen_levels::ShippedLevel(modeNo, level);
    // Without a level file the cars still get a start pose, at z 6 with yaw 0.
    const levels::PoseDesc spawn =
        played ? played->file.record.playerSpawnPoint : levels::PoseDesc{{0, 1, 6}, 0};
    const auto spawnRotation = eng::Quaternion::Euler(0, spawn.yaw, 0);
    for (const auto& t : vehicles::AllPlayers()) {
        auto* car = w.Instantiate(t, spawn.position, spawnRotation);
        if (auto* vc = car->GetComponent<eng::VehicleController>()) vc->canControl = false;
        car->SetActive(false);
        c->Players.push_back({car, {}});
    }
    m->CarPlayer_Cam = DrivingCamera(w, "CarPlayer_Cam");

    // The multiplayer rival: another car on the route, a little behind to the right, driven
    // by the kit's AI driver from "GO!", faster level by level.
    GameObject* rival = nullptr;
    if (modeNo == sub_modes::kMultiplayer && played && played->file.playable) {
        const auto& descs = vehicles::StuntVehicleDescs();
        // Takes the car after the player's and wraps at the end: of five, player 1 gives 2 and
        // player 4 gives 0. The max covers a negative selection, which would turn into a huge
        // size_t.
        const size_t kind = (static_cast<size_t>(std::max(0, gm.CurrentPlayer)) + 1) % descs.size();
        rival = w.Instantiate(vehicles::StuntVehicleTemplate(descs[kind]),
                              spawn.position + Vector3{5, 0, -3}, spawnRotation);
        rival->name = "Opponent";
        rival->tag = "Opponent";
        auto* vc = rival->GetComponent<eng::VehicleController>();
        if (vc) vc->canControl = false;
        auto* ai = rival->AddComponent<eng::AIDriver>();
        // The rival keeps to the right half of the road, clear of the player's line.
        std::vector<Vector3> route;
        for (const auto& leg : levels::PlanDriveLegs(played->file))
            route.insert(route.end(), leg.points.begin(), leg.points.end());
        for (size_t i = 0; i < route.size(); ++i) {
            // The direction through a point runs from the one before to the one after; the first
            // and last points stand in for their missing neighbour, which keeps the indices in
            // range.
            const Vector3 along =
                route[std::min(i + 1, route.size() - 1)] - route[i > 0 ? i - 1 : 0];
            // A quarter turn in the ground plane: driving along +z gives +x, so the waypoint moves
            // 2.5 that way. Where the neighbours coincide the length is near zero, so normalising
            // is skipped and the waypoint stays practically on the route.
            Vector3 right{along.z, 0, -along.x};
            if (right.magnitude() > 1e-3f) right = right.normalized();
            ai->waypoints.push_back(route[i] + right * 2.5f);
        }
        // 52 on level 1 and 6 more for each level after it, so level 4 is driven at 70.
        ai->targetSpeed = 52.0f + 6.0f * static_cast<float>(level - 1);  // km/h
        ai->resetWhenStuck = true;
        // Switched off along with canControl, so the rival stands still through the countdown.
        ai->SetEnabled(false);
    }

    auto* levelsRoot = w.Create("Levels");
    for (int n = 1; n <= count; ++n) {
        const auto* file = second_gen_levels::ShippedLevel(modeNo, n);
        if (!file) continue;
        c->Levels.push_back(Record(w, levelsRoot, file->file, n, n == level, n == count, rival));
    }
    if (level == count) {
        // The cut-scene goes where the last objective ends. The tests run left to right, so a
        // missing file, an empty list or an objective without a finish falls back on the spawn
        // position before anything is dereferenced.
        const Vector3 end = played && !played->file.record.Objectives.empty() &&
                                    played->file.record.Objectives.back().FinishPoint
                                ? played->file.record.Objectives.back().FinishPoint->position
                                : spawn.position;
        BuildEndCutscene(w, m, end);
    }
    // Uses the clamped level, so a stored 0 gets the tutorial as well; multiplayer goes without it
    // even on level 1.
    if (level == 1 && modeNo != sub_modes::kMultiplayer) BuildTutorial(w, m, canvas);
}

}  // namespace second_gen_gameplay
