// Level set-up and play loop of the stunt controller: level content, the additive geometry
// scene, the vehicle (or the monster-truck set-up), the clock and the objective pointer.

#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/Scenes.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LevelAds.h"
#include "game/stunt/NitroManager.h"
#include "game/stunt/RaceStartCountDown.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/Target.h"

namespace {

// Builds a level and keeps it running. StartRoutine waits briefly, then Init picks the level,
// switches its objects on, sets the objective count and clock, and starts SpawnPlayer, which loads
// the geometry scene over several frames and then places the vehicle or the on-foot character.
// During play GameTimer counts the limit down once a second and ActivateFinishPoint moves the
// finish from one objective to the next, with FinishCount as the shared position. In monster-truck
// mode, Activetruck and activescndtruck switch player between the character and a truck.
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The status is empty while a level runs, because Awake and StartRoutine reset it, and an empty
// status matches neither word.
bool IsOver(const GameManager& gm) {
    return gm.GameStatus == "Loose" || gm.GameStatus == "Complete";
}

}  // namespace

// Level numbers start at 1, so level 1 is index 0; a number of 0 or past the end of the list gives
// null, which callers must test. The pointer leads into the vector and is invalid once that vector
// is resized.
Level_Data* KZT_GameController::CurrentLevelData() {
    auto& levels =
        GameManager::Instance().currentGameMode == GameMode::GT_STUNTS ? gtStuntsLevels : Levels;
    if (currentLevel < 1 || static_cast<size_t>(currentLevel) > levels.size()) return nullptr;
    return &levels[static_cast<size_t>(currentLevel - 1)];
}

// Takes no notice of the mode: in GT stunts, level 4 still gives Levels[3] and not
// gtStuntsLevels[3]. Use CurrentLevelData where the record must follow the mode.
Level_Data* KZT_GameController::CareerLevelData() {
    if (currentLevel < 1 || static_cast<size_t>(currentLevel) > Levels.size()) return nullptr;
    return &Levels[static_cast<size_t>(currentLevel - 1)];
}

void KZT_GameController::Awake() {
    // GameManager outlives the scene, so the last level's "Loose" or "Complete" would otherwise
    // count as this level's result.
    GameManager::Instance().GameStatus.reset();
    auto& settings = engine().settings();
    if (settings.HasKey("MASTER_VOLUME"))
        eng::AudioListener::SetVolume(settings.GetFloat("MASTER_VOLUME"));
    // Binds the name that StartLevelClock passes to InvokeRepeating. The two strings must stay the
    // same for the clock to tick.
    OnMessage("GameTimer", [this] { GameTimer(); });
}

void KZT_GameController::Start() {
    StartCoroutine(StartRoutine());
}

// The real start of the level, run a tenth of a second after Start. Code that uses instance or
// currentLevel sooner finds them not yet set for this scene.
eng::Routine KZT_GameController::StartRoutine() {
    co_await eng::WaitForSeconds{0.1f};
    auto& gm = GameManager::Instance();
    gm.GameStatus.reset();
    instance = this;
    // Undoes what the previous level may have left behind: a scale of 0 from PauseGame or 0.1 from
    // the end of a level, and paused sound.
    engine().clock().SetTimeScale(1);
    eng::AudioListener::SetPause(false);
    // Kept apart from CurrentPlayer, which UnlockNextCar may raise during the level; NextLevel
    // goes back to this one.
    Selectedplayer = gm.CurrentPlayer;
    Init();
    if (gm.currentGameMode != GameMode::Monster_Truck) {
        Show(carCam, true);
        Show(starCam, false);
        for (auto& t : DummyTruck) Show(t, false);
    } else {
        for (auto& t : DummyTruck) Show(t, true);
        // Monster truck starts on foot, so the car camera and the car controls stay hidden.
        // Activetruck shows the controls again when a truck is taken.
        Show(carCam, false);
        Show(Carcontroller, false);
        Show(humanplayer_controller, false);
    }
    co_await eng::WaitForSeconds{0.5f};
    LevelAds::Get().HideAdaptiveBanner();
    LevelAds::Get().ShowBanner();
}

