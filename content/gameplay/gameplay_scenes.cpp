/*
 * Builds the objects of a level in code: the controller with its records, cameras, interface,
 * countdown and skies, the track with its trigger components, and the opening drive. The mode and
 * level number in GameManager decide what is built, and the level files, read once, supply the
 * placements. The level comes from two builders: one makes the controller and the played level's
 * goals and items, the other makes the track and destroys its own copies of those. Within the
 * first, order matters, because later steps read references that earlier ones stored on the
 * controller. Button callbacks hold an eng::Ref and test it before use, since a button may outlive
 * its target.
 */
#include "content/gameplay/gameplay_scenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/gameplay/scene_parts.h"
#include "content/levels/level_file.h"
#include "content/levels/level_geometry.h"
#include "content/levels/level_route.h"
#include "content/ui/icons.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/virtual_button.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/NativeBanner.h"
#include "game/ads/RateUsPanelHandler.h"
#include "game/core/DelayedCounter.h"
#include "game/core/EnableDisableEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/ShippedData.h"
#include "game/menus/PanelHandler.h"
#include "game/menus/ResolutionHandler.h"
#include "game/menus/ReviveOfferWall.h"
#include "game/menus/SkyboxSwitcher.h"
#include "game/stunt/BallPhysics.h"
#include "game/stunt/CameraAngleChanger.h"
#include "game/stunt/CarDrivingInput.h"
#include "game/stunt/CheckPoint.h"
#include "game/stunt/DeepFallWatcher.h"
#include "game/stunt/GravityActivator.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LevelFailTrigger.h"
#include "game/stunt/LoopNitroHint.h"
#include "game/stunt/MovingPlatform.h"
#include "game/stunt/NitroManager.h"
#include "game/stunt/NitroTriggerer.h"
#include "game/stunt/Pickup.h"
#include "game/stunt/RaceStartCountDown.h"
#include "game/stunt/SpeedIndicator.h"
#include "game/stunt/StartCutSceneTriggerHandler.h"
#include "game/stunt/SteeringWheelControl.h"
#include "game/stunt/Target.h"
#include "game/stunt/TruckBoardingZone.h"
#include "game/stunt/WinStarEffect.h"
#include "game/stunt/finaltriger.h"

namespace gameplay {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::World;
namespace ui = menu_ui;
namespace pal = menu_ui::palette;
using scene_parts::HoldButton;
using scene_parts::Label;
using scene_parts::Painted;

// The set is loaded on the first call and then kept until the program ends, so pointers into it,
// such as those LevelOf returns, stay valid across scene changes. A changed file on disk is not
// picked up while the program runs.
const levels::LevelSet& Levels() {
    static const levels::LevelSet set = levels::LoadLevelSet(ShippedDataDir());
    return set;
}

// Level numbers count from 1: n = 1 gives list[0], and with 20 levels n = 20 gives list[19] while
// n = 21 gives null. The test for n < 1 must come first, because 0 would pass the size test and
// then index -1.
const levels::LevelFile* LevelOf(LevelFamily family, int n) {
    auto& list = family == LevelFamily::Gt ? Levels().gt : Levels().career;
    if (n < 1 || static_cast<size_t>(n) > list.size()) return nullptr;
    return &list[static_cast<size_t>(n - 1)];
}

}  // namespace

const levels::LevelFile* ShippedLevel(LevelFamily family, int n) {
    return LevelOf(family, n);
}

// The result is empty when there is nothing to report, which includes a number outside the list.
// An empty string therefore does not prove that the level exists; ShippedLevel answers that.
std::string StuntLevelProblem(GameMode mode, int n) {
    // These modes leave before the lookup, because the choice below treats every mode other than
    // GT_STUNTS as career and would report on a career level of the same number.
    if (mode == GameMode::Superherostunt || mode == GameMode::Zigzag ||
        mode == GameMode::SuperHeroTime || mode == GameMode::Vandor_Mode)
        return "";
    const levels::LevelFile* file =
        LevelOf(mode == GameMode::GT_STUNTS ? LevelFamily::Gt : LevelFamily::Career, n);
    return file && !file->playable ? file->error : "";
}

namespace {

// Read from GameManager at each call, so the answer belongs to the moment a scene is built. The
// finish points, the truck set-up and the geometry options all ask here and so agree within one
// build.
bool MonsterTruckMode() {
    return GameManager::Instance().currentGameMode == GameMode::Monster_Truck;
}

GameObject* Marker(World& w, const std::string& name, GameObject* parent,
                   const levels::PoseDesc& pose) {
    // Only the yaw of the pose is applied, so a marker stands upright whatever the slope of the
    // track under it.
    auto* go = w.Create(name, &parent->transform());
    go->transform().SetPosition(pose.position);
    go->transform().SetRotation(eng::Quaternion::Euler(0, pose.yaw, 0));
    return go;
}

// A finish point: a trigger volume with an arch, completing the objective when reached.
GameObject* FinishPoint(World& w, GameObject* parent, const levels::VolumeDesc& v, int index) {
    auto* go = scene_parts::TriggerVolume(w, parent, "FinishPoint " + std::to_string(index), v);
    go->tag = levels::kFinishTag;
    auto* banner = Painted(w, "Banner", go, eng::Primitives::Box({v.size.x, 0.6f, 0.3f}),
                           Color::FromBytes(240, 240, 240));
    // The banner sits half the volume's height above the object's origin: a volume 6 high puts it
    // at y = 3. It takes the volume's width but a fixed thickness, so it reads as an arch over
    // wide and narrow finishes alike.
    banner->transform().SetLocalPosition({0, v.size.y / 2, 0});
    // The effect is a single burst of 60 that neither loops nor plays by itself, on an object that
    // starts hidden. Target holds the reference to it.
    auto* sparkles = w.Create("Sparkls", &go->transform());
    auto* fx = sparkles->AddComponent<eng::ParticleSystem>();
    fx->playOnAwake = false;
    fx->startColor = pal::kGold;
    fx->burstCount = 60;
    fx->loop = false;
    sparkles->SetActive(false);
    auto* target = go->AddComponent<Target>();
    target->Sparkls = sparkles;
    target->pointer = 3;
    go->SetActive(index == 0);  // later goals appear as the objective pointer moves
    return go;
}

// One level's record and the objects it points at, under its hidden LevelObject root. Only
// the level being played gets its items and finish points: the scene is rebuilt for every
// level, and the others' objects would only weigh on every frame.
Level_Data Record(World& w, GameObject* levelsRoot, const levels::LevelFile& file,
                  const std::string& label, bool played) {
    Level_Data d;
    auto* root = w.Create(label, &levelsRoot->transform());
    // The root is hidden before anything is put under it, so the items and finish points of the
    // level stay out of play until the root is switched on.
    root->SetActive(false);
    d.LevelObject = root;
    const auto& r = file.record;
    d.playerSpawnPoint = Marker(w, "PlayerSpawnPoint", root, r.playerSpawnPoint);
    // The conditional yields a temporary vector, a copy of the items or an empty one, and the
    // range-for keeps it alive until the loop ends. For a level that is not being played the loop
    // body never runs.
    for (const auto& item : played ? r.Items : std::vector<levels::ItemDesc>{}) {
        auto* go = Painted(w, item.name, root, eng::Primitives::Box(item.prop.size),
                           Color::FromBytes(250, 120, 40));
        go->AddComponent<eng::BoxCollider>()->size = item.prop.size;
        // The item and its spawn point are separate siblings at the level's root, so moving the
        // item leaves the marker where the file put it.
        auto* spawn =
            Marker(w, item.name + " SpawnPoint", root, {item.prop.position, item.prop.yaw});
        d.Items.push_back({go, spawn});
    }
    // Counts objectives, not finish points. FinishPoint shows only index 0, so if the first
    // objective has no finish point and the second has one, that one still starts hidden.
    int i = 0;
    for (const auto& o : r.Objectives) {
        // An entry is added for each objective even when the level is not played or has no finish
        // point. The objective count and the instructions therefore stay right for
        // BuildGamePlayScene, which reads both.
        Objectives_Info info;
        info.Instruction = o.Instruction;
        // The ordinary finish is not part of a monster-truck level: its trucks are delivered.
        if (played && o.FinishPoint && !MonsterTruckMode())
            info.FinishPoint = FinishPoint(w, root, *o.FinishPoint, i);
        d.Objectives.push_back(info);
        ++i;
    }
    scene_parts::CopyClockAndRewards(d, r);
    return d;
}

// Keyboard and pad: where the focus starts on a panel, and what Esc / pad B presses (the same
// button when none is given).
void FocusOn(GameObject* panel, eng::Button* first, eng::Button* back = nullptr) {
    // Each call adds a new PanelHandler, so call it once per panel. The first button must not be
    // null, while the second may be.
    auto* handler = panel->AddComponent<PanelHandler>();
    handler->defaultSelectedBtn = &first->gameObject();
    handler->cancelBtn = &(back ? back : first)->gameObject();
}

// A short-lived helper inside BuildUi that saves passing the controller, world and canvas to each
// call. It is gone once the interface is built, so the callbacks made here must not capture it;
// they copy the controller into a Ref of their own.
struct Panels {
    KZT_GameController* c;
    World& w;
    GameObject* canvas;

