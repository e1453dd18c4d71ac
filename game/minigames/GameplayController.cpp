/*
 * Runs one lane-runner session. Start prepares the saved records, creates the car and sets the
 * read-outs refreshing by message name; GameStart records the starting point and launches the
 * cycle that switches the spawners. Update counts down the power-ups and watches for the end of a
 * jump. Running out of petrol leads to Failed, and leaving goes through LoadAfter. _isGameStart
 * gates the distance and petrol read-outs, and pausing clears it.
 */
#include "game/minigames/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/device_extras.h"
#include "engine/platform/log.h"
#include "engine/platform/text_format.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/menus/MenuCommon.h"
#include "game/minigames/PlayerControl.h"

using menus::SetActive;
using menus::SetText;

namespace {

// Rounded to one decimal (halves to even) and written the shortest way: 50, 2.5.
std::string OneDecimal(double value) {
    // Rounding comes before the whole-number test, so 49.96 becomes 500 tenths and prints as "50",
    // while 2.46 becomes 25 tenths and prints as "2.5".
    double tenths = eng::RoundHalfToEven(value * 10);
    if (std::fmod(tenths, 10.0) == 0) return eng::FormatFixed(tenths / 10, 0);
    return eng::FormatFixed(tenths / 10, 1);
}

void SetFill(const eng::Ref<eng::Image>& image, float remaining, float max) {
    // A maximum of 0, as before any pick-up, gives an empty bar instead of a division by zero.
    if (image) image->SetFillAmount(max > 0 ? remaining / max : 0);
}

}  // namespace

void GameplayController::Awake() {
    if (!Instance) Instance = this;
    // These names must match the list in Start, which calls the refreshers by name.
    OnMessage("RefreshSpeed", [this] { RefreshSpeed(); });
    OnMessage("RefreshTimer", [this] { RefreshTimer(); });
    OnMessage("RefreshPowerUps", [this] { RefreshPowerUps(); });
    OnMessage("RefreshBolts", [this] { RefreshBolts(); });
    OnMessage("RefreshDistance", [this] { RefreshDistance(); });
    OnMessage("PetrolUI", [this] { PetrolUI(); });
    OnMessage("PauseAudio", [] { eng::AudioListener::SetPause(true); });
}

void GameplayController::Start() {
    menus::ResetTimeAndAudio(engine());
    // This mode shows no adverts: the banners the menus left up come down.
    KZT_AdsManager::HideBanner();
    KZT_AdsManager::HideAdaptiveBanner();
    GameManagernew& gm = GameManagernew::Instance();
    gm.GameStatus.reset();
    gm.Crash = false;
    // The second-generation record is loaded once; the flag keeps later runs from replacing it
    // with a fresh one.
    if (!gm.Initialized) {
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        KZT_SaveLoadnew::LoadProgress();
        gm.Initialized = true;
    }
    // The coins this mode pays go into the progress record: it must be the saved one, not a
    // blank record that the first coin would write over the player's file.
    if (!SaveData::Instance || !GameManager::Instance().Initialized) menus::InitializeGame();
    if (!players.empty()) {
        int index = gm.CurrentPlayer;
        if (index < 0 || index >= static_cast<int>(players.size())) {
            eng::LogWarning("Lane runner: no car " + std::to_string(index) +
                            "; the first one runs");
            index = 0;
        }
        // A car without a spawn point of its own starts at the default position with no rotation.
        eng::Vector3 at;
        eng::Quaternion rot = eng::Quaternion::identity();
        if (static_cast<size_t>(index) < spawnPoint.size() && spawnPoint[size_t(index)]) {
            at = spawnPoint[size_t(index)]->transform().position();
            rot = spawnPoint[size_t(index)]->transform().rotation();
        }
        player = world().Instantiate(players[size_t(index)], at, rot);
        playerRb = player ? player->GetComponent<eng::Rigidbody>() : nullptr;
    }
    UpdateCoins();
    // With no car created above, one already placed in the scene is used.
    if (!player) {
        player = world().FindWithTag("Player");
        playerRb = player ? player->GetComponent<eng::Rigidbody>() : nullptr;
    }
    for (const char* refresher : {"RefreshSpeed", "RefreshTimer", "RefreshPowerUps", "RefreshBolts",
                                  "RefreshDistance", "PetrolUI"}) {
        // The direct call fills each read-out at once; the repeat only begins after the first
        // kRefresh interval.
        ReceiveMessage(refresher);
        InvokeRepeating(refresher, kRefresh, kRefresh);
    }
}