// The order matters: the level number must be known before its record is used, and ActivateLevel
// must fill LevelTime before LevelSpecificDecisions shows the clock. SpawnPlayer waits inside its
// routine, so the vehicle does not exist yet when Init returns.
void KZT_GameController::Init() {
    if (!GameManager::Instance().Initialized) InitializeGame();
    InitializeAudio(nullptr, "FX_AudioSource");
    // Looks up the object that InitializeAudio has just created under this name, so the call above
    // must come first.
    FX_AudioSource = world().Find("FX_AudioSource");
    SpecifyCurrentLevel();
    InitializeLevel();
    ActivateLevel();
    StartCoroutine(SpawnPlayer());
    LevelSpecificDecisions();
}

// Runs for the first level only, as the Initialized flag stays set in GameManager. Running it
// again would replace the save in memory, with any progress not yet stored. The empty SaveData is
// made first so that LoadProgress has an object to fill.
void KZT_GameController::InitializeGame() {
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

void KZT_GameController::InitializeAudio(eng::GameObject* /*obj*/, const std::string& name) {
    AudioSource_Parent = world().Find("SFXController");
    eng::Transform* parent = AudioSource_Parent ? &AudioSource_Parent->transform() : nullptr;
    if (!parent) eng::LogWarning("No \"SFXController\" in the scene: level sounds play unparented");
    auto* go = world().Create(name, parent);
    if (parent) {
        go->transform().SetPosition(parent->position());
        go->transform().SetRotation(parent->rotation());
    }
    go->AddComponent<eng::AudioSource>()->priority = 128;
}

void KZT_GameController::SpecifyCurrentLevel() {
    currentLevel = GameManager::Instance().CurrentLevel;
    GameManager::CustomDebugLog("platform seesoon");
}

void KZT_GameController::InitializeLevel() {
    Show(Game_Elements.careerLevelComplete, false);
    Show(Game_Elements.FinalComplete, false);
    Show(Game_Elements.LevelFailed, false);
    Show(Game_Elements.GameExit, false);
    Show(Game_Elements.LoadingScreen, false);
    Show(Game_Elements.PauseMenu, false);
    Show(Game_Elements.HelpScreen, false);
    if (auto* lvl = CurrentLevelData())
        for (auto& item : lvl->Items) SetItemPosition(item.Item.get(), item.SpawnPoint.get());
}

void KZT_GameController::SetItemPosition(eng::GameObject* Item, eng::GameObject* Position) {
    if (!Item || !Position) return;
    Item->transform().SetPosition(Position->transform().position());
    Item->transform().SetRotation(Position->transform().rotation());
}

void KZT_GameController::ActivateLevel() {
    auto& gm = GameManager::Instance();
    bool gt = gm.currentGameMode == GameMode::GT_STUNTS;
    auto& levels = gt ? gtStuntsLevels : Levels;
    // Switches on the one object whose number matches and hides the rest: for level 3 that is
    // index 2. The level objects of the list not in use are not touched.
    for (size_t i = 0; i < levels.size(); ++i)
        Show(levels[i].LevelObject, static_cast<int>(i) + 1 == currentLevel);
    // Every mode, GT stunts too, sets the level's own objective count: a count left over from
    // the last level (a lost two-objective level) would hold the car at the finish for ever.
    auto* lvl = CurrentLevelData();
    if (!lvl) {
        eng::LogError("Level " + std::to_string(currentLevel) + " has no level record");
        return;
    }
    gm.Objectives = static_cast<int>(lvl->Objectives.size());
    // The limit in whole seconds, so 2 minutes 30 gives 150. GameTimer relies on it being a whole
    // number.
    if (gm.currentGameMode == GameMode::TIME_TRIAL)
        LevelTime = static_cast<float>(lvl->Minutes * 60 + lvl->Seconds);
}

// Decides whether the level runs against a clock. Outside time trial it hides the timer and
// returns, and StartLevelClock then does nothing even if the start countdown calls it.
void KZT_GameController::LevelSpecificDecisions() {
    if (GameManager::Instance().currentGameMode == GameMode::TIME_TRIAL) {
        if (auto* lvl = CurrentLevelData()) lvl->isTimeBased = true;
        isTimerEnabled = true;
        GameManager::CustomDebugLog("TIMER ENABLE");
        Show(Game_Elements.Timer, true);
    } else {
        isTimerEnabled = false;
        Show(Game_Elements.Timer, false);
    }
    if (!isTimerEnabled) return;
    // The clock starts at "GO!", when the car may move: the countdown starts it. Until then
    // it shows the whole limit. Without a countdown (none in the scene, none in multiplayer)
    // it starts at once.
    ShowClock();
    const bool countdown = StartCountDown && StartCountDown->GetComponent<RaceStartCountDown>() &&
                           GameManager::Instance().currentGameMode != GameMode::MULTIPLAYER;
    if (!countdown) StartLevelClock();
}

void KZT_GameController::StartLevelClock() {
    // The second test keeps a repeated call from setting up another GameTimer, which would take
    // two seconds off the clock each second.
    if (!isTimerEnabled || clockStarted_) return;
    clockStarted_ = true;
    InvokeRepeating("GameTimer", 0, 1);
}

// Splits the seconds left into the text: 95 gives 1 and 35, shown as "01:35". A fraction of a
// second is dropped.
void KZT_GameController::ShowClock() {
    int s = static_cast<int>(LevelTime);
    minutes = s / 60;
    seconds = s % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    time = buf;
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;
}

// One tick of the limit, called once a second after StartLevelClock. It takes off a second, shows
// the clock, warns near the end and reports the loss at zero. Ticks during a pause are skipped,
// not made up later.
void KZT_GameController::GameTimer() {
    if (TimerPaused) return;
    auto& gm = GameManager::Instance();
    bool lost = gm.GameStatus == "Loose";
    // The clock stops at the finish: what is left is what the level is rated on.
    if (gm.GameStatus == "Complete") return;
    if (LevelTime >= 0 && !lost && gm.Objectives > 0) LevelTime -= 1;
    ShowClock();
    // The last 15 seconds turn the text red and switch the warning sound object on. At 16 the
    // clock still looks normal; at 0 the branch below takes over.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = eng::Color(1, 0, 0, 1);
        Show(SFX_Elements.CountDown, true);
        if (gm.Objectives <= 0) Show(SFX_Elements.CountDown, false);
    } else if (LevelTime == 0 && !lost && gm.Objectives > 0) {
        // The exact comparison with 0 works because LevelTime starts as a whole number and falls
        // by 1. The reason passed on is kReasonTimeUp.
        Show(SFX_Elements.CountDown, false);
        gm.GameLoose(0);
    }
}