    // Builds a full-screen shade with a centred box and returns the shade, hidden. Showing or
    // hiding that one object covers the whole panel, while the contents belong in the child "Box".
    // The title keeps 50 units from the top edge: a height of 480 puts it at y = 190.
    GameObject* Panel(const std::string& name, const std::string& title,
                      Vector2 size = {760, 480}) {
        auto* shade = ui::MakeFullPanel(w, name, canvas, pal::kShade);
        auto* p = ui::MakePanel(w, "Box", &shade->gameObject(), {0, 0}, size, pal::kPanel);
        Label(w, &p->gameObject(), "Title", {0, size.y / 2 - 50}, {size.x - 40, 60}, title, 40);
        shade->gameObject().SetActive(false);
        return &shade->gameObject();
    }
    // Finds the box by name, so it works on what Panel returned and depends on the name given
    // there.
    GameObject* Box(GameObject* panel) { return panel->FindChild("Box"); }
    // A panel that shows the 300 x 250 banner while it is up (in the bottom-left corner): a
    // NativeBanner holder rides along, and the box moves right, clear of the banner.
    void BesideTheBanner(GameObject* panel) {
        Box(panel)->GetComponent<eng::RectTransform>()->anchoredPosition = {170, 0};
        w.Create("NativeBanner", &panel->transform())->AddComponent<NativeBanner>();
    }
    // The position is relative to the centre of the panel's box, not to the screen, so buttons
    // move along when BesideTheBanner shifts the box.
    eng::Button* Btn(GameObject* panel, const std::string& name, Vector2 pos,
                     const std::string& caption, Color color, std::function<void()> f) {
        return ui::MakeButton(w, name, Box(panel), pos, {200, 70}, caption, color, std::move(f));
    }