void GameplayController::Update() {
    const float dt = eng::Time::deltaTime();
    // The last step can take a timer slightly below zero, which is why the code that adds to it or
    // draws it clamps at 0 first.
    if (magnetLifeTime > 0) magnetLifeTime -= dt;
    if (boosterLifeTime > 0) boosterLifeTime -= dt;
    // When the boost that LoadTruck gave runs out, the normal spawners return. Clearing the flag
    // makes this happen once per truck.
    if (!IsBoosterActive() && _LifterTruck) {
        SetActive(PickUpSpawner, true);
        SetActive(RampTruckSpawner, true);
        SetActive(LifterTruckSpawner, false);
        _LifterTruck = false;
    }
    LandingCheck();
}

// A ramp-truck jump ends when the car is back on the road: the hits count again and the car
// takes the lane controls back.
void GameplayController::LandingCheck() {
    if (!Jump) {
        jumpSeconds_ = 0;
        return;
    }
    jumpSeconds_ += eng::Time::deltaTime();
    // Just after take-off the car is still low enough to pass the height test, so the first
    // quarter second of a jump is not judged.
    if (!player || jumpSeconds_ < 0.25f) return;
    const float vy = playerRb ? playerRb->velocity().y : 0;
    // A car that is low but still rising faster than 0.5 has not landed yet.
    if (player->transform().position().y > kLandedHeight || vy > 0.5f) return;
    Jump = false;
    if (auto* control = player->GetComponent<PlayerControl>()) control->SetEnabled(true);
}

// Repeated calls during a run do nothing. After PauseGame has cleared the flag, a call here starts
// afresh with a new distance origin, whereas ResumeGame keeps the old one.
void GameplayController::GameStart() {
    if (_isGameStart) return;
    if (!player) {
        player = world().FindWithTag("Player");
        playerRb = player ? player->GetComponent<eng::Rigidbody>() : nullptr;
    }
    if (player) _PlayerInitialPosition = player->transform().position();
    _isGameStart = true;
    // Stopping the named routine first keeps two cycles from switching the same spawners.
    StopCoroutine("FeatureCycle");
    StartCoroutine("FeatureCycle", FeatureCycle());
}

// One cycle lasts 130 s: ramp trucks spawn from 40 to 50 s and lifter trucks from 60 to 70 s, then
// 60 s pass with neither before it starts over. Traffic and pick-ups are switched on at the start
// of each cycle.
eng::Routine GameplayController::FeatureCycle() {
    SetActive(TrafficSpawner, true);
    SetActive(PickUpSpawner, true);
    SetActive(LifterTruckSpawner, false);
    SetActive(RampTruckSpawner, false);
    co_await eng::WaitForSeconds{40};
    SetActive(RampTruckSpawner, true);
    co_await eng::WaitForSeconds{10};
    SetActive(RampTruckSpawner, false);
    co_await eng::WaitForSeconds{10};
    SetActive(LifterTruckSpawner, true);
    co_await eng::WaitForSeconds{10};
    SetActive(LifterTruckSpawner, false);
    co_await eng::WaitForSeconds{40};
    co_await eng::WaitForSeconds{20};
    StartCoroutine("FeatureCycle", FeatureCycle());
}

void GameplayController::LoadTruck() {
    _LifterTruck = true;
    SetActive(PickUpSpawner, false);
    SetActive(RampTruckSpawner, false);
    // Boost time still left is added to the truck's own time, not lost. The total becomes the new
    // maximum, so the bar starts full.
    boosterLifeTime = LoaderTruckTotelTime + std::max(0.0f, boosterLifeTime);
    maxBoosterLifeTime = boosterLifeTime;
}

void GameplayController::AddBoosterLifeTime(float seconds) {
    // A timer that ended at -0.01 counts as 0, so adding 10 s gives the full 10. Raising the
    // maximum to the new total refills the bar.
    boosterLifeTime = std::max(0.0f, boosterLifeTime) + seconds;
    maxBoosterLifeTime = boosterLifeTime;
}

void GameplayController::AddMagnetLifeTime(float seconds) {
    magnetLifeTime = std::max(0.0f, magnetLifeTime) + seconds;
    maxMagnetLifeTime = magnetLifeTime;
}

void GameplayController::AddGameplayTime(float seconds) {
    gameplayTimeInSeconds += seconds;
    totalGameplayTime = gameplayTimeInSeconds;
}

void GameplayController::RefreshSpeed() {
    // Only speed along Z counts, so sideways moves do not show. A velocity of 12.5 reads "50
    // KMPH".
    const float forward = playerRb ? playerRb->velocity().z : 0;
    SetText(playerSpeedText, OneDecimal(forward * 4.0) + " KMPH");
}

void GameplayController::RefreshTimer() {
    if (gameplayTimerFillbar)
        gameplayTimerFillbar->SetValue(
            totalGameplayTime > 0 ? gameplayTimeInSeconds / totalGameplayTime : 0);
    SetText(gameplayTimerText, OneDecimal(gameplayTimeInSeconds));
}

void GameplayController::RefreshPowerUps() {
    SetFill(magnetLifeFillbar, std::max(0.0f, magnetLifeTime), maxMagnetLifeTime);
    SetFill(boosterLifeFillbar, std::max(0.0f, boosterLifeTime), maxBoosterLifeTime);
}