void KZT_GameController::ShowLoadingTip() {
    if (isLoadingTipShown) return;
    // Set before the tips are checked, so the choice is made once per controller; tips added after
    // a first call without any are not shown.
    isLoadingTipShown = true;
    auto& tips = Game_Elements.tips;
    if (tips.empty() || !Game_Elements.tipTextOnLoading) return;
    int i = engine().random().Range(0, static_cast<int>(tips.size()));
    Game_Elements.tipTextOnLoading->text = "Tip: " + tips[static_cast<size_t>(i)];
}

// Destroys the level objects but keeps the records, so spawn points, objectives and rewards can
// still be looked up by level number.
void KZT_GameController::ActivateFreeMode() {
    Show(Game_Elements.Timer, false);
    for (auto& lvl : Levels)
        if (lvl.LevelObject) world().Destroy(lvl.LevelObject.get());
}

// Moves the finish one objective on. With two objectives, the first call shows point 0 and raises
// FinishCount to 1, the second swaps point 0 for point 1 and raises it to 2, and the third finds 2
// equal to the count and hides point 1.
void KZT_GameController::ActivateFinishPoint() {
    auto* lvl = CareerLevelData();
    if (!lvl) return;
    auto& objs = lvl->Objectives;
    int n = static_cast<int>(objs.size());
    if (FinishCount == 0) {
        if (!objs.empty()) Show(objs[0].FinishPoint, true);
        ShowInstruction();
    } else if (FinishCount == n) {
        Show(objs[static_cast<size_t>(FinishCount - 1)].FinishPoint, false);
    } else if (FinishCount < n) {
        Show(objs[static_cast<size_t>(FinishCount - 1)].FinishPoint, false);
        Show(objs[static_cast<size_t>(FinishCount)].FinishPoint, true);
        ShowInstruction();
    }
}