    // A win panel: reward, balance, stars, and its buttons (no next level on the final one).
    GameObject* Win(const std::string& name, const std::string& title, bool next) {
        auto* p = Panel(name, title);
        BesideTheBanner(p);
        auto* box = Box(p);
        // The component sits on an object inside the box, with its own audio source for the star
        // sound. The three stars built next stand at x = -120, 0 and 120, start hidden and go into
        // its list from left to right.
        auto* effect = w.Create("StarEffect", &box->transform())->AddComponent<WinStarEffect>();
        effect->gameObject().AddComponent<eng::AudioSource>();
        effect->starSfx = eng::clips::Beep();
        for (int i = 0; i < 3; ++i) {
            auto* star = ui::MakePanel(w, "Star", box, {-120.0f + 120 * i, 110}, {80, 80},
                                       eng::Color::white());
            star->sprite = icons::kStar;
            star->gameObject().SetActive(false);
            effect->stars.push_back(&star->gameObject());
        }
        // The captions are on the left and the amounts on the right of the same rows. The amounts
        // are found later by their object names, so "RewardText" and "TotalRewardText" must keep
        // them.
        Label(w, box, "RewardCaption", {-120, 20}, {240, 50}, "Reward", 28);
        Label(w, box, "TotalCaption", {-120, -40}, {240, 50}, "Coins", 28);
        // Every win panel shows what the level paid and the total it brought the coins to.
        Label(w, box, "RewardText", {120, 20}, {240, 50}, "0", 32);
        Label(w, box, "TotalRewardText", {120, -40}, {240, 50}, "0", 32);
        auto* retry = Btn(p, "Retry", {-240, -170}, "Retry", pal::kNeutral, [c = eng::Ref(c)] {
            if (c) c->RetryLevel();
        });
        auto* menu = Btn(p, "Menu", {0, -170}, "Menu", pal::kNeutral, [c = eng::Ref(c)] {
            if (c) c->MainMenu();
        });
        // The focus starts on Next where the panel has one. On the final panel it falls back to
        // Retry, so FocusOn still gets a button.
        eng::Button* go = retry;
        if (next)
            go = Btn(p, "Next", {240, -170}, "Next", pal::kGo, [c = eng::Ref(c)] {
                if (c) c->NextLevel();
            });
        FocusOn(p, go, menu);
        // The next vehicle for a video, not offered on the last vehicle.
        if (GameManager::Instance().CurrentPlayer + 1 < static_cast<int>(c->allPlayers.size()))
            Btn(p, "UnlockNextCar", {240, -80}, "Next car", pal::kAccent, [c = eng::Ref(c)] {
                if (c) c->Player_Unlock_OnAd();
            });
        return p;
    }
};

// Needs BuildCameras to have run, because the nitro manager takes its camera from carCam below.
// BuildMonsterTruckSetUp in turn needs the driving canvas and the instruction text that are stored
// here.
void BuildUi(KZT_GameController* c, World& w) {
    auto* canvas = ui::MakeCanvas(w, "GameplayCanvas", 10);
    // A reference, not a copy: each assignment through e lands in the controller's own
    // Game_Elements.
    auto& e = c->Game_Elements;

    // HUD.
    auto* hud = ui::MakeStretched(w, "HUD", canvas);
    e.Timer = ui::MakeRect(w, "Timer", hud, {0, 320}, {220, 60});
    e.Timer_txt = Label(w, e.Timer.get(), "Timer_txt", {0, 0}, {220, 60}, "00:00", 44);
    e.InstructionText = Label(w, hud, "InstructionText", {0, 260}, {900, 50}, "", 28);
    auto* speed = Label(w, hud, "Speed", {0, -270}, {300, 60}, "0", 40);
    // The name comes from LoopNitroHint's own constant, so the text and the component that names
    // it stay in step. It starts empty and hidden.
    auto* nitroHint = Label(w, hud, LoopNitroHint::kHintTextName, {0, 150}, {600, 70}, "", 48);
    nitroHint->fontStyle = eng::FontStyle::Bold;
    nitroHint->gameObject().SetActive(false);
    speed->gameObject().AddComponent<SpeedIndicator>()->textComponent = speed;
    auto* coins = Label(w, hud, "Coins", {540, 320}, {200, 50}, "0", 32);
    e.coinsTextMountainClimbMode = coins->gameObject().AddComponent<DelayedCounter>();

    // Driving controls.
    auto* carCanvas = ui::MakeStretched(w, "carCanvas", canvas);
    e.carCanvas = carCanvas;
    // Both ways of steering are built, the buttons visible and the wheel hidden. CarDrivingInput
    // gets a reference to each at the end of this block.
    auto* steerButtons = ui::MakeStretched(w, "SteerButtons", carCanvas);
    HoldButton(w, steerButtons, "SteerLeft", {-560, -250}, {130, 130}, "<", pal::kNeutral);
    HoldButton(w, steerButtons, "SteerRight", {-400, -250}, {130, 130}, ">", pal::kNeutral);
    auto* wheelImage =
        ui::MakePanel(w, "SteeringWheel", carCanvas, {-480, -230}, {240, 240}, pal::kNeutral);
    Label(w, &wheelImage->gameObject(), "Mark", {0, 90}, {40, 40}, "|", 36);
    auto* wheel = wheelImage->gameObject().AddComponent<SteeringWheelControl>();
    wheelImage->gameObject().AddComponent<SteeringWheelGrip>();
    wheelImage->gameObject().SetActive(false);
    HoldButton(w, carCanvas, "Throttle", {560, -250}, {130, 130}, "GAS", pal::kGo);
    HoldButton(w, carCanvas, "Brake", {400, -250}, {130, 130}, "BRK", pal::kStop);
    HoldButton(w, carCanvas, "Handbrake", {480, -110}, {130, 90}, "HB", pal::kNeutral);
    auto* nos = HoldButton(w, carCanvas, "NOS", {560, -20}, {130, 90}, "NOS", pal::kAccent);
    ui::MakeButton(w, "Reset", carCanvas, {-560, 320}, {120, 60}, "Reset", pal::kNeutral,
                   [c = eng::Ref(c)] {
                       if (c) c->ResetPlayerCar();
                   });
    ui::MakeButton(w, "Pause", carCanvas, {-420, 320}, {120, 60}, "II", pal::kNeutral,
                   [c = eng::Ref(c)] {
                       if (c) c->PauseGame();
                   });
    auto* manager = w.Create("NitroManager")->AddComponent<NitroManager>();
    manager->nitroTriggerBtn = nos->GetComponent<eng::Button>();
    manager->nitroFillBar =
        ui::MakeBar(w, "NitroGauge", carCanvas, {0, -320}, {632, 24}, pal::kAccent);
    if (c->carCam) manager->car_camera = c->carCam;
    auto* driving = w.Create("CarDrivingInput")->AddComponent<CarDrivingInput>();
    driving->steerButtons = steerButtons;
    driving->wheel = wheel;

    // Level panels.
    Panels p{c, w, canvas};
    e.careerLevelComplete = p.Win("careerLevelComplete", "Level Complete", true);
    e.timeTrialMode_LevelComplete =
        p.Win("timeTrialMode_LevelComplete", "Time Trial Complete", true);
    e.freeMode_LevelComplete = p.Win("freeMode_LevelComplete", "Free Drive Complete", true);
    e.gtStuntsMode_LevelComplete = p.Win("gtStuntsMode_LevelComplete", "Stunt Complete", true);
    e.FinalComplete = p.Win("FinalComplete", "All Levels Complete", false);
    // The controller's two direct text references point into the career panel. The other win
    // panels have texts with the same names, each inside its own box.
    auto* win = p.Box(e.careerLevelComplete.get());
    c->RewardText = win->FindChild("RewardText")->GetComponent<eng::Text>();
    c->TotalRewardText = win->FindChild("TotalRewardText")->GetComponent<eng::Text>();

    e.LevelFailed = p.Panel("LevelFailed", "Level Failed");
    p.BesideTheBanner(e.LevelFailed.get());
    // The logo and the reason text share this parent, so one switch shows or hides both. It starts
    // hidden even though the panel around it is hidden as well, so opening the panel does not by
    // itself show a reason.
    e.ReasonObject =
        ui::MakeRect(w, "ReasonObject", p.Box(e.LevelFailed.get()), {0, 40}, {600, 160});
    e.GameOverLogo = ui::MakePanel(w, "GameOverLogo", e.ReasonObject.get(), {0, 40}, {80, 80},
                                   eng::Color::white());
    e.GameOverText = Label(w, e.ReasonObject.get(), "GameOverText", {0, -40}, {600, 50}, "", 30);
    e.ReasonObject->SetActive(false);
    auto* failRetry =
        p.Btn(e.LevelFailed.get(), "Retry", {-120, -170}, "Retry", pal::kGo, [c = eng::Ref(c)] {
            if (c) c->RetryLevel();
        });
    auto* failMenu =
        p.Btn(e.LevelFailed.get(), "Menu", {120, -170}, "Menu", pal::kNeutral, [c = eng::Ref(c)] {
            if (c) c->MainMenu();
        });
    FocusOn(e.LevelFailed.get(), failRetry, failMenu);

    e.PauseMenu = p.Panel("PauseMenu", "Paused");
    p.BesideTheBanner(e.PauseMenu.get());
    auto* resume =
        p.Btn(e.PauseMenu.get(), "Resume", {-240, -100}, "Resume", pal::kGo, [c = eng::Ref(c)] {
            if (c) c->ResumeGame();
        });
    // Resume is given for both roles, so Esc or pad B on the pause panel goes back to the game
    // instead of leaving the level.
    FocusOn(e.PauseMenu.get(), resume, resume);
    p.Btn(e.PauseMenu.get(), "Retry", {0, -100}, "Retry", pal::kNeutral, [c = eng::Ref(c)] {
        if (c) c->RetryLevel();
    });
    p.Btn(e.PauseMenu.get(), "Menu", {240, -100}, "Menu", pal::kNeutral, [c = eng::Ref(c)] {
        if (c) c->MainMenu();
    });
    e.HelpScreen = p.Panel("HelpScreen", "Reach the finish. Hold NOS for a boost.");
    e.GameExit = p.Panel("GameExit", "Leave the level?");

    // The double-reward offer and its three-step countdown.
    c->IIxrewardpnla = p.Panel("IIxrewardpnla", "Double Reward");
    auto* offer = p.Box(c->IIxrewardpnla.get());
    c->Countpaneltext = Label(w, offer, "Countpaneltext", {0, 40}, {700, 50}, "", 30);
    c->counter = ui::MakeRect(w, "counter", offer, {0, -80}, {120, 120});
    // The digits are stacked at the same spot and named after themselves. Only "3" starts active,
    // so the count opens on it once the counter is shown. Wrapping n in std::string makes the test
    // compare the text and not the pointers.
    for (const char* n : {"3", "2", "1"}) {
        auto* step = Label(w, c->counter.get(), n, {0, 0}, {120, 120}, n, 80);
        step->gameObject().SetActive(std::string(n) == "3");
    }
    c->counter->SetActive(false);
    c->instruction = p.Panel("instruction", "Reward Doubled");
    c->afterrewardpaneltext =
        Label(w, p.Box(c->instruction.get()), "afterrewardpaneltext", {0, 0}, {700, 50}, "", 30);
    // The callback captures the panel's reference, not the controller, because closing the panel
    // is all it does.
    auto* doubledOk =
        p.Btn(c->instruction.get(), "Ok", {0, -170}, "OK", pal::kGo, [go = c->instruction] {
            if (go) go->SetActive(false);
        });
    FocusOn(c->instruction.get(), doubledOk);

    // The rating prompt: five stars to choose from ("Star1".."Star5"), then "Rateus" or "No".
    // Five stars take the player to the store's review; fewer close the prompt.
    c->RateUsPnl = p.Panel("RateUsPnl", "Enjoying the game? Rate us!", {700, 380});
    auto* rating = c->RateUsPnl->AddComponent<RateUsPanelHandler>();
    auto* rateBox = p.Box(c->RateUsPnl.get());
    eng::Button* firstStar = nullptr;
    // Stars count from 1 because i is what StarsCount receives. The x positions run in steps of
    // 110 around the middle: star 1 at -220, star 3 at 0 and star 5 at 220.
    for (int i = 1; i <= 5; ++i) {
        auto* star =
            ui::MakeButton(w, "Star" + std::to_string(i), rateBox, {-220.0f + 110 * (i - 1), 40},
                           {90, 90}, "", pal::kPanel, [r = eng::Ref(rating), i] {
                               if (r) r->StarsCount(i);
                           });
        star->GetComponent<eng::Image>()->sprite = icons::kStarEmpty;
        // The filled star lies over the empty one as a hidden child, and rating->Stars collects
        // these overlays, so entry 0 belongs to star 1.
        auto* on =
            ui::MakePanel(w, "StarOn", &star->gameObject(), {0, 0}, {90, 90}, eng::Color::white());
        on->sprite = icons::kStar;
        // Without this a lit overlay would catch the pointer, and the button beneath it could not
        // be pressed again to change the choice.
        on->raycastTarget = false;
        on->gameObject().SetActive(false);
        rating->Stars.push_back(&on->gameObject());
        if (!firstStar) firstStar = star;
    }
    p.Btn(c->RateUsPnl.get(), "Rateus", {-120, -120}, "Rate us", pal::kGo, [r = eng::Ref(rating)] {
        if (r) r->RateUsPanelBtnAction("Rateus");
    });
    auto* notNow =
        p.Btn(c->RateUsPnl.get(), "No", {120, -120}, "No", pal::kNeutral, [r = eng::Ref(rating)] {
            if (r) r->RateUsPanelBtnAction("No");
        });
    FocusOn(c->RateUsPnl.get(), firstStar, notNow);
    c->CompRwdPnl = p.Panel("CompRwdPnl", "New Car", {640, 320});
    auto* newCarOk =
        p.Btn(c->CompRwdPnl.get(), "Ok", {0, -100}, "OK", pal::kGo, [go = c->CompRwdPnl] {
            if (go) go->SetActive(false);
        });
    FocusOn(c->CompRwdPnl.get(), newCarOk);
    c->Adtext = p.Panel("Adtext", "No video available right now", {640, 240});
    auto* noVideoOk =
        p.Btn(c->Adtext.get(), "Ok", {0, -60}, "OK", pal::kNeutral, [c = eng::Ref(c)] {
            if (c) c->adtextflse();
        });
    FocusOn(c->Adtext.get(), noVideoOk);

    // The revive offer, opened by a deep fall past the checkpoints.
    auto* reviveRoot = w.Create("ReviveOffer", &canvas->transform());
    // The component is on the root and the panel it opens is a child. Hiding OfferWall, as it is
    // from the start, thus leaves the object that carries the component active.
    auto* revive = reviveRoot->AddComponent<ReviveOfferWall>();
    revive->gameController = c;
    revive->OfferWall = p.Panel("OfferWall", "Revive at the last checkpoint?", {640, 360});
    revive->OfferWall->transform().SetParent(&reviveRoot->transform(), false);
    auto* reviveBox = p.Box(revive->OfferWall.get());
    revive->timerProgressBar = ui::MakeBar(w, "Timer", reviveBox, {0, 20}, {480, 20}, pal::kAccent);
    revive->timerCountDown = Label(w, reviveBox, "Count", {0, 70}, {200, 50}, "5", 40);
    auto* watch = p.Btn(revive->OfferWall.get(), "Watch", {0, -110}, "Watch video", pal::kGo,
                        [r = eng::Ref(revive)] {
                            if (r) r->ShowRewardedVideo();
                        });
    // No back button: the offer runs out on its own clock.
    revive->OfferWall->AddComponent<PanelHandler>()->defaultSelectedBtn = &watch->gameObject();
    // Made after the offer because it takes the pointer to it. It lives on an object of its own,
    // outside the canvas.
    w.Create("DeepFallWatcher")->AddComponent<DeepFallWatcher>()->reviveOffer = revive;

    e.LoadingScreen = &ui::MakeFullPanel(w, "LoadingScreen", canvas, pal::kBackdrop)->gameObject();
    Label(w, e.LoadingScreen.get(), "Loading", {0, 40}, {600, 80}, "Loading...", 48);
    e.tipTextOnLoading = Label(w, e.LoadingScreen.get(), "Tip", {0, -60}, {1000, 50}, "", 26);
    e.tips = {"Hold NOS on a straight before a big jump.", "Stars raise your win rating.",
              "Checkpoints bring you back after a fall.", "Coins in the air reward a clean line."};
    e.LoadingScreen->SetActive(false);
    // The callback is attached while the screen is already hidden, so it waits for the screen to
    // be shown. The tips must be filled in by then, which is done just above.
    e.LoadingScreen->AddComponent<EnableDisableEventHandler>()->onEnableEvent.push_back(
        [c = eng::Ref(c)] {
            if (c) c->ShowLoadingTip();
        });
}

// Builds the countdown's texts, lights, sounds and cameras under one root, which ends up hidden
// and is handed to the controller. Switching that root on brings up the whole set.
void BuildCountdown(KZT_GameController* c, World& w) {
    auto* root = w.Create("StartCountDown");
    auto* cd = root->AddComponent<RaceStartCountDown>();
    root->AddComponent<eng::AudioSource>();
    cd->threeSfx = cd->twoSfx = cd->oneSfx = eng::clips::Beep();
    cd->goSfx = eng::clips::GoBeep();
    auto* canvas = ui::MakeCanvas(w, "CountdownCanvas", 20);
    // MakeCanvas takes no parent, so the canvas is moved under the root here. Otherwise it would
    // stay visible while the countdown is off.
    canvas->transform().SetParent(&root->transform());
    cd->countDownText = Label(w, canvas, "countDownText", {0, 20}, {300, 160}, "", 120);
    const Color lamps[] = {pal::kStop, pal::kGold, pal::kGo};
    // Pointers to the component's fields let the loop fill them by index. The order must match the
    // lamps array: red takes kStop, yellow kGold and green kGo.
    eng::Ref<GameObject>* lights[] = {&cd->redLight, &cd->yellowLight, &cd->greenLight};
    for (int i = 0; i < 3; ++i) {
        // Each light is a dark housing that shows with the canvas, holding a coloured lamp that
        // starts hidden. The component's reference goes to the housing, with the lamp as its
        // child.
        auto* light =
            ui::MakePanel(w, "Light", canvas, {-120.0f + 120 * i, 160}, {90, 90}, pal::kBarBack);
        auto* lamp = ui::MakePanel(w, "Lamp", &light->gameObject(), {0, 0}, {70, 70}, lamps[i]);
        lamp->gameObject().SetActive(false);
        *lights[i] = &light->gameObject();
    }
    eng::Ref<GameObject>* images[] = {&cd->threeImage, &cd->twoImage, &cd->oneImage, &cd->goImage};
    const char* texts[] = {"3", "2", "1", "GO!"};
    for (int i = 0; i < 4; ++i) {
        auto* img = ui::MakeRect(w, std::string("Image") + texts[i], canvas, {0, -40}, {200, 100});
        img->SetActive(false);
        *images[i] = img;
    }
    auto* cams = w.Create("countdownCamsContainer", &root->transform());
    cd->countdownCamsContainer = cams;
    const Vector3 shots[] = {{6, 2, 8}, {-6, 3, -6}, {0, 8, -14}};
    eng::Ref<GameObject>* camRefs[] = {&cd->cam1, &cd->cam2, &cd->cam3};
    for (int i = 0; i < 3; ++i) {
        auto* cam = w.Create("CountdownCam" + std::to_string(i + 1), &cams->transform());
        cam->transform().SetLocalPosition(shots[i]);
        // The camera is placed first and then turned, since LookAt depends on where it stands. The
        // target is one unit above the container, so all three shots circle the same point
        // wherever the container is moved.
        cam->transform().LookAt(cams->transform().position() + Vector3(0, 1, 0));
        // Depth 5 is above the 2 and 3 that BuildCameras gives starCam and uicam, so a countdown
        // shot takes precedence over them.
        cam->AddComponent<eng::Camera>()->depth = 5;
        cam->SetActive(false);
        *camRefs[i] = cam;
    }
    root->SetActive(false);
    c->StartCountDown = root;
}

// The rig carries the VehicleCamera and the real camera is its child, so following the vehicle
// moves the rig and everything under it. No target is set here. BuildUi and BuildMonsterTruckSetUp
// both read carCam, so this runs before them.
void BuildCameras(KZT_GameController* c, World& w) {
    auto* rig = w.Create("carCam");
    auto* follow = rig->AddComponent<eng::VehicleCamera>();
    auto* camGo = w.Create("MainCamera", &rig->transform());
    camGo->tag = "MainCamera";
    camGo->AddComponent<eng::Camera>();
    follow->fieldOfView = 60;
    // Hung from the camera, so the confetti falls in view wherever the vehicle finishes. It stays
    // hidden until something switches it on.
    auto* confetti = w.Create("Confetti", &camGo->transform());  // finish-line celebration
    confetti->transform().SetLocalPosition({0, 2, 4});
    auto* fx = confetti->AddComponent<eng::ParticleSystem>();
    fx->startColor = pal::kAccent;
    fx->gravity = 0.3f;
    confetti->SetActive(false);
    c->carCam = rig;
    auto* star = w.Create("starCam");
    star->transform().SetPosition({0, 6, -12});
    star->AddComponent<eng::Camera>()->depth = 2;
    star->SetActive(false);
    c->starCam = star;
    auto* uiCam = w.Create("uicam");
    uiCam->AddComponent<eng::Camera>()->depth = 3;
    // Clearing only the depth keeps the picture the earlier cameras drew and lets this camera draw
    // on top of it.
    uiCam->GetComponent<eng::Camera>()->clearFlags = eng::CameraClearFlags::Depth;
    uiCam->SetActive(false);
    c->uicam = uiCam;
}

// The scenery of one environment: a row of props on each side of the course, hidden until
// the environment is picked.
std::vector<eng::Ref<GameObject>> Scenery(World& w, EnvironmentEnum env) {
    // Sixteen props of a few shapes each: one shared mesh per shape.
    namespace P = eng::Primitives::Shared;
    using C = Color;
    std::vector<eng::Ref<GameObject>> out;
    // All props hang under one root, so a whole environment is switched with a single object, and
    // the returned list holds just that root.
    auto* root = w.Create(std::string("Scenery ") + std::string(EnvironmentName(env)));
    for (int i = 0; i < 8; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            // Rows are 45 apart, with the right side 20 further on so that the two sides do not
            // line up: for i = 1 the left prop is at z = 65 and the right one at 85.
            float z = 20.0f + 45.0f * float(i) + (side > 0 ? 20 : 0);
            // The distance from the course cycles through 45, 57 and 69: for i = 2, 14 % 3 = 2
            // gives 69. The formula has no random part, so a level looks the same on each visit.
            float x = side * (45.0f + float((i * 7) % 3) * 12);
            auto* g = w.Create("Prop", &root->transform());
            g->transform().SetPosition({x, 0, z});
            switch (env) {
                case EnvironmentEnum::SUNNY: {
                    Painted(w, "Trunk", g, P::Cylinder(0.5f, 4), C::FromBytes(110, 75, 40))
                        ->transform()
                        .SetLocalPosition({0, 2, 0});
                    Painted(w, "Crown", g, P::Sphere(3), C::FromBytes(60, 150, 60))
                        ->transform()
                        .SetLocalPosition({0, 6, 0});
                    break;
                }
                case EnvironmentEnum::CITY: {
                    // The heights vary by row without randomness: i = 0 gives 20, i = 1 gives 13 %
                    // 5 = 3 and so 50, and i = 2 gives 30. The tower is then raised by half its
                    // height to put its foot at y = 0.
                    float h = 20.0f + float((i * 13) % 5) * 10;
                    Painted(w, "Tower", g, P::Box({14, h, 14}), C::FromBytes(140, 145, 160))
                        ->transform()
                        .SetLocalPosition({0, h / 2, 0});
                    break;
                }
                case EnvironmentEnum::DESSERT: {
                    // A low mound rising out of the sand, its widest part below the surface.
                    auto* dune = Painted(w, "Dune", g, P::Sphere(10), C::FromBytes(225, 190, 130));
                    dune->transform().SetLocalScale({2.0f, 0.45f, 1.3f});
                    dune->transform().SetLocalPosition({0, -1.5f, 0});
                    // Multiplying by -side moves the cactus 12 units towards the course, in front
                    // of its dune. On the right, a prop at x = 45 has its cactus at 33.
                    Painted(w, "Cactus", g, P::Cylinder(0.6f, 5), C::FromBytes(70, 130, 60))
                        ->transform()
                        .SetLocalPosition({side * -12, 2.5f, 0});
                    break;
                }
                case EnvironmentEnum::NIGHT: {
                    Painted(w, "Pole", g, P::Cylinder(0.25f, 8), C::FromBytes(60, 60, 70))
                        ->transform()
                        .SetLocalPosition({0, 4, 0});
                    // The pole is 8 high and the lamp half a unit thick, centred at 8.2. Its
                    // underside is at 7.95, just inside the top of the pole, so no gap shows.
                    Painted(w, "Lamp", g, P::Box({1.5f, 0.5f, 1.5f}), C::FromBytes(255, 230, 150))
                        ->transform()
                        .SetLocalPosition({0, 8.2f, 0});
                    break;
                }
                case EnvironmentEnum::MOUNTAINS: {
                    auto* peak = Painted(w, "Peak", g, P::Sphere(18), C::FromBytes(110, 120, 110));
                    peak->transform().SetLocalScale({1, 1.6f, 1});
                    // Peaks are far wider than the other props, so they go 30 units further out: a
                    // prop at x = 45 has its peak at 75. The snow cap must use the same offset to
                    // stay on its summit.
                    peak->transform().SetLocalPosition({side * 30, 0, 0});
                    Painted(w, "Snow", g, P::Sphere(7), C::FromBytes(245, 245, 250))
                        ->transform()
                        .SetLocalPosition({side * 30, 24, 0});
                    break;
                }
            }
        }
    }
    if (env == EnvironmentEnum::DESSERT) {
        // The sand the dunes and cacti stand on: a strip each side of the course, for the eye
        // only (no collider), so a fall from the track still ends in the fail zones below.
        for (float side : {-1.0f, 1.0f}) {
            // Each strip spans x from 35 to 125 on its side and z from -30 to 390, which takes in
            // the rows from z = 20 to 355. It is 0.2 thick and centred at -0.1, so its top lies at
            // y = 0, the height the props are placed at.
            auto* sand =
                Painted(w, "Sand", root, P::Box({90, 0.2f, 420}), C::FromBytes(214, 178, 118));
            sand->transform().SetPosition({side * 80, -0.1f, 180});
        }
    }
    root->SetActive(false);
    out.push_back(root);
    return out;
}

