/*
 * Runs one level from scene start to result panel. Start bounds the level number, prepares the
 * level's objects and starts ActivateLevel, which loads the level scene on top of this one and
 * leads to StartLevelAfterSceneLoad; that spawns the vehicle directly or through a cut-scene.
 * During play, OnLevelCheck moves from one finish point to the next, and GameTimer can lose a
 * timed level. Endings go through OnLevelStatus, with levelEnded_ keeping a second one out. The
 * level number, objective count and win or loss status live in GameManagernew, so they must be up
 * to date before OnLevelCheck runs.
 */
#include "game/gen2/KZT_GameControllernew.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/animation_player.h"
#include "engine/anim/timeline.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/Saturating.h"
#include "game/gen2/ExtraModesMenu.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/LevelManager1.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"
#include "game/menus/MenuCommon.h"

namespace {

// May be null; the callers below then skip their camera, control and interface steps and carry on
// with the level.
LevelManager1* Manager() {
    return LevelManager1::instance.get();
}

// An unassigned reference is skipped, so a scene may leave out optional panels and sounds.
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Without save data the sub-mode falls back to career, which also decides the level scene's name
// and the level count.
int KZT_GameControllernew::ModeNo() const {
    return SaveDatanew::Instance ? SaveDatanew::Instance->ModeNo : sub_modes::kCareer;
}

// Career and random career share PlayableLevels through the default case. Start, NextLevel and
// LoadScene use this count as their upper bound.
int KZT_GameControllernew::LevelCountOfMode() const {
    switch (ModeNo()) {
        case sub_modes::kRamps:
            return SkyvaultLevels;
        case sub_modes::kMultiplayer:
            return MultiplayerLevels;
        case sub_modes::kEndless:
            return 1;
        default:
            return PlayableLevels;
    }
}

// Level numbers are 1-based and the list 0-based: level 3 is Levels[2]. The pointer refers into
// the vector, so it must not be kept across a change to Levels.
Level_Data* KZT_GameControllernew::CurrentLevelData() {
    if (currentLevel < 1 || static_cast<size_t>(currentLevel) > Levels.size()) return nullptr;
    return &Levels[static_cast<size_t>(currentLevel - 1)];
}

void KZT_GameControllernew::Awake() {
    Instance = this;
    if (!GameManagernew::Instance().Initialized) InitializeGame();
    // The timed calls below find their handler by these strings, so a renamed message must change
    // in both places.
    OnMessage("GameTimer", [this] { GameTimer(); });
    OnMessage("enableSkipBtnDelayed", [this] { enableSkipBtnDelayed(); });
    OnMessage("UpdateRaceResults", [this] { UpdateRaceResults(); });
}

void KZT_GameControllernew::InitializeGame() {
    second_gen::InitializeGame();
}

// The status left by the previous level is cleared first, because GameManagernew outlives the
// scene and an old "Loose" would make OnLevelCheck treat the new level as lost.
void KZT_GameControllernew::Start() {
    GameManagernew& gm = GameManagernew::Instance();
    gm.GameStatus.reset();
    gm.fail = false;
    gm.Drag = false;
    // The clock waits for "GO!".
    gm.TimeStart = false;
    gm.Crash = false;
    engine().clock().SetTimeScale(1);
    eng::AudioListener::SetPause(false);

    // A level number outside the sub-mode's list would index past its records (0 before
    // anything set it): the nearest level of the list is played instead.
    const int count = LevelCountOfMode();
    if (gm.CurrentLevel < 1 || gm.CurrentLevel > count) {
        // With 10 levels, a request for 12 plays 10 and a request for 0 plays 1. The inner max
        // keeps the upper bound from dropping below the lower one, which std::clamp does not
        // allow.
        const int bounded = std::clamp(gm.CurrentLevel, 1, std::max(1, count));
        eng::LogWarning("Level " + std::to_string(gm.CurrentLevel) +
                        " is not a level of sub-mode " + std::to_string(ModeNo()) +
                        ": playing level " + std::to_string(bounded));
        gm.CurrentLevel = bounded;
    }
    currentLevel = gm.CurrentLevel;
    currentPlayer = gm.CurrentPlayer;
    // Free mode replaces the chosen vehicle with a random one for this level only;
    // gm.CurrentPlayer keeps the choice.
    if (gm.onFreeMode && !Players.empty())
        currentPlayer = engine().random().Range(0, static_cast<int>(Players.size()));
    StartLevel = gm.CurrentLevel;

    // A level whose record says it is timed runs its clock (from "GO!"); the others hide it.
    Level_Data* level = CurrentLevelData();
    // True only when a level record exists, which is why the clock setup at the end of Start reads
    // level without a null test.
    isTimerEnabled = level && level->isTimeBased && ModeNo() != sub_modes::kEndless;
    SetActive(Game_Elements.Timer, isTimerEnabled);

    AudioSource_Parent = world().Find("SFXController");
    if (AudioSource_Parent) {
        auto* fx = world().Create("FX_AudioSource", &AudioSource_Parent->transform());
        fx->transform().SetPosition(AudioSource_Parent->transform().position());
        fx->transform().SetRotation(AudioSource_Parent->transform().rotation());
        fx->AddComponent<eng::AudioSource>()->priority = 128;
    }
    // Looked up by name, so it finds the source just created under "SFXController". If there is
    // none, PlayFx stays silent.
    FX_AudioSource = world().Find("FX_AudioSource");

    // Endless play has no level scene or finish points to set up. For the others, InitializeLevel
    // must run before ActivateFinishPoint, since it hides every finish point and would hide the
    // first one again.
    if (ModeNo() != sub_modes::kEndless) {
        InitializeLevel();
        StartCoroutine("ActivateLevel", ActivateLevel());
        if (level && !level->Objectives.empty()) ActivateFinishPoint();
    }
    // The clock shows the level's full time until it starts at "GO!" (it ticks from now on,
    // and a clock still at 0 would read as run out).
    if (isTimerEnabled) {
        // A record of 2 minutes and 30 seconds gives 150.
        LevelTime = static_cast<float>(level->Seconds + 60 * level->Minutes);
        InvokeRepeating("GameTimer", 0, 1);
    }
}

// Puts the scene into its state before play: panels and vehicles hidden, finish points off, items
// at their spawn points. Missing data is only logged, so an incomplete level still starts.
void KZT_GameControllernew::InitializeLevel() {
    engine().clock().SetTimeScale(1);
    SetActive(Game_Elements.FinalComplete, false);
    SetActive(Game_Elements.careerLevelComplete, false);
    SetActive(Game_Elements.LevelFailed, false);
    SetActive(Game_Elements.LoadingScreen, false);
    SetActive(Game_Elements.PauseMenu, false);
    if (Players.empty())
        eng::LogError("No Players have been assigned in the inspector !");
    else
        for (auto& p : Players) SetActive(p.PlayerObject, false);
    Level_Data* level = CurrentLevelData();
    if (!level) return;
    for (size_t i = 0; i < level->Objectives.size(); ++i) {
        auto& o = level->Objectives[i];
        SetActive(o.FinishPoint, false);
        if (o.Instruction.empty())
            eng::LogWarning("Please write insctruction for Level->" + std::to_string(currentLevel) +
                            " Objective->" + std::to_string(i + 1) + " in the inspector !");
    }
    // An item without a spawn point stays where the scene placed it.
    for (auto& item : level->Items)
        if (item.Item && item.SpawnPoint) {
            item.Item->transform().SetPosition(item.SpawnPoint->transform().position());
            item.Item->transform().SetRotation(item.SpawnPoint->transform().rotation());
        }
    if (level->GiveReward && level->RewardLevels.empty())
        eng::LogError("No Rewards have been defined in the inspector !");
}

// Loads the level scene, then plays its intro if it has one. Each way through ends in
// StartLevelAfterSceneLoad, even when the scene is not in the build, so the player is not left
// waiting for a level that cannot load.
eng::Routine KZT_GameControllernew::ActivateLevel() {
    const std::string name = sub_modes::LevelSceneName(ModeNo(), currentLevel);
    if (engine().scenes().BuildIndexOf(name) < 0) {
        eng::LogError("The level scene \"" + name + "\" is not in the build");
        StartLevelAfterSceneLoad();
        co_return;
    }
    levelLoad_ = engine().scenes().LoadSceneAsync(name, eng::LoadSceneMode::Additive);
    while (!levelLoad_.isDone()) co_await eng::NextFrame{};
    co_await eng::WaitForSeconds{0.2f};
    // The intro object is found by tag, so the search has to come after the load. A level without
    // one, or whose object has no AnimationPlayer, starts at once.
    eng::GameObject* anim = world().FindWithTag("LevelAnim");
    auto* player = anim ? anim->GetComponent<eng::AnimationPlayer>() : nullptr;
    if (!player) {
        StartLevelAfterSceneLoad();
        co_return;
    }
    Invoke("enableSkipBtnDelayed", 3);
    // Kept in a member so that StartLevelAfterSceneLoad can hide the intro too when it is reached
    // before the animation has run out.
    go = anim;
    if (auto* m = Manager()) {
        SetActive(m->CarPlayer_Cam, false);
        SetActive(m->UI, false);
    }
    co_await eng::WaitForSeconds{player->currentLength(0)};
    if (go) go->SetActive(false);
    // Does nothing if the level was already started during the wait.
    StartLevelAfterSceneLoad();
}

// Takes effect once per scene; the flag is set before anything is spawned, so a second call cannot
// bring a second vehicle or countdown. Levels 2 and 3 of the career-like sub-modes leave spawning
// and the countdown to their cut-scenes, while the others spawn here.
void KZT_GameControllernew::StartLevelAfterSceneLoad() {
    if (isLevelStarted) return;
    LevelManager1* m = Manager();
    if (m) SetActive(m->CarPlayer_Cam, true);
    isLevelStarted = true;
    if (go) go->SetActive(false);
    const int mode = ModeNo();
    const bool careerLike =
        mode == sub_modes::kCareer || mode == sub_modes::kRamps || mode == sub_modes::kCareerRandom;
    GameManagernew& gm = GameManagernew::Instance();
    if (careerLike && gm.CurrentLevel == 2) {
        StartCoroutine("Level2CutScene", Level2CutScene());
    } else if (careerLike && gm.CurrentLevel == 3) {
        StartCoroutine("Level3CutScene", Level3CutScene());
    } else {
        SpawnPlayers();
        if (m) {
            SetActive(m->UI, true);
            if (mode != sub_modes::kMultiplayer) {
                // Level 1 shows the tutorial in place of the countdown that GameStrt begins.
                if (gm.CurrentLevel == 1)
                    SetActive(m->Tutorial, true);
                else
                    m->GameStrt();
            } else {
                m->GameStrt();  // the race starts on its countdown too
            }
        }
    }
    Level_Data* level = CurrentLevelData();
    const int objectives = level ? static_cast<int>(level->Objectives.size()) : 0;
    // OnLevelCheck later reads this count to tell an intermediate objective from the last one. A
    // level without a record gets 0.
    gm.Objectives = objectives;
    ObjectivesLeft = objectives;
    LevelTime = level ? static_cast<float>(level->Seconds + 60 * level->Minutes) : 0;
}

// A throttle above zero puts the vehicle under script control, and zero hands it back. The
// cut-scenes must therefore end with SetThrottle(0), or the player could not drive.
void KZT_GameControllernew::SetThrottle(float throttle) {
    if (!PlayerMain) return;
    if (auto* car = PlayerMain->GetComponent<eng::VehicleController>()) {
        car->externallyControlled = throttle > 0;
        car->throttleInput = throttle;
        car->brakeInput = 0;
        car->steerInput = 0;
    }
}

// Timed against the timeline: with one of 12 s, the vehicle appears at 5 s, rolls off at 8 s and
// is handed to the player at 11 s. The timeline object is switched off 3 s later by a routine of
// its own, so that the countdown need not wait for it.
eng::Routine KZT_GameControllernew::Level2CutScene() {
    LevelManager1* m = Manager();
    if (m) m->DisableControls();
    co_await eng::WaitForSeconds{0.1f};
    if (m) SetActive(m->CarPlayer_Cam, false);
    eng::GameObject* timelineObject = world().FindWithTag("Timeline1");
    auto* timeline = timelineObject ? timelineObject->GetComponent<eng::Timeline>() : nullptr;
    double length = 0;
    if (timeline) {
        timeline->Play();
        length = timeline->duration;
    }
    // The vehicle comes 7 s before the timeline ends; a timeline shorter than that brings
    // it at once (not after a negative wait).
    co_await eng::WaitForSeconds{static_cast<float>(std::max(0.0, length - 7))};
    SpawnPlayers();
    co_await eng::WaitForSeconds{3};
    SetThrottle(0.3f);
    co_await eng::WaitForSeconds{3};
    SetThrottle(0);
    DriveAfterCutScene();
    if (timelineObject)
        StartCoroutine("DeactivateTimelineLater", DeactivateTimelineLater(timelineObject));
}

// Waits in real time, so pausing the game does not hold it up. The reference is tested again
// afterwards because the object may be gone by then.
eng::Routine KZT_GameControllernew::DeactivateTimelineLater(eng::Ref<eng::GameObject> timeline) {
    co_await eng::WaitForSecondsRealtime{3};
    if (timeline) timeline->SetActive(false);
}

// Unlike level 2, the timing is fixed and does not follow the timeline's length: spawn after 17 s,
// throttle at 18 s, control at 19 s. A longer or shorter timeline needs these waits changed by
// hand.
eng::Routine KZT_GameControllernew::Level3CutScene() {
    LevelManager1* m = Manager();
    if (m) m->DisableControls();
    co_await eng::WaitForSeconds{0.1f};
    if (eng::GameObject* a = world().FindWithTag("CutSceneAnimator"))
        if (auto* player = a->GetComponent<eng::AnimationPlayer>()) player->SetEnabled(true);
    if (eng::GameObject* t = world().FindWithTag("Timeline1"))
        if (auto* timeline = t->GetComponent<eng::Timeline>()) timeline->Play();
    if (m) SetActive(m->CarPlayer_Cam, false);
    co_await eng::WaitForSeconds{17};
    SpawnPlayers();
    co_await eng::WaitForSeconds{1};
    SetThrottle(0.3f);
    co_await eng::WaitForSeconds{1};
    SetThrottle(0);
    DriveAfterCutScene();
}

// The cut-scene over: the driving camera back, every control on, the countdown.
void KZT_GameControllernew::DriveAfterCutScene() {
    if (LevelManager1* m = Manager()) {
        SetActive(m->CarPlayer_Cam, true);
        m->EnableAllControls();
        m->GameStrt();
    }
}

// A vehicle index outside the list is logged and nothing is spawned, so PlayerMain stays as it
// was; code that uses PlayerMain has to allow for null.
void KZT_GameControllernew::SpawnPlayers() {
    if (Players.empty()) return;
    if (currentPlayer >= static_cast<int>(Players.size()))
        eng::LogError("Player->" + std::to_string(currentPlayer) +
                      " has not been assigned in the inspector !");
    else if (currentPlayer < 0)
        eng::LogError(std::to_string(currentPlayer) + " Index not found");
    else
        SwitchPlayer(currentPlayer, true);
}

// isActive decides only whether the vehicle in play is hidden first; the chosen one is shown
// either way. Hiding comes before showing, so choosing the vehicle already in play leaves it
// visible.
void KZT_GameControllernew::SwitchPlayer(int PlayerIndex, bool isActive) {
    if (PlayerIndex < 0 || PlayerIndex >= static_cast<int>(Players.size())) {
        eng::LogError("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
        return;
    }
    if (PlayerMain && isActive) PlayerMain->SetActive(false);
    currentPlayer = PlayerIndex;
    auto& vehicle = Players[static_cast<size_t>(currentPlayer)].PlayerObject;
    SetActive(vehicle, true);
    PlayerMain = vehicle;
    // The kit's active vehicle and the driving camera's target follow the vehicle in play.
    if (PlayerMain) {
        auto* car = PlayerMain->GetComponent<eng::VehicleController>();
        if (car) eng::ActiveVehicle::Set(car);
        if (LevelManager1* m = Manager(); m && m->CarPlayer_Cam)
            if (auto* cam = m->CarPlayer_Cam->GetComponent<eng::VehicleCamera>())
                cam->SetTarget(PlayerMain.get());
    }
}

// Acts on the vehicle in play; the index is ignored.
void KZT_GameControllernew::DeactivatePlayer(int, bool isActive) {
    if (isActive && PlayerMain) PlayerMain->SetActive(false);
}

// Shows the text of objective FinishCount and then counts it, so afterwards FinishCount is the
// number of objectives shown so far. ActivateFinishPoint depends on this step to move forward.
void KZT_GameControllernew::ShowInstruction() {
    Level_Data* level = CurrentLevelData();
    if (!level || FinishCount < 0 || static_cast<size_t>(FinishCount) >= level->Objectives.size())
        return;
    if (Game_Elements.InstructionText)
        Game_Elements.InstructionText->text =
            level->Objectives[static_cast<size_t>(FinishCount)].Instruction;
    ++FinishCount;
}

// Hides the point just reached and shows the next. With two objectives, the call from Start shows
// point 0 and leaves FinishCount at 1; the next hides 0, shows 1 and leaves 2; the last finds
// FinishCount equal to n and only hides point 1.
void KZT_GameControllernew::ActivateFinishPoint() {
    Level_Data* level = CurrentLevelData();
    if (!level) return;
    auto& objs = level->Objectives;
    const int n = static_cast<int>(objs.size());
    if (FinishCount == 0) {
        if (n > 0) SetActive(objs[0].FinishPoint, true);
        ShowInstruction();
    } else if (FinishCount == n) {
        SetActive(objs[static_cast<size_t>(FinishCount - 1)].FinishPoint, false);
    } else if (FinishCount > 0 && FinishCount < n) {
        SetActive(objs[static_cast<size_t>(FinishCount - 1)].FinishPoint, false);
        SetActive(objs[static_cast<size_t>(FinishCount)].FinishPoint, true);
        ShowInstruction();
    }
}

// One call is one second of level time. The text is refreshed on each unpaused tick, but time is
// taken off only once TimeStart is set and while the level is not lost.
void KZT_GameControllernew::GameTimer() {
    if (TimerPaused) return;
    GameManagernew& gm = GameManagernew::Instance();
    const bool lost = gm.GameStatus == "Loose";
    if (LevelTime >= 0 && !lost && gm.TimeStart) LevelTime -= 1;
    const int s = static_cast<int>(LevelTime);
    // 95 seconds left shows as 01:35.
    minutes = s / 60;
    seconds = s % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    time = text;
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;
    // The last 15 seconds turn the clock red and switch the warning sound on; with no objectives
    // left the sound is switched off again.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = eng::Color{1, 0, 0, 1};
        SetActive(SFX_Elements.CountDown, true);
        if (gm.Objectives <= 0) SetActive(SFX_Elements.CountDown, false);
    } else if (LevelTime == 0 && !lost) {
        SetActive(SFX_Elements.CountDown, false);
        gm.GameLoose(0);
    }
}

// The volume is set on the shared source at each call, so a change made to it elsewhere does not
// last.
void KZT_GameControllernew::PlayFx(const eng::AudioClipPtr& clip) {
    if (!FX_AudioSource) return;
    if (auto* fx = FX_AudioSource->GetComponent<eng::AudioSource>()) {
        fx->volume = 0.6f;
        if (clip) fx->PlayOneShot(clip);
    }
}

// Decides between progress, win and loss from gm.Objectives and gm.GameStatus, so the caller must
// update both first. With two objectives, the first call arrives with 1 left and moves the finish
// point on; the second arrives with 0 and wins. On a win, rewards and unlock come before the save,
// or they would be missing from it. Endless play skips the objective logic, so its first call ends
// the run.
void KZT_GameControllernew::OnLevelCheck(int reasonIndex) {
    // A level ends once: a completion or loss after its end sequence began (the tutorial's
    // late completion, a crash behind the win panel) changes nothing and pays nothing.
    if (levelEnded_) return;
    GameManagernew& gm = GameManagernew::Instance();
    const bool lost = gm.GameStatus == "Loose";
    Level_Data* level = CurrentLevelData();
    if (ModeNo() != sub_modes::kEndless) {
        ObjectivesLeft = gm.Objectives;
        if (gm.Objectives > 0 && !lost) {
            GameManager::CustomDebugLog("OnComplete" + std::to_string(gm.CurrentLevel));
            if (level && !level->Objectives.empty())
                ActivateFinishPoint();
            else
                eng::LogWarning("No Objectives have been defined in the inspector !");
            return;
        }
        if (gm.Objectives == 0 && !lost) {
            if (level && !level->Objectives.empty())
                ActivateFinishPoint();
            else
                eng::LogWarning("No Objectives have been defined in the inspector !");
            levelEnded_ = true;
            if (level && level->GiveReward) GiveRewards();
            // The win unlocks the sub-mode's next level; one save keeps both.
            second_gen::UnlockNextLevel(ModeNo(), currentLevel);
            KZT_SaveLoadnew::SaveProgress();
            DisableAudio();
            StartCoroutine("OnLevelStatus", OnLevelStatus());
            return;
        }
        // Reached without a loss only when the objective count is below zero; such a call is
        // ignored.
        if (!lost) return;
        DisableAudio();
        if (ReasonBased) SetGameOverReason(reasonIndex);
    }
    levelEnded_ = true;
    PlayFx(SFX_Elements.LevelFailedSFX);
    StartCoroutine("OnLevelStatus", OnLevelStatus());
}

// The music loops are switched off as whole objects, while the nitro source is only stopped and
// can be played again.
void KZT_GameControllernew::DisableAudio() {
    for (auto& music : SFX_Elements.BGMusicLoops) SetActive(music, false);
    if (LevelManager1* m = Manager(); m && m->nitroAudioSource) m->nitroAudioSource->Stop();
}

// An index outside States is logged and the panel keeps its earlier content. The icon and the text
// are set separately, so a panel may have just one of them.
void KZT_GameControllernew::SetGameOverReason(int reasonIndex) {
    if (!States.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
        SetActive(Game_Elements.ReasonObject, true);
        if (Game_Elements.GameOverLogo)
            Game_Elements.GameOverLogo->sprite = States[static_cast<size_t>(reasonIndex)].Icon;
        if (Game_Elements.GameOverText)
            Game_Elements.GameOverText->text = States[static_cast<size_t>(reasonIndex)].Reason;
    } else {
        eng::LogError("Game over reason for index " + std::to_string(reasonIndex) +
                      " does not exist !");
    }
}

// Pays by the share of time left. With 50 of 120 seconds left the share is 41.67, cut to 41, so a
// band starting at 42 does not match. Both band ends count, so at 50 percent the bands 0 to 50 and
// 50 to 100 both pay; if no band matches, the payment is 0.
void KZT_GameControllernew::GiveRewards() {
    Level_Data* level = CurrentLevelData();
    if (!level || level->RewardLevels.empty()) {
        eng::LogError("No rewards have been defined in the inspector !");
        return;
    }
    const float total = static_cast<float>(level->Seconds + 60 * level->Minutes);
    // A level without a time limit has a total of 0; it counts as 100 percent, which also avoids
    // the division.
    TimePerct = total > 0 ? LevelTime / total * 100 : 100;
    const int percent = static_cast<int>(TimePerct);
    int coins = 0;
    for (const auto& band : level->RewardLevels) {
        if (percent < band.MinTime || percent > band.MaxTime) continue;
        for (size_t i = 0; i < band.RewardInfo.size(); ++i) {
            const auto& info = band.RewardInfo[i];
            reward = info.RewardAmount;
            GameManager::CustomDebugLog("Reward # " + std::to_string(i) + "-> " +
                                        std::to_string(info.RewardAmount) + " " +
                                        RewardTypeName(info.RewardType));
            // Other reward types are logged but add nothing to the payment.
            if (info.RewardType == RewardTypes::Coins) coins = SaturatingAdd(coins, reward);
        }
    }
    // The band's coins are paid into the second-generation balance (saved by the caller).
    paidCoins_ = coins;
    if (SaveDatanew::Instance)
        SaveDatanew::Instance->Coins = SaturatingAdd(SaveDatanew::Instance->Coins, coins);
    if (LevelManager1* m = Manager()) m->CoinsCOunt = SaturatingAdd(m->CoinsCOunt, coins);
}

eng::Routine KZT_GameControllernew::OnLevelStatus() {
    // Stops the repeating GameTimer, so the clock cannot run out during the delay before the
    // panel. It has to come before OnCompleteFunction, which may start a repeating call of its
    // own.
    CancelInvoke();
    GameManagernew::Instance().PauseTimer();
    SetActive(SFX_Elements.CountDown, false);
    if (GameManagernew::Instance().GameStatus == "Loose") {
        co_await eng::WaitForSeconds{GameLooseDelay};
        SetActive(Game_Elements.LevelFailed, true);
        co_await eng::WaitForSeconds{2};
        co_return;
    }
    PlayFx(SFX_Elements.LevelCompleteSFX);
    co_await eng::WaitForSeconds{GameWinDelay};
    OnCompleteFunction();
    co_await eng::WaitForSeconds{2};
}

// Fills in the coin texts before a panel opens. Continue can call it a second time, so the
// repeating race update starts only if it is not already running.
void KZT_GameControllernew::OnCompleteFunction() {
    const int mode = ModeNo();
    if (mode == sub_modes::kCareer || mode == sub_modes::kCareerRandom)
        LastLevel = PlayableLevels;
    else if (mode == sub_modes::kRamps)
        LastLevel = SkyvaultLevels;
    else if (mode == sub_modes::kMultiplayer)
        LastLevel = MultiplayerLevels;
    for (auto& t : RewardText)
        if (t) t->text = "+" + std::to_string(paidCoins_);
    for (auto& t : TotalRewardText)
        if (t && SaveDatanew::Instance) t->text = std::to_string(SaveDatanew::Instance->Coins);
    // Every win shows a panel: the final one after the sub-mode's last level, the level
    // panel (with its next level) after the others.
    if (currentLevel == LastLevel) {
        SetActive(Game_Elements.FinalComplete, true);
        return;
    }
    SetActive(Game_Elements.careerLevelComplete, true);
    if (mode == sub_modes::kMultiplayer && !IsInvoking("UpdateRaceResults"))
        InvokeRepeating("UpdateRaceResults", 0, 0.5f);
}

// Hides the vehicle and the driving camera for the closing scene, then lets EndCutsceneLater end
// the level after 7 s.
void KZT_GameControllernew::PlayEndCutscene() {
    LevelManager1* m = Manager();
    if (m) m->DisableControls();
    if (PlayerMain) PlayerMain->SetActive(false);
    if (m) {
        SetActive(m->CarPlayer_Cam, false);
        SetActive(m->End_Cutscene, true);
    }
    StartCoroutine("EndCutsceneLater", EndCutsceneLater());
}

eng::Routine KZT_GameControllernew::EndCutsceneLater() {
    co_await eng::WaitForSeconds{7};
    // The cut-scene's own completion may have ended the level already.
    if (levelEnded_) co_return;
    // Set here because this ending goes straight to OnLevelStatus; a later OnLevelCheck then
    // returns at once. The reward, unlock and save steps of OnLevelCheck are not part of this
    // path.
    levelEnded_ = true;
    StartCoroutine("OnLevelStatus", OnLevelStatus());
}

eng::Routine KZT_GameControllernew::countdownStart() {
    for (int i = 0; i < 3; ++i) co_await eng::WaitForSecondsRealtime{1};
}

void KZT_GameControllernew::StartCountdownPanel() {
    StartCoroutine("countdownStart", countdownStart());
}

void KZT_GameControllernew::Continue() {
    // The name must match the one StartCountdownPanel started the routine under.
    StopCoroutine("countdownStart");
    OnCompleteFunction();
}

void KZT_GameControllernew::rewardOnRewardedInterAd() {
    // Only records the factor; no coins are paid at this point.
    GameManagernew::Instance().GameComplete2xReward = 2;
}

// A time scale of 0 also holds the routines that wait with WaitForSeconds, while those waiting in
// real time run on. Sound needs its own pause, and ResumeGame has to undo both.
void KZT_GameControllernew::PauseGame() {
    engine().clock().SetTimeScale(0);
    eng::AudioListener::SetPause(true);
}

void KZT_GameControllernew::ResumeGame() {
    engine().clock().SetTimeScale(1);
    eng::AudioListener::SetPause(false);
}

void KZT_GameControllernew::TimeScaleSet(float timeScale) {
    engine().clock().SetTimeScale(timeScale);
}

void KZT_GameControllernew::ShowUnlockEverythingPopup() {
    engine().clock().SetTimeScale(1);
}

// The level number stays in GameManagernew, so the reloaded scene plays the same level. Start
// resets the time scale and the audio pause, which makes a retry from the pause menu work without
// ResumeGame.
void KZT_GameControllernew::RetryLevel() {
    SetActive(Game_Elements.FinalComplete, false);
    SetActive(Game_Elements.LoadingScreen, true);
    engine().scenes().LoadScene(engine().scenes().GetActiveScene().buildIndex);
}

// Does nothing on the sub-mode's last level. Otherwise the raised number is left in
// GameManagernew, where Start picks it up after the load. onFreeMode stays on only for random
// career, so that the next level draws a random vehicle again.
void KZT_GameControllernew::NextLevel() {
    GameManagernew& gm = GameManagernew::Instance();
    const int mode = ModeNo();
    if (mode == sub_modes::kCareer || mode == sub_modes::kRamps ||
        mode == sub_modes::kMultiplayer) {
        if (currentLevel == LevelCountOfMode()) return;
        gm.onFreeMode = false;
    } else {
        if (currentLevel == PlayableLevels) return;
        gm.onFreeMode = mode == sub_modes::kCareerRandom;
    }
    gm.CurrentLevel += 1;
    SetActive(Game_Elements.FinalComplete, false);
    SetActive(Game_Elements.careerLevelComplete, false);
    SetActive(Game_Elements.LoadingScreen, true);
    engine().scenes().LoadScene(NextScene);
}

void KZT_GameControllernew::MainMenu() {
    SetActive(Game_Elements.PauseMenu, false);
    SetActive(Game_Elements.FinalComplete, false);
    SetActive(Game_Elements.LoadingScreen, true);
    // The main menu opens on the sub-mode's level grid again.
    ExtraModesMenu::ReturnToModeNo = ModeNo();
    // PauseGame leaves the time scale at 0, so it is restored before the menu loads.
    engine().clock().SetTimeScale(1);
    engine().scenes().LoadScene(PreviousScene);
}

void KZT_GameControllernew::ADLink() {
    // Built from the running app's own package id, so it follows a change of id without an edit
    // here.
    engine().platform().OpenURL("market://details?id=" + engine().platform().PackageId());
}

// Takes a 0-based index: 0 loads level 1. A level scene that is already loaded is left alone,
// since an additive load would put a second copy of its objects in the world.
void KZT_GameControllernew::LoadScene(int index) {
    const int level = index + 1;
    if (level < 1 || level > LevelCountOfMode()) {
        eng::LogWarning("LoadScene: sub-mode " + std::to_string(ModeNo()) + " has no level " +
                        std::to_string(level));
        return;
    }
    const int build = engine().scenes().BuildIndexOf(sub_modes::LevelSceneName(ModeNo(), level));
    if (build >= 0 && !engine().scenes().IsLoaded(build))
        engine().scenes().LoadSceneAsync(build, eng::LoadSceneMode::Additive);
}

// Uses the same 0-based index as LoadScene. No range test is needed, because a name that is not in
// the build gives a negative number and nothing is unloaded.
void KZT_GameControllernew::UnLoadScene(int index) {
    const int build =
        engine().scenes().BuildIndexOf(sub_modes::LevelSceneName(ModeNo(), index + 1));
    if (build >= 0 && engine().scenes().IsLoaded(build)) engine().scenes().UnloadSceneAsync(build);
}