void KZT_GameController::ShowInstruction() {
    auto* lvl = CareerLevelData();
    if (!lvl || FinishCount < 0 || static_cast<size_t>(FinishCount) >= lvl->Objectives.size())
        return;
    if (Game_Elements.InstructionText)
        Game_Elements.InstructionText->text =
            lvl->Objectives[static_cast<size_t>(FinishCount)].Instruction;
    // Raised after the range check, so it stops at the number of objectives. ActivateFinishPoint
    // relies on that to recognise the last one.
    ++FinishCount;
}

// Loads the level's geometry and then puts the player into it. The waits use real time, so they
// pass whatever the time scale is. Until it has finished, player is empty, and code that uses it
// has to test for that.
eng::Routine KZT_GameController::SpawnPlayer() {
    Show(Game_Elements.LoadingScreen, true);
    co_await eng::WaitForSecondsRealtime{0.1f};
    auto& gm = GameManager::Instance();
    bool gt = gm.currentGameMode == GameMode::GT_STUNTS;
    if (auto* lvl = CurrentLevelData(); lvl && lvl->playerSpawnPoint) {
        spawnPos = lvl->playerSpawnPoint->transform().position();
        spawnRot = lvl->playerSpawnPoint->transform().rotation();
    }
    // The level's geometry scene, loaded beside this one (the build list puts it at level + 7,
    // or level + 32 in GT stunts).
    auto load = engine().scenes().LoadSceneAsync(LevelSceneName(gt, currentLevel),
                                                 eng::LoadSceneMode::Additive);
    while (load.valid() && !load.isDone()) co_await eng::NextFrame{};
    co_await eng::WaitForSecondsRealtime{0.1f};
    Show(Game_Elements.LoadingScreen, false);
    Show(StartCountDown, true);
    Show(StartCountDownCamAnim, true);
    if (gm.currentGameMode != GameMode::Monster_Truck) {
        // A negative CurrentPlayer becomes a very large number in this cast, so the single size
        // test below rejects it too.
        auto index = static_cast<size_t>(gm.CurrentPlayer);
        if (index < allPlayers.size()) {
            player = world().Instantiate(allPlayers[index], spawnPos, spawnRot);
            AnnounceVehicle();
        } else {
            eng::LogError("No vehicle template for player " + std::to_string(gm.CurrentPlayer));
        }
        co_return;
    }
    if (HumanplayerTemplate) {
        Humanplayer = world().Instantiate(HumanplayerTemplate, spawnPos, spawnRot);
        player = Humanplayer;
    }
    auto place = [this](size_t i, eng::Vector3 offset) {
        if (i < DummyTruck.size() && DummyTruck[i])
            DummyTruck[i]->transform().SetPosition(spawnPos + offset);
    };
    place(0, Dummytruckpos);
    // The first truck uses the offset set on the component; the other two use fixed ones. With the
    // spawn point at (100, 0, 50) they stand at (110, 0, 60) and (90, 0, 60). The field keeps the
    // last offset afterwards.
    Dummytruckpos = eng::Vector3(10, 0, 10);
    place(1, Dummytruckpos);
    Dummytruckpos = eng::Vector3(-10, 0, 10);
    place(2, Dummytruckpos);
    // Entries with the same index belong together: the parked truck, the drivable one hidden in
    // its place and the boarding zone beside it. The drivable truck is moved first, since the zone
    // takes its position from it.
    for (size_t i = 0; i < MonsterTruck.size(); ++i) {
        if (i >= DummyTruck.size() || !DummyTruck[i] || !MonsterTruck[i]) continue;
        DummyTruck[i]->SetActive(true);
        MonsterTruck[i]->transform().SetPosition(DummyTruck[i]->transform().position());
        MonsterTruck[i]->SetActive(false);
        if (i < Triggerpos.size() && Triggerpos[i]) {
            Triggerpos[i]->transform().SetPosition(MonsterTruck[i]->transform().position() +
                                                   triggerlocation);
            Triggerpos[i]->SetActive(true);
        }
    }
    StartCoroutine(playeractive());
}