void BuildSky(World& w) {
    auto* switcher = w.Create("SkyboxSwitcher")->AddComponent<SkyboxSwitcher>();
    // One row of the table below: the sky's colours, the sunlight and fog colours, the sun's pitch
    // in degrees and whether fog is on.
    struct Env {
        EnvironmentEnum env;
        eng::Sky sky;
        Color sun, fog;
        float pitch;
        bool fogOn;
    };
    using C = Color;
    const Env envs[] = {
        {EnvironmentEnum::SUNNY,
         {"Sunny", C::FromBytes(66, 133, 214), C::FromBytes(190, 220, 240),
          C::FromBytes(110, 110, 100)},
         C::FromBytes(255, 244, 214),
         C::FromBytes(190, 215, 235),
         50,
         true},
        {EnvironmentEnum::CITY,
         {"City", C::FromBytes(120, 140, 170), C::FromBytes(200, 190, 180),
          C::FromBytes(90, 90, 95)},
         C::FromBytes(255, 230, 200),
         C::FromBytes(180, 180, 185),
         40,
         true},
        {EnvironmentEnum::DESSERT,
         {"Desert", C::FromBytes(90, 150, 220), C::FromBytes(250, 215, 160),
          C::FromBytes(200, 160, 100)},
         C::FromBytes(255, 220, 170),
         C::FromBytes(235, 205, 160),
         60,
         true},
        {EnvironmentEnum::NIGHT,
         {"Night", C::FromBytes(8, 10, 30), C::FromBytes(30, 40, 80), C::FromBytes(10, 10, 15)},
         C::FromBytes(150, 170, 255),
         C::FromBytes(20, 25, 50),
         35,
         true},
        {EnvironmentEnum::MOUNTAINS,
         {"Mountains", C::FromBytes(80, 140, 200), C::FromBytes(210, 225, 235),
          C::FromBytes(90, 110, 80)},
         C::FromBytes(255, 250, 235),
         C::FromBytes(215, 225, 235),
         45,
         false},
    };
    for (const auto& env : envs) {
        GameplaySkybox box;
        box.environment = env.env;
        box.Sky = env.sky;
        auto* sun = w.Create(std::string("Sun ") + env.sky.name);
        sun->transform().SetRotation(eng::Quaternion::Euler(env.pitch, 30, 0));
        sun->AddComponent<eng::Light>()->color = env.sun;
        // Every environment has its own light, but only the sunny one starts lit, so the scene has
        // a single sun until another environment is picked.
        sun->SetActive(env.env == EnvironmentEnum::SUNNY);
        box.Light = sun;
        box.enableFog = env.fogOn;
        box.fogColor = env.fog;
        // Free mode picks its sky when the level starts; the other modes know the pick now,
        // and every object kept hidden would still weigh on each frame.
        auto& gm = GameManager::Instance();
        if (gm.currentGameMode == GameMode::FREE || gm.currentSelectedEnvironment == env.env)
            box.objectsToEnable = Scenery(w, env.env);
        // All boxes must be in the list, with their scenery, before the pass below fills the lists
        // of objects to disable. An environment whose scenery was not built has an empty list and
        // adds nothing to the others.
        switcher->skyboxs.push_back(box);
    }
    // Picking one environment puts every other environment's scenery away.
    for (auto& box : switcher->skyboxs)
        for (auto& other : switcher->skyboxs)
            if (&other != &box)
                box.objectsToDisable.insert(box.objectsToDisable.end(),
                                            other.objectsToEnable.begin(),
                                            other.objectsToEnable.end());
}

