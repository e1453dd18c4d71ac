// The selection scene: vehicle, mode and environment panels.
#include "content/menus/menu_scenes.h"

#include <memory>

#include "content/menus/menu_scene_parts.h"
#include "content/ui/menu_widgets.h"
#include "content/vehicles/vehicle_look.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ads/AdConsentScript.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/NativeReview.h"
#include "game/ads/PushMessageHandler.h"
#include "game/ads/WarmHotStartManager.h"
#include "game/core/CP_Handler.h"
#include "game/core/Helper.h"
#include "game/core/KZT_CrossPromotion.h"
#include "game/core/KZT_DailyRewards.h"
#include "game/core/ObjectRotator.h"
#include "game/core/SaveData.h"
#include "game/menus/CoinsRewardOfferwall.h"
#include "game/menus/EnvironmentSelection.h"
#include "game/menus/FirstSceneLoader.h"
#include "game/menus/KZT_LevelSelection.h"
#include "game/menus/KZT_MainMenu.h"
#include "game/menus/KZT_PlayerSelection.h"
#include "game/menus/KZT_SplashScreen.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/menus/MenuServices.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/ModeStandIn.h"
#include "game/menus/NoFogOnCamera.h"
#include "game/menus/PanelHandler.h"
#include "game/menus/ResolutionHandler.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/SoundsContinuer.h"
#include "game/menus/SpecialRewardOfferWall.h"
#include "game/menus/SplashLoadingScreen.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/ScreenFader.h"

using eng::GameObject;
using eng::Vector2;
using eng::World;
using namespace menu_ui;
namespace pal = menu_ui::palette;
using namespace menu_scene;

namespace {

// The selection list's texts and prices; each vehicle's look is its stunt template's, in
// the same order.
struct VehicleEntry {
    // Passed to BuildVehicleLook along with the look, and also stored as the entry's Name.
    const char* name;
    // Says how a level-gated vehicle is opened. It stays empty for the free vehicle and those sold
    // for coins.
    const char* info;
    int speed, handling, acceleration;
    bool locked;
    // 0 for the free first vehicle and for the level-gated ones, so a price of 0 on a locked row
    // does not mean it is free.
    int price;
    // Career levels needed, matching the number in the info text; -1 where no level count applies.
    int levelRequired;
};

// The list is built on the first call and shared from then on, so the returned reference stays
// valid. A row's position matters: the scene builder uses the same index for this list and for the
// stunt templates, so a row added or moved here needs the same change there.
const std::vector<VehicleEntry>& Vehicles() {
    static const std::vector<VehicleEntry> list = {
        {"Street Comet", "", 220, 70, 90, false, 0, -1},
        {"Red Arrow", "", 250, 75, 100, true, 500, -1},
        {"Dune Runner", "", 230, 85, 95, true, 1500, -1},
        {"Night Falcon", "", 280, 80, 120, true, 3000, -1},
        {"Mountain Beast", "Clear 10 levels of Career Mode to unlock", 200, 60, 110, true, 0, 10},
        {"Sky Vaulter GT", "Clear 20 levels of Career Mode to unlock", 330, 95, 140, true, 0, 20},
    };
    return list;
}

// One cell of the mode grid. The name is also the stem of the "Video" button's name on the three
// modes that can be opened by watching videos.
struct ModeButtonDef {
    const char* name;
    const char* caption;
    // Any other number is handed to ModesLockedAction when the cover is clicked. It is not the
    // grid index: ZIGZAG is cell 7 but uses message 6.
    int lockMessage;  // 0: no lock cover
};

}  // namespace