// Leaves the parked trucks to the physics for five real seconds, time to settle on the ground,
// then fixes them in place so that nothing pushes them away.
eng::Routine KZT_GameController::playeractive() {
    co_await eng::WaitForSecondsRealtime{5};
    for (auto& t : DummyTruck)
        if (t) StuntPhysics::Get().SetKinematic(*t, true);
}

// Moves an object while it is switched off, then switches it on at the new place. The arguments
// are taken by value because the routine outlives the call, and references to the caller's
// temporary positions would dangle after the wait.
eng::Routine KZT_GameController::RePositionPlayerDelayed(eng::Ref<eng::GameObject> target,
                                                         eng::Vector3 position,
                                                         eng::Quaternion rotation) {
    if (!target) co_return;
    target->SetActive(false);
    co_await eng::WaitForSeconds{0.1f};
    // Tested again because the target may have been destroyed during the wait.
    if (!target) co_return;
    target->transform().SetPosition(position);
    target->transform().SetRotation(rotation);
    target->SetActive(true);
}

// Call it after player has been set to the new vehicle; otherwise the physics, the camera, the
// finish target and the nitro manager keep working with the old one.
void KZT_GameController::AnnounceVehicle() {
    if (player) StuntPhysics::Get().SetActivePlayerVehicle(player.get());
    if (auto* cam = carCam ? carCam->GetComponentInChildren<eng::VehicleCamera>(true) : nullptr)
        cam->SetTarget(player.get());
    if (Target::instance && player) Target::instance->playerCar = player;
    if (NitroManager::Instance) NitroManager::Instance->FindPlayer();
}

// Puts the player into the truck at currTruck: the parked copy and its zone go, and the drivable
// truck appears in their place. Each list is tested by itself, so a shorter one is skipped. player
// is set before AnnounceVehicle, which reads it.
void KZT_GameController::Activetruck() {
    auto i = static_cast<size_t>(currTruck);
    if (i < DummyTruck.size()) Show(DummyTruck[i], false);
    if (i < Triggerpos.size()) Show(Triggerpos[i], false);
    if (i < MonsterTruck.size()) Show(MonsterTruck[i], true);
    Show(humanplayer_controller, false);
    Show(Carcamera, true);
    Show(Carcontroller, true);
    Show(Humanplayer, false);
    if (i < MonsterTruck.size()) player = MonsterTruck[i];
    AnnounceVehicle();
}

void KZT_GameController::activescndtruck() {
    Show(Carcamera, false);
    Show(Humanplayer, true);
    Show(humanplayer_controller, true);
    // Hides the truck while player still points to it. After the next line the same call would
    // hide the character instead.
    Show(player, false);
    player = Humanplayer;
    Show(Carcontroller, false);
    // Drops the checkpoint reached with the truck, so that a reset on foot uses the level's spawn
    // point.
    SetLastSpawnPoint(nullptr);
    auto* lvl = CurrentLevelData();
    if (lvl && lvl->playerSpawnPoint && player)
        StartCoroutine(RePositionPlayerDelayed(player,
                                               lvl->playerSpawnPoint->transform().position(),
                                               lvl->playerSpawnPoint->transform().rotation()));
}

// Trucks A, B and C raise the count to 3 at targets 0, 1 and 2. If A rolls on to target 1, the
// number fits but A is the last one delivered, so it is refused. At target 3 a truck other than C
// is accepted.
bool KZT_GameController::TakeTruckAt(int pointer, eng::GameObject& truck) {
    if (pointer != trucksDelivered_ || lastDeliveredTruck_.get() == &truck) return false;
    // The finish is accepted without being counted, so trucksDelivered_ never goes above 3.
    if (pointer < 3) {
        ++trucksDelivered_;
        lastDeliveredTruck_ = &truck;
    }
    return true;
}

// Adds game time, which stands still at a scale of 0. IsOver ends the count at the result, so
// ElapsedTime keeps its final value while the end panel is up.
void KZT_GameController::Update() {
    auto& gm = GameManager::Instance();
    if (!TimerPaused && gm.currentGameMode == GameMode::TIME_TRIAL && !IsOver(gm))
        levelElapsedTime += engine().clock().deltaTime();
}