// Runs after the cameras, the interface and the records, because it reuses carCam and the driving
// canvas and replaces the instruction text already set.
void BuildMonsterTruckSetUp(KZT_GameController* c, World& w) {
    c->HumanplayerTemplate = vehicles::OnFootCharacter();
    auto truck =
        vehicles::StuntVehicleTemplate(vehicles::StuntVehicleDescs()[vehicles::kMonsterTruckIndex]);
    // The level may be missing or have no truck section. Then mt is null, three trucks are still
    // made and the fixed offsets further down apply.
    const auto* file = LevelOf(LevelFamily::Career, GameManager::Instance().CurrentLevel);
    const levels::MonsterTruckDesc* mt =
        file && file->geometry.monsterTruck ? &*file->geometry.monsterTruck : nullptr;
    // Three trucks to deliver, and whatever more the level parks (the one for the finish).
    int count = std::max(3, mt ? static_cast<int>(mt->parkedTrucks.size()) : 0);
    // Each index makes a matching set: a drivable truck, a parked double and a boarding zone, at
    // the same place in their three lists. An index of 3 or more occurs only when mt lists that
    // many trucks, so mt is not null where it is read for them: four parked trucks give 0 to 3, no
    // truck data gives 0 to 2.
    for (int i = 0; i < count; ++i) {
        auto* drivable = w.Instantiate(truck, {}, eng::Quaternion::identity());
        drivable->name = "MonsterTruck " + std::to_string(i);
        // Boarded long after the countdown: the truck takes the driver's input at once.
        if (auto* vc = drivable->GetComponent<eng::VehicleController>()) vc->canControl = true;
        drivable->SetActive(false);
        c->MonsterTruck.push_back(drivable);
        // The double has the vehicle's look but no controller, so it cannot be driven. Its body
        // and collider are added here to give it weight and a solid shape.
        auto* parked =
            BuildVehicleLook(w, "DummyTruck " + std::to_string(i),
                             vehicles::StuntVehicleDescs()[vehicles::kMonsterTruckIndex].look);
        parked->AddComponent<eng::Rigidbody>()->SetMass(2200);
        parked->AddComponent<eng::BoxCollider>()->size = {2.6f, 2.4f, 4.4f};
        // The box is 2.4 high and centred at 1.6, so it reaches from 0.4 to 2.8 above the truck's
        // origin and leaves the lowest part free.
        parked->GetComponent<eng::BoxCollider>()->center = {0, 1.6f, 0};
        parked->SetActive(false);
        // The controller parks the first three beside the spawn; the others stand where the
        // level puts them.
        if (i >= 3) parked->transform().SetPosition(mt->parkedTrucks[size_t(i)].pose.position);
        c->DummyTruck.push_back(parked);
        auto* zone = w.Create("Triggerpos " + std::to_string(i));
        zone->SetLayer(levels::kTriggerLayer);
        auto* box = zone->AddComponent<eng::BoxCollider>();
        box->size = {3, 3, 3};
        box->isTrigger = true;
        // The index ties the zone to the truck and the double made in the same pass, so the three
        // lists must keep the same order.
        zone->AddComponent<TruckBoardingZone>()->truckIndex = i;
        Painted(w, "Marker", zone, eng::Primitives::Box({3, 0.05f, 3}), pal::kAccent);
        zone->SetActive(false);
        c->Triggerpos.push_back(zone);
    }
    // Both values are offsets and not places in the world: the first from the player's spawn to
    // the parked truck, the second from that truck to its boarding zone. They hold when the level
    // gives none of its own.
    c->Dummytruckpos = {0, 0, 10};
    c->triggerlocation = {3.5f, 0, 0};
    // The played level's file places its trucks and boarding zones.
    if (mt) {
        // A truck parked at z = 30 with the spawn at z = 18 gives an offset of 12 along z. Reading
        // mt also implies that file is not null.
        if (!mt->parkedTrucks.empty())
            c->Dummytruckpos =
                mt->parkedTrucks[0].pose.position - file->record.playerSpawnPoint.position;
        if (!mt->parkedTrucks.empty() && !mt->boardingZones.empty())
            c->triggerlocation = mt->boardingZones[0].position - mt->parkedTrucks[0].pose.position;
    }
    c->Carcamera = c->carCam;
    c->Carcontroller = c->Game_Elements.carCanvas;
    // Walking has a canvas of its own, at order 11 against 10 for the gameplay canvas, so it can
    // be switched apart from the driving controls.
    auto* walk = ui::MakeCanvas(w, "humanplayer_controller", 11);
    // Clear of the screen's bottom edge.
    HoldButton(w, walk, "WalkForward", {-480, -140}, {110, 110}, "^", pal::kNeutral);
    HoldButton(w, walk, "WalkBack", {-480, -260}, {110, 110}, "v", pal::kNeutral);
    HoldButton(w, walk, "WalkLeft", {-600, -200}, {110, 110}, "<", pal::kNeutral);
    HoldButton(w, walk, "WalkRight", {-360, -200}, {110, 110}, ">", pal::kNeutral);
    c->humanplayer_controller = walk;
    // The level's own instruction speaks of its stunts, which this mode does not drive.
    if (c->Game_Elements.InstructionText)
        c->Game_Elements.InstructionText->text =
            "Deliver three trucks in turn, then drive the last one to the finish";
}

}  // namespace