// Bolts picked later in the run still show: the read-out keeps refreshing with none collected.
void GameplayController::RefreshBolts() {
    // With 2 bolts collected, indicators 0 and 1 show and the rest are hidden.
    for (size_t i = 0; i < boltsCollectedIndicators.size(); ++i)
        if (auto& image = boltsCollectedIndicators[i])
            image->gameObject().SetActive(static_cast<int>(i) < boltsCollected);
}

void GameplayController::RefreshDistance() {
    if (!_isGameStart || !player) return;
    // This is the straight line from the starting point, not the length of the path driven. 2500
    // units read as 2.5.
    totalDistanceCovered =
        eng::Vector3::Distance(player->transform().position(), _PlayerInitialPosition);
    SetText(totalDistanceCoveredText, OneDecimal(totalDistanceCovered / 100.0 / 10.0) + " KMH");
}

// Runs once per kRefresh, so the drain and refill amounts are per refresh, not per second;
// changing the interval changes how long the petrol lasts. While PetrolFilling is set the gauge
// rises instead, until it reads exactly 1.
void GameplayController::PetrolUI() {
    if (!_isGameStart || !PetrolFiller) return;
    GameManagernew& gm = GameManagernew::Instance();
    if (!gm.PetrolFilling) {
        PetrolFiller->SetFillAmount(PetrolFiller->fillAmount - kFuelDrain);
        // An empty gauge calls this on each refresh; isFailed lets only the first call through.
        if (PetrolFiller->fillAmount <= 0) Failed();
    } else {
        PetrolFiller->SetFillAmount(PetrolFiller->fillAmount + kFuelRefill);
        if (PetrolFiller->fillAmount == 1.0f) gm.PetrolFilling = false;
    }
}

void GameplayController::UpdateCoins() {
    SetText(totalCoinsText, std::to_string(SaveData::Instance ? SaveData::Instance->Coins : 0));
}

void GameplayController::Failed() {
    if (isFailed) return;
    isFailed = true;
    StartCoroutine(FailedRoutine());
}

eng::Routine GameplayController::FailedRoutine() {
    SetActive(GlassCrackImg, true);
    if (player && player->transform().childCount() > 0)
        player->transform().GetChild(0).gameObject().SetActive(false);
    GameManagernew& gm = GameManagernew::Instance();
    // If Crash is already set, the sounds and the vibration are skipped. Start clears the flag for
    // the next run.
    if (!gm.Crash) {
        if (audiosource) {
            if (GlassBreakSound) audiosource->PlayOneShot(GlassBreakSound);
            if (LevelFailFX) audiosource->PlayOneShot(LevelFailFX);
        }
        eng::DeviceExtras::Vibrate();
        gm.Crash = true;
    }
    // Real time keeps the fail panel coming even when the time scale is 0.
    co_await eng::WaitForSecondsRealtime{1};
    SetActive(LevelFailed, true);
    if (player) player->SetActive(false);
    // The delay leaves the fail sounds time to be heard before all audio pauses.
    Invoke("PauseAudio", 0.8f);
}

void GameplayController::PauseGame() {
    eng::Time::SetTimeScale(0);
    eng::AudioListener::SetPause(true);
    // With the flag down, RefreshDistance and PetrolUI return early, so a refresh during the pause
    // uses no petrol.
    _isGameStart = false;
}

void GameplayController::ResumeGame() {
    eng::Time::SetTimeScale(1);
    eng::AudioListener::SetPause(false);
    _isGameStart = true;
}

void GameplayController::RetryLevel() {
    // LoadAfter sets leaving_, so further presses of either leave button are ignored while a load
    // is pending.
    if (leaving_) return;
    SetActive(LoadingScreen, true);
    StartCoroutine(LoadAfter(nullptr));
}

void GameplayController::MainMenu() {
    if (leaving_) return;
    SetActive(LoadingScreen, true);
    SetActive(LevelFailed, false);
    SetActive(PausePanel, false);
    StartCoroutine(LoadAfter("MainMenu"));
}

// A null scene name means reloading the active scene. The wait is in real time because these
// buttons can be pressed while PauseGame holds the time scale at 0, where a game-time wait would
// not end.
eng::Routine GameplayController::LoadAfter(const char* scene) {
    leaving_ = true;
    co_await eng::WaitForSecondsRealtime{1};
    engine().scenes().LoadScene(scene ? std::string(scene)
                                      : engine().scenes().GetActiveScene().name);
}

void GameplayController::SoundOff() {
    // This is the same listener switch that PauseGame and ResumeGame use, so the latest call among
    // them decides whether sound is heard.
    eng::AudioListener::SetPause(true);
}

void GameplayController::SoundOn() {
    eng::AudioListener::SetPause(false);
}