// Builds the whole garage in one pass and wires it into a single KZT_PlayerSelection component,
// which the buttons then call. The showroom and vehicle models come first, then one canvas with
// the vehicle, mode and environment panels, their dialogs and the loading overlay. The mode and
// environment panels are switched off once filled, so the scene opens on the vehicles. Button
// handlers outlive this function, so they capture by value and never refer to its locals.
void BuildPlayerSelectionScene(eng::SceneBuild& b) {
    World& w = b.world();
    // The showroom: camera, light, turntable.
    auto* camGo = w.Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = pal::kBackdrop;
    camGo->transform().SetPosition({0, 2.6f, -8.5f});
    // The position has to be set first, since the viewing direction is worked out from it. The
    // target lies slightly above the origin, where the turntable stands.
    camGo->transform().LookAt({0, 0.9f, 0});
    camGo->AddComponent<NoFogOnCamera>()->AllowFog = false;  // the showroom is never hazy
    w.Create("Sun")->AddComponent<eng::Light>();
    auto* floor = w.Create("Turntable");
    auto* floorMesh = floor->AddComponent<eng::MeshRenderer>();
    floorMesh->mesh = eng::Primitives::Cylinder(4.0f, 0.2f, 48);
    floorMesh->color = eng::Color::FromBytes(45, 60, 95);
    auto* drop = w.Create("VehicleDropPosition");
    drop->transform().SetPosition({0, 0.1f, 0});
    MenuMusic(w);

    auto* selection = w.Create("PlayerSelection")->AddComponent<KZT_PlayerSelection>();
    // The handlers copy this reference rather than the raw pointer and test it before each call,
    // so a click does nothing once the component is gone.
    eng::Ref<KZT_PlayerSelection> ps(selection);
    selection->PreviousScene = Scenes::MainMenu;
    selection->NextScene = Scenes::LevelSelection;
    selection->newmod = Scenes::GT_Level;
    selection->zigzag = Scenes::Zigzag;
    selection->vehicleDropPosition = drop;
    // The index runs through both lists, so StuntVehicleDescs needs at least as many entries as
    // Vehicles, in the same order. Players ends up in that order too.
    for (size_t i = 0; i < Vehicles().size(); ++i) {
        const VehicleEntry& v = Vehicles()[i];
        // All the models are built up front, one per entry, rather than when a vehicle is picked.
        GameObject* model = BuildVehicleLook(w, v.name, vehicles::StuntVehicleDescs()[i].look);
        auto* spin = model->AddComponent<ObjectRotator>();
        spin->RotateAxis = ObjectRotator::Axis::Y;
        spin->RotarSpeed = 30;
        PlayerAttributes p;
        p.Name = v.name, p.Info = v.info, p.PlayerObject = model;
        p.Speed = v.speed, p.Handling = v.handling, p.Acceleration = v.acceleration;
        // This is the starting state from the table. For example, Mountain Beast goes in locked
        // with price 0 and level 10, Red Arrow locked with price 500 and level -1.
        p.Locked = v.locked, p.cashPrice = v.price, p.LevelRequired = v.levelRequired;
        selection->Players.push_back(p);
    }

    auto* canvas = MakeCanvas(w, "Canvas");
    // Must stay a reference: the assignments below fill the component's own struct, and a copy
    // would leave it without its widgets.
    auto& ui = selection->Selection_UI;
    ui.availableCashText = TopBar(w, canvas, "GARAGE");
    // Parented to the canvas and not to a panel, so it remains while the panels are swapped. The
    // three panels all name it in their focus setup.
    auto* back = MakeButton(
        w, "BackButton", canvas, {-570, 320}, {110, 56}, "BACK", pal::kStop,
        [ps] {
            if (ps) ps->BackBtn();
        },
        22);

    // Vehicle panel.
    auto* vehiclePanel = MakeStretched(w, "VehiclePanel", canvas);
    selection->playerSelectionPanel = vehiclePanel;
    // A layer of its own inside the panel, so the vehicle controls can be hidden while the panel
    // itself stays active.
    auto* controls = MakeStretched(w, "VehicleControls", vehiclePanel);
    selection->playerUi = controls;
    ui.nameText = MakeLabel(w, "VehicleName", controls, {0, 230}, {700, 60}, "", 44);
    ui.nameText->fontStyle = eng::FontStyle::Bold;
    auto* stats = MakePanel(w, "StatsCard", controls, {-470, 40}, {300, 230}, pal::kPanel);
    // The card is only decoration and must not catch pointer input. The same setting recurs on the
    // badges, tags, frames and backdrops below.
    stats->raycastTarget = false;
    const char* statNames[] = {"SPEED", "HANDLING", "ACCELERATION"};
    eng::Image* bars[3];
    for (int i = 0; i < 3; ++i) {
        // Rows are 65 apart: y is 70, 5 and -60. The label goes 18 above and the bar 10 below, so
        // the first row has its label at 88 and its bar at 60.
        const float y = 70.0f - 65.0f * static_cast<float>(i);
        MakeLabel(w, std::string(statNames[i]) + "Label", Go(stats), {0, y + 18}, {260, 28},
                  statNames[i], 20, eng::TextAnchor::MiddleLeft);
        bars[i] = MakeBar(w, std::string(statNames[i]) + "Bar", Go(stats), {0, y - 10}, {260, 16},
                          pal::kAccent);
    }
    // The bars follow the order of statNames, so reordering those names means changing this line
    // too.
    ui.Speed_Bar = bars[0], ui.Handling_Bar = bars[1], ui.Acceleration_Bar = bars[2];
    ui.PrevBtn = Go(MakeButton(
        w, "PrevVehicle", controls, {-250, 0}, {90, 90}, "<", pal::kNeutral,
        [ps] {
            if (ps) ps->Previous();
        },
        44));
    ui.NextBtn = Go(MakeButton(
        w, "NextVehicle", controls, {250, 0}, {90, 90}, ">", pal::kNeutral,
        [ps] {
            if (ps) ps->Next();
        },
        44));
    auto* lockBadge = MakePanel(w, "LockedIndicator", controls, {0, -175}, {240, 48}, pal::kLock);
    lockBadge->raycastTarget = false;
    MakeLabel(w, "LockedIndicatorText", Go(lockBadge), {0, 0}, {220, 40}, "LOCKED", 26,
              eng::TextAnchor::MiddleCenter, pal::kGold);
    ui.lockedIndicator = lockBadge;
    ui.InfoText = MakeLabel(w, "VehicleInfo", controls, {0, -215}, {800, 36}, "", 24,
                            eng::TextAnchor::MiddleCenter, pal::kGold);
    // Shares its position and size with the buy button further down. Both are stored in the
    // component, and only one of them can usefully be shown at a time.
    ui.PlayLevelsBtn = MakeButton(
        w, "SelectVehicle", controls, {380, -280}, {340, 86}, "SELECT", pal::kGo,
        [ps] {
            if (ps) ps->onPlayerSelectionNextClick();
        },
        36);
    // Dialog returns the full veil and the box inside it. Buttons are parented to the box, while
    // showing and hiding is done on the veil so that both go together.
    auto [buyVeil, buyBox] = Dialog(w, canvas, "BuyDialog", "Buy this vehicle?");
    auto [poorVeil, poorBox] =
        Dialog(w, canvas, "NotEnoughCoins", "Not enough coins!\nWin levels to earn more.");
    // Plain copies for the handlers, because C++17 does not let a lambda capture a structured
    // binding by name.
    GameObject* bv = buyVeil;
    GameObject* pv = poorVeil;
    // Only opens the question; nothing is bought until BUY is pressed in the dialog. The "0" is
    // the caption it starts with.
    ui.buyBtn = MakeButton(
        w, "BuyVehicle", controls, {380, -280}, {340, 86}, "0", pal::kAccent,
        [bv] { bv->SetActive(true); }, 36);
    ui.buyDialog = buyVeil;
    // The not-enough-coins veil goes along as an argument for the purchase call. This handler does
    // not close the buy dialog itself.
    MakeButton(w, "BuyYes", buyBox, {-140, -90}, {220, 70}, "BUY", pal::kGo, [ps, pv] {
        if (ps) ps->BuyCurrentPlayerWithCashPrice(pv);
    });
    auto* buyNo = MakeButton(w, "BuyNo", buyBox, {140, -90}, {220, 70}, "CANCEL", pal::kStop,
                             [bv] { bv->SetActive(false); });
    // CANCEL is given in both button places, where the panels name a main button and the back
    // button, so BUY is not named here at all.
    AddPanelFocus(buyVeil, buyNo, buyNo);
    GameObject* controlsGo = controls;
    // The buy dialog may still be open beneath this message, so OK closes both and switches the
    // vehicle controls back on. Hiding just this veil could leave the player facing the buy
    // question again.
    auto* poorOk = MakeButton(w, "NotEnoughOk", poorBox, {0, -90}, {220, 70}, "OK", pal::kGo,
                              [pv, bv, controlsGo] {
                                  pv->SetActive(false);
                                  bv->SetActive(false);
                                  controlsGo->SetActive(true);
                              });
    AddPanelFocus(poorVeil, poorOk, poorOk);
    AddPanelFocus(vehiclePanel, ui.PlayLevelsBtn.get(), back);

    // Mode panel: a 3 x 3 grid; gated buttons carry their lock cover as first child.
    auto* modePanel = MakeStretched(w, "ModePanel", canvas);
    // Made before the other children of the panel so that it lies behind them. Centred at -40 and
    // 640 high, it reaches up to y 280, which leaves the back button, from 292 to 348, uncovered.
    MakePanel(w, "ModeBackdrop", modePanel, {0, -40}, {1280, 640}, pal::kBackdrop)->raycastTarget =
        false;
    MakeLabel(w, "ModeTitle", modePanel, {0, 240}, {700, 60}, "SELECT MODE", 44)->fontStyle =
        eng::FontStyle::Bold;
    // The position in this table is the mode's index for the rest of the function: the actions,
    // the button array and the index lists below all rely on it.
    const ModeButtonDef modeDefs[9] = {
        {"ModeCareer", "CAREER", 0},           {"ModeFree", "FREE DRIVE", 1},
        {"ModeTimeTrial", "TIME TRIAL", 2},    {"ModeGtStunts", "GT STUNTS", 3},
        {"ModeMonster", "MONSTER TRUCK", 4},   {"ModeSuperHero", "SUPER HERO", 0},
        {"ModeSuperHeroTime", "HERO TIME", 5}, {"ModeZigzag", "ZIGZAG", 6},
        {"ModeOpenWorld", "OPEN WORLD", 0}};
    // One handler per row of modeDefs, in the same order. The first five pass their index to
    // onModeButtonclick; the last four each have a method of their own.
    std::function<void()> actions[9] = {[ps] {
                                            if (ps) ps->onModeButtonclick(0);
                                        },
                                        [ps] {
                                            if (ps) ps->onModeButtonclick(1);
                                        },
                                        [ps] {
                                            if (ps) ps->onModeButtonclick(2);
                                        },
                                        [ps] {
                                            if (ps) ps->onModeButtonclick(3);
                                        },
                                        [ps] {
                                            if (ps) ps->onModeButtonclick(4);
                                        },
                                        [ps] {
                                            if (ps) ps->loadscenefornewmod();
                                        },
                                        [ps] {
                                            if (ps) ps->loadscenefornewmodTimer();
                                        },
                                        [ps] {
                                            if (ps) ps->loadsceneForZigZigmod();
                                        },
                                        [ps] {
                                            if (ps) ps->LoadVandor_Mode();
                                        }};
    eng::Button* modeButtons[9];
    for (int i = 0; i < 9; ++i) {
        // Column is i % 3 and row is i / 3. HERO TIME, with i = 6, lands in column 0 of row 2, at
        // x -340 and y -180.
        const Vector2 pos{-340.0f + 340.0f * static_cast<float>(i % 3),
                          120.0f - 150.0f * static_cast<float>(i / 3)};
        // In effect this is i >= 4: the first four modes are neutral and the rest take the accent
        // colour.
        const eng::Color colour = i >= 5 || i == 4 ? pal::kAccent : pal::kNeutral;
        auto* btn =
            MakeButton(w, modeDefs[i].name, modePanel, pos, {310, 130}, "", colour, actions[i]);
        // Zero skips the cover altogether. It has to be made before the caption and tags to remain
        // the button's first child. It carries its own handler, so clicking a locked mode asks for
        // the lock message instead of starting the mode.
        if (const int no = modeDefs[i].lockMessage)
            MakeLockCover(w, "Lock", Go(btn),
                          [ps, no] {
                              if (ps) ps->ModesLockedAction(no);
                          },
                          {0, 44});
        Caption(w, Go(btn), modeDefs[i].caption, 30);
        modeButtons[i] = btn;
    }
    // The layout switch: the new order tags the extra modes "NEW!", the old one shows plain
    // captions under them.
    for (int i : {5, 6, 7, 8}) {
        auto* tag = MakePanel(w, "NewTag", Go(modeButtons[i]), {110, 50}, {90, 30}, pal::kStop);
        tag->raycastTarget = false;
        MakeLabel(w, "NewTagText", Go(tag), {0, 0}, {90, 30}, "NEW!", 18);
        auto* plain =
            MakeLabel(w, "ModeHint", Go(modeButtons[i]), {0, -45}, {300, 26}, "extra mode", 18);
        // Both lists grow together, so the same position in each belongs to the same button: entry
        // 0 is SUPER HERO, entry 3 is OPEN WORLD.
        selection->NewModesOrder.emplace_back(Go(tag));
        selection->OldModesOrder.emplace_back(Go(plain));
    }
    // Just the first four modes, at the same positions as the indexes their handlers pass to
    // onModeButtonclick.
    ui.ModeSelectionBtns = {modeButtons[0], modeButtons[1], modeButtons[2], modeButtons[3]};
    // Matches the isLocked entries made below. MONSTER TRUCK also has a lock cover, but its button
    // is left interactable here.
    for (int i : {1, 2, 3}) modeButtons[i]->interactable = false;
    // Free drive, time trial and GT stunts open with the career (levels 5, 10, 15) or sooner
    // for watched rewarded videos (2, 3, 4): a "watch" button over each lock, and the
    // remaining count kept in the save file.
    auto* unlocks =
        w.Create("ModeSelection", &modePanel->transform())->AddComponent<ModeSelection>();
    struct VideoGate {
        // Index into modeButtons and modeDefs, not into _gameModes.
        int button;
        GameMode mode;
        // Two separate ways to open the mode: career levels passed, or rewarded videos watched.
        int level, videos;
    };
    for (VideoGate g :
         {VideoGate{1, GameMode::FREE, 5, 2}, VideoGate{2, GameMode::TIME_TRIAL, 10, 3},
          VideoGate{3, GameMode::GT_STUNTS, 15, 4}}) {
        GameObject* btn = Go(modeButtons[g.button]);
        auto* desc = MakeLabel(w, "Description", btn, {-70, -36}, {160, 50}, "", 14);
        desc->raycastTarget = false;
        // Read before the entry is pushed at the end of this pass, so it equals the place the
        // entry will take. FREE DRIVE is button 1 but entry 0; moving the push above this line
        // would shift the indexes by one.
        const int index = static_cast<int>(unlocks->_gameModes.size());
        eng::Ref<ModeSelection> ms(unlocks);
        // The video is counted in the inner callback handed to ShowRewardedVideo, not on the
        // click. That callback may run later, so it holds its own copy of the reference and tests
        // it again.
        auto* watch = MakeButton(
            w, std::string(modeDefs[g.button].name) + "Video", btn, {78, -38}, {140, 46}, "",
            pal::kGo,
            [ms, index] {
                MenuServices::Get().ShowRewardedVideo([ms, index] {
                    if (ms) ms->ConsumeRewardedVideoForMode(index);
                });
            },
            14);
        GameModeEntry e;
        e.mode = g.mode;
        e.modeBtn = modeButtons[g.button];
        e.rewardedVideoButton = Go(watch);
        e.isLocked = true;
        // For time trial this gives 10 career levels on one line and 3 videos on the other.
        e.unlockMechanisms = {
            {ModeUnlockType::LevelPassed, LevelPassedType::CareerModeLevels, g.level},
            {ModeUnlockType::RewardedVideo, LevelPassedType::CareerModeLevels, g.videos}};
        unlocks->_gameModes.push_back(e);
    }
    selection->modeUnlocks = unlocks;
    // These three buttons are handed over one by one, picked by grid index: 4 is MONSTER TRUCK, 6
    // is HERO TIME and 7 is ZIGZAG.
    selection->MonsterModeUnlock = Go(modeButtons[4]);
    selection->SuperheroUltimateMode = Go(modeButtons[6]);
    selection->ZigZagMode = Go(modeButtons[7]);
    selection->modeSelectionPanel = modePanel;
    AddPanelFocus(modePanel, modeButtons[0], back);
    // Switched off only after its children and references are in place.
    modePanel->SetActive(false);

    auto [lockVeil, lockBox] = Dialog(w, canvas, "ModesLockedMessagePanel", "");
    ui.ModesLockedMessagePanel = lockVeil;
    // The dialog is created with an empty text, and this label takes the message, since it differs
    // from mode to mode.
    ui.ModesLockedMessageTxt = MakeLabel(w, "ModesLockedMessageTxt", lockBox, {0, 30}, {560, 120},
                                         "", 30, eng::TextAnchor::MiddleCenter, pal::kGold);
    // Closing goes through the component rather than hiding the veil directly as the buy dialog's
    // CANCEL does.
    auto* lockOk =
        MakeButton(w, "ModesLockedOk", lockBox, {0, -100}, {220, 70}, "OK", pal::kGo, [ps] {
            if (ps) ps->ModesLockedBack();
        });
    AddPanelFocus(lockVeil, lockOk, lockOk);

    // Environment panel: five cards, locked ones veiled with their hint below.
    auto* envPanel = MakeStretched(w, "EnvironmentPanel", canvas);
    MakePanel(w, "EnvBackdrop", envPanel, {0, -40}, {1280, 640}, pal::kBackdrop)->raycastTarget =
        false;
    MakeLabel(w, "EnvTitle", envPanel, {0, 240}, {700, 60}, "SELECT ENVIRONMENT", 44)->fontStyle =
        eng::FontStyle::Bold;
    // Sits on the panel object itself, so it is switched off and on together with the panel.
    auto* envSel = envPanel->AddComponent<EnvironmentSelection>();
    eng::Ref<EnvironmentSelection> es(envSel);
    struct EnvDef {
        EnvironmentEnum env;
        const char* caption;
        eng::Color colour;
        // Levels needed in each of four modes before the card opens. CITY, for example, lists 3
        // career, 2 GT stunts, 3 climb and 3 multiplayer levels; SUNNY has zeros throughout.
        int career, gt, climb, multi;
    };
    const EnvDef envs[5] = {
        {EnvironmentEnum::SUNNY, "SUNNY", eng::Color::FromBytes(80, 170, 240), 0, 0, 0, 0},
        {EnvironmentEnum::CITY, "CITY", eng::Color::FromBytes(120, 120, 140), 3, 2, 3, 3},
        {EnvironmentEnum::DESSERT, "DESERT", eng::Color::FromBytes(220, 170, 80), 6, 4, 6, 6},
        {EnvironmentEnum::NIGHT, "NIGHT", eng::Color::FromBytes(40, 40, 90), 10, 6, 10, 10},
        {EnvironmentEnum::MOUNTAINS, "MOUNTAINS", eng::Color::FromBytes(90, 140, 90), 15, 8, 15,
         15}};
    eng::Button* firstEnv = nullptr;
    // A frame around the picked card, so the choice shows before continuing.
    auto frames = std::make_shared<std::vector<eng::Ref<GameObject>>>();
    for (int i = 0; i < 5; ++i) {
        const int value = static_cast<int>(envs[i].env);
        // The frame is 236 wide against the card's 220, which leaves a rim of 8 on each side. It
        // is made before the card so that it lies behind it. With cards 240 apart, neighbouring
        // frames keep a gap of 4.
        auto* frame =
            MakePanel(w, std::string("EnvFrame") + envs[i].caption, envPanel,
                      {-480.0f + 240.0f * static_cast<float>(i), 40}, {236, 236}, pal::kGold);
        frame->raycastTarget = false;
        // No card is marked until one is clicked.
        Go(frame)->SetActive(false);
        // The list is still growing while the handlers are made. They share it through the
        // pointer, so the first card's handler also sees the four frames added after it; a copy of
        // the vector would hold only the first.
        frames->emplace_back(Go(frame));
        auto* btn = MakeButton(w, std::string("Env") + envs[i].caption, envPanel,
                               {-480.0f + 240.0f * static_cast<float>(i), 40}, {220, 220}, "",
                               envs[i].colour, [es, value, frames, i] {
                                   // Passes the enum value to the component, then goes through the
                                   // frames and leaves just this card's one active. The frame
                                   // follows the slot i, not the enum value, so the two need not
                                   // agree.
                                   if (es) es->SelectEnvironment(value);
                                   for (size_t k = 0; k < frames->size(); ++k)
                                       if (auto* f = (*frames)[k].get())
                                           f->SetActive(static_cast<int>(k) == i);
                               });
        // Made without a click handler, unlike the mode covers, and again ahead of the caption.
        MakeLockCover(w, "Lock", Go(btn));
        Caption(w, Go(btn), envs[i].caption, 28, {0, 60});
        // The card reaches 110 below its centre and this label starts at 120, so the hint stands
        // clear under the card.
        MakeLabel(w, "TextInfo", Go(btn), {0, -140}, {230, 40}, "", 20,
                  eng::TextAnchor::MiddleCenter, pal::kGold);
        GameplayEnvironment e;
        e.environmentType = envs[i].env;
        e.environmentSelectBtn = btn;
        e.unlockAfterCareerLevels = envs[i].career;
        e.unlockAfterGtStuntsLevels = envs[i].gt;
        e.unlockAfterMountainClimbLevels = envs[i].climb;
        e.unlockAfterMultiplayerLevels = envs[i].multi;
        envSel->environments.push_back(e);
        // Keeps the first card, SUNNY, for the focus setup after the loop.
        if (!firstEnv) firstEnv = btn;
    }
    MakeButton(
        w, "EnvironmentNext", envPanel, {420, -270}, {340, 86}, "CONTINUE", pal::kGo,
        [ps] {
            if (ps) ps->onEnvironmentNextClick();
        },
        36);
    AddPanelFocus(envPanel, firstEnv, back);
    selection->environmentSelectionpanel = envPanel;
    envPanel->SetActive(false);

    // MakeLoadingOverlay returns the overlay and hands back its slider through this pointer, so
    // the call has to come before FillBar is set.
    eng::Slider* fill = nullptr;
    ui.LoadingScreen = MakeLoadingOverlay(w, canvas, &fill);
    ui.FillBar = fill;
}