// The order of the steps is part of the contract: vehicles and level records first, then cameras,
// then the interface that refers to them, and the monster-truck set-up last.
void BuildGamePlayScene(eng::SceneBuild& b) {
    World& w = b.world();
    auto* go = w.Create("GameController");
    go->tag = "GameController";
    auto* c = go->AddComponent<KZT_GameController>();
    c->PreviousScene = Scenes::LevelSelection;
    c->NextScene = Scenes::GamePlay;
    // Must be filled before BuildUi, because each win panel compares CurrentPlayer + 1 with this
    // list's size to decide on the "Next car" button. With 5 vehicles, index 3 gets the button and
    // index 4 does not.
    c->allPlayers = vehicles::AllPlayers();
    c->PlayableLevels = levels::kCareerLevelCount;
    c->gtStuntsPlayableLevels = levels::kGtLevelCount;
    c->ReasonBased = true;
    // By KZT_GameController's reason indices: the clock, the revive offer, a fall.
    c->States = {
        {"Clock", "Time is up!"}, {"Wreck", "Your car was wrecked!"}, {"Fall", "You fell off!"}};
    c->GameLooseDelay = 1.5f;
    scene_parts::LevelSounds(w, c->SFX_Elements, 0.4f);

    auto* levelsRoot = w.Create("Levels");
    auto& gm = GameManager::Instance();
    bool gt = gm.currentGameMode == GameMode::GT_STUNTS;
    // Records are made for all levels, but at most one has played set. In GT mode with level 3
    // chosen, career level 3 stays a bare record. The lookup is dereferenced directly, so the
    // shipped set must hold at least kCareerLevelCount levels, and likewise kGtLevelCount for the
    // GT loop.
    for (int n = 1; n <= levels::kCareerLevelCount; ++n)
        c->Levels.push_back(Record(w, levelsRoot, *LevelOf(LevelFamily::Career, n),
                                   "Level " + std::to_string(n), !gt && n == gm.CurrentLevel));
    for (int n = 1; n <= levels::kGtLevelCount; ++n)
        c->gtStuntsLevels.push_back(Record(w, levelsRoot, *LevelOf(LevelFamily::Gt, n),
                                           "GT Level " + std::to_string(n),
                                           gt && n == gm.CurrentLevel));

    BuildCameras(c, w);
    BuildUi(c, w);
    // The first objective's instruction shows from the start; the objective pointer takes
    // over from the first finished objective.
    auto& played = gt ? c->gtStuntsLevels : c->Levels;
    // CurrentLevel counts from 1 while the lists count from 0, so the range is tested before 1 is
    // taken off. A number outside the list, or a level without objectives, leaves the text empty.
    if (gm.CurrentLevel >= 1 && static_cast<size_t>(gm.CurrentLevel) <= played.size() &&
        !played[size_t(gm.CurrentLevel - 1)].Objectives.empty())
        c->Game_Elements.InstructionText->text =
            played[size_t(gm.CurrentLevel - 1)].Objectives[0].Instruction;
    // With several goals the pointer starts past the first one, whose goal and instruction
    // show from the start: reaching it brings up the second (else the first would show
    // again and the second never, and the level could not be won). The controller reads its
    // goals from Levels in every mode, and only career-family modes count them.
    if (!gt && gm.CurrentLevel >= 1 && static_cast<size_t>(gm.CurrentLevel) <= c->Levels.size() &&
        c->Levels[size_t(gm.CurrentLevel - 1)].Objectives.size() > 1)
        c->FinishCount = 1;
    BuildCountdown(c, w);
    BuildSky(w);
    // The frame-rate guard in the level too, where a device that cannot keep up is felt; the
    // renderer never shrinks the view below the guard's three steps, however many guards ran.
    w.Create("ResolutionHandler")->AddComponent<ResolutionHandler>();
    // Comes after the instruction text is set above, since this mode puts its own sentence in its
    // place.
    if (MonsterTruckMode()) BuildMonsterTruckSetUp(c, w);
}

namespace {

// The gameplay pieces of one trigger object the geometry builder tagged.
void Equip(GameObject& go, const levels::LevelFile& file) {
    // The tag alone selects the branch, and an object whose tag matches none is left as it is. The
    // walk can therefore pass every object of the level through here.
    const std::string& tag = go.tag;
    if (tag == levels::kCheckpointTag) {
        auto* cp = go.AddComponent<CheckPoint>();
        cp->playerSpawnPosition = go.FindChild("SpawnPosition");
        cp->checkpointIndicator = go.FindChild("Indicator");
        go.AddComponent<eng::AudioSource>()->clip = eng::clips::Beep();
    } else if (tag == levels::kFailZoneTag) {
        go.AddComponent<LevelFailTrigger>();
    } else if (tag == levels::kNitroPadTag) {
        scene_parts::EquipNitroPad(go, file);
    } else if (tag == levels::kSlowMotionTag) {
        auto* zone = go.AddComponent<CameraAngleChanger>();
        // The object carries no link to its entry in the file, so the entry is found by position,
        // with 0.01 allowed for rounding. When none is that close, the component keeps its default
        // time scale and reset time.
        for (const auto& z : file.geometry.slowMotionZones)
            if (eng::Vector3::Distance(z.volume.position, go.transform().position()) < 0.01f) {
                zone->slowDownTimeScale = z.slowDownTimeScale;
                zone->resetTime = z.resetTime;
            }
        // The zone's children are its camera positions, taken in child order, so the order in
        // which the geometry builder adds them matters.
        auto& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i)
            zone->cameraPositionsToReach.push_back(&t.GetChild(i).gameObject());
    } else if (tag == levels::kStarTag || tag == levels::kCoinTag ||
               tag == levels::kNitroPickupTag) {
        // Stars, coins and nitro share one component, and the tag only sets its kind.
        auto* pickup = go.AddComponent<Pickup>();
        pickup->pickupType = tag == levels::kStarTag   ? PickupType::Star
                             : tag == levels::kCoinTag ? PickupType::Coin
                                                       : PickupType::Nitro;
        // The file's value for this kind of pickup (coins or nitro units).
        for (const auto& p : file.geometry.pickups)
            if (p.pickupType == static_cast<levels::PickupType>(pickup->pickupType)) {
                // The first entry of the same kind supplies the values and the search stops there,
                // so all pickups of one kind in a level behave alike. The comparison casts between
                // two enums, so their values must stay in the same order.
                pickup->pickupValue = p.pickupValue;
                pickup->destroyAfterUse = p.destroyAfterUse;
                pickup->respawnAfterTime = p.respawnAfterTime;
                pickup->respawnDuration = p.respawnDuration;
                break;
            }
        go.AddComponent<eng::AudioSource>();
        pickup->impactFx = eng::clips::Click();
    } else if (tag == levels::kGravityTriggerTag) {
        auto* drop = go.AddComponent<GravityActivator>();
        // Each direct child is put on the list of things to drop; deeper descendants are not
        // listed themselves.
        auto& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i)
            drop->objectsToActivateGravityUpon.push_back(&t.GetChild(i).gameObject());
    } else if (tag == levels::kConfettiTag) {
        auto* confetti = go.AddComponent<finaltriger>();
        auto* cheer = go.AddComponent<eng::AudioSource>();
        cheer->clip = eng::clips::Jingle();
        confetti->confittisnd = cheer;
        confetti->Confetti = eng::clips::Impact();
    } else if (tag == levels::kMovingPlatformTag && go.GetComponent<eng::BoxCollider>() &&
               go.GetComponent<eng::BoxCollider>()->isTrigger) {
        // Only a trigger collider gets the component. A solid object with the same tag is passed
        // over, and the null test comes before isTrigger is read.
        go.AddComponent<MovingPlatform>();
    } else if (tag == levels::kTruckTargetTag) {
        auto* target = go.AddComponent<Target>();
        // The number is read from the object's name, after as many characters as the tag has: the
        // tag followed by 2 gives pointer 2. A name without a number there makes std::stoi throw,
        // so the names must keep this form.
        target->pointer = std::stoi(go.name.substr(std::string(levels::kTruckTargetTag).size()));
    }
}

}  // namespace

void BuildLevelGeometryScene(eng::SceneBuild& b, LevelFamily family, int n) {
    const levels::LevelFile* file = LevelOf(family, n);
    // An unknown number or a level marked unplayable adds nothing to the scene. StuntLevelProblem
    // gives the reason for the second case.
    if (!file || !file->playable) return;
    World& w = b.world();
    levels::LevelBuildOptions options;
    options.monsterTruckMode = MonsterTruckMode();
    auto built = levels::BuildLevelGeometry(w, *file, options);
    // The gameplay scene holds the level's spawn, items, finish points and truck set-up.
    for (auto* go : built.finishPoints)
        if (go) w.Destroy(go);
    for (auto* go : built.items)
        if (go) w.Destroy(go);
    for (auto* go : built.boardingZones)
        if (go) w.Destroy(go);
    for (auto* go : built.parkedTrucks)
        if (go) w.Destroy(go);
    // Visits the tree under the root, so tagged triggers get their components at whatever depth
    // they were built. The file pointer stays valid because the level set is never unloaded.
    scene_parts::WalkTree(built.root, [file](GameObject& go) { Equip(go, *file); });
    // At each loop's mouth, the hint for a car too slow to make it round.
    for (const auto& piece : file->geometry.pieces)
        if (const auto* loop = std::get_if<levels::LoopDesc>(&piece)) {
            // Made after the walk above, so these objects do not pass through Equip and receive
            // their component right here.
            auto* go = w.Create("LoopNitroHint", built.root ? &built.root->transform() : nullptr);
            go->transform().SetPosition(loop->position);
            go->transform().SetRotation(eng::Quaternion::Euler(0, loop->yaw, 0));
            go->SetLayer(levels::kTriggerLayer);
            auto* box = go->AddComponent<eng::BoxCollider>();
            box->isTrigger = true;
            // With the centre below, the box covers the loop's full width, from the ground to 3 up
            // and from 2 units before the mouth up to it. These are local axes, so the yaw set
            // above turns the zone with the loop.
            box->size = {loop->width, 3, 2};
            box->center = {0, 1.5f, -1};  // just before the loop starts to climb
            // The threshold is computed from this loop's own description, so loops of different
            // shapes in one level can ask for different speeds.
            go->AddComponent<LoopNitroHint>()->neededSpeedKmh = levels::LoopSpeedKmh(*loop);
        }
}

eng::SceneBuilder LevelGeometrySceneBuilder(LevelFamily family, int n) {
    // Family and number are copied into the function, so it can be kept and run later or more than
    // once. The mode is not copied: it is read when the scene is built.
    return [family, n](eng::SceneBuild& b) { BuildLevelGeometryScene(b, family, n); };
}

void BuildCutSceneScene(eng::SceneBuild& b) {
    World& w = b.world();
    auto* ground = Painted(w, "Road", nullptr, eng::Primitives::Box({12, 1, 260}),
                           Color::FromBytes(60, 60, 66));
    // The road is 260 long and centred at z = 110, so it runs from -20 to 240, and its top is at y
    // = 0. The car starts at z = 0, meets the finish trigger at 200 and then the wall at 230, so
    // both stand on the road in that order.
    ground->transform().SetPosition({0, -0.5f, 110});
    ground->AddComponent<eng::BoxCollider>()->size = {12, 1, 260};
    auto* wall = Painted(w, "CrashWall", nullptr, eng::Primitives::Box({12, 4, 1}), pal::kStop);
    wall->tag = "Crash";
    wall->transform().SetPosition({0, 2, 230});
    wall->AddComponent<eng::BoxCollider>()->size = {12, 4, 1};
    auto* finish = w.Create("Finish");
    finish->tag = "Finish";
    finish->SetLayer(levels::kTriggerLayer);
    finish->transform().SetPosition({0, 2, 200});
    auto* box = finish->AddComponent<eng::BoxCollider>();
    box->size = {12, 4, 2};
    // A trigger lets the car drive through and on to the wall, which is solid.
    box->isTrigger = true;

    auto* car = w.Instantiate(vehicles::StuntVehicleTemplate(vehicles::StuntVehicleDescs()[5]),
                              {0, 0.5f, 0}, eng::Quaternion::identity());
    auto* handler = car->AddComponent<StartCutSceneTriggerHandler>();
    auto* rig = w.Create("CutSceneCamera");
    auto* follow = rig->AddComponent<eng::VehicleCamera>();
    follow->SetTarget(car);
    auto* cam = w.Create("MainCamera", &rig->transform());
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();

    auto* canvas = ui::MakeCanvas(w, "CutSceneCanvas", 10);
    auto* hud = ui::MakeStretched(w, "HUD", canvas);
    ui::MakeButton(w, "Skip", hud, {540, 300}, {160, 60}, "Skip", pal::kNeutral,
                   [h = eng::Ref(handler)] {
                       if (h) h->SkipCutScene();
                   });
    // The logo and the loading panel are placed on the canvas beside the HUD, not inside it, so
    // hiding the HUD with its Skip button does not hide them.
    handler->HUD = hud;
    auto* logo = Label(w, canvas, "Logo", {0, 60}, {900, 140}, "SKYVAULTER", 96);
    logo->gameObject().SetActive(false);
    handler->Logo = &logo->gameObject();
    auto* loading = &ui::MakeFullPanel(w, "LoadingPanel", canvas, pal::kBackdrop)->gameObject();
    Label(w, loading, "Loading", {0, 0}, {600, 80}, "Loading...", 48);
    loading->SetActive(false);
    handler->LoadingPanel = loading;
    // The drive itself: full throttle down the road, by code.
    b.Step([car = eng::Ref(car)] {
        if (!car) return;
        if (auto* vc = car->GetComponent<eng::VehicleController>()) {
            // The driver's input is turned off and outside control turned on before the throttle
            // is written, so full throttle comes from here and not from the keys or pedals. The
            // Ref is tested first because the car may be gone by then.
            vc->canControl = false;
            vc->externallyControlled = true;
            vc->throttleInput = 1;
        }
    });
}

}  // namespace gameplay
