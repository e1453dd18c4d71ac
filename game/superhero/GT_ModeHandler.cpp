/*
 * Runs a super-hero level as a chain of segments: a hero flies to a marker, boards the vehicle
 * there, and the end of the ride opens the next segment. `pointer` is the current segment and
 * indexes the hero, marker and vehicle lists alike, so it may change only after the old segment's
 * objects are hidden. Start picks the layout, CutScene opens the first segment, and Crashed moves
 * on or ends the level. The end goes through an optional advert offer to LevelComplete, which
 * pays; the stored level index moves only when the player leaves by a button.
 */
#include "game/superhero/GT_ModeHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/timeline.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/kit_input.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/RateUsPanelHandler.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/gen2/GameManagernew.h"
#include "game/menus/MenuCommon.h"
#include "game/superhero/GT_ModeVehicleInteractor.h"

using menus::SetActive;
using menus::SetText;

namespace {

void Hide(const std::vector<eng::Ref<eng::GameObject>>& all) {
    for (const auto& go : all) SetActive(go, false);
}

// Gives null for an index outside the list, so callers may pass a `pointer` that has run past the
// last segment or a list shorter than the others.
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[size_t(i)] : nullptr;
}

void ShowAt(const std::vector<eng::Ref<eng::GameObject>>& v, int i, bool on) {
    if (const auto* go = At(v, i)) SetActive(*go, on);
}

}  // namespace

bool GT_ModeHandler::isTimeMode() const {
    return GameManager::Instance().currentGameMode == GameMode::SuperHeroTime;
}

int GT_ModeHandler::Read(const char* key) const {
    return engine().settings().GetInt(key);
}

// Saved on every write, so the value does not depend on a later save before the scene changes.
void GT_ModeHandler::Store(const char* key, int value) {
    engine().settings().SetInt(key, value);
    engine().settings().Save();
}

void GT_ModeHandler::Start() {
    Instance = this;
    currlvl = Read(kLevelKey);
    Curr_Lvl = Read(kLevelTimeKey);
    // LevelAdvance has no upper limit, so winning the last level can store kLastLevel + 1. It is
    // pulled back here and the last layout is played again.
    if (currlvl > kLastLevel) Store(kLevelKey, kLastLevel);
    if (Curr_Lvl > kLastLevel) Store(kLevelTimeKey, kLastLevel);
    const GameMode mode = GameManager::Instance().currentGameMode;
    // Stays -1 in other game modes, and is set back to -1 when the level list is too short; then
    // no layout is switched on and the handler keeps its own lists.
    int layout = -1;
    if (mode == GameMode::SuperHeroTime) layout = Read(kLevelTimeKey);
    if (mode == GameMode::Superherostunt) layout = Read(kLevelKey);
    // A negative stored index (a hand-edited settings file) plays the first layout.
    if (mode == GameMode::Superherostunt || mode == GameMode::SuperHeroTime)
        layout = std::clamp(layout, 0, kLastLevel);
    if (layout >= static_cast<int>(Levels.size())) layout = -1;
    if (layout >= 0 && Levels[size_t(layout)]) {
        playedLayout_ = layout;
        eng::GameObject& chosen = *Levels[size_t(layout)];
        chosen.SetActive(true);
        // The layout's lists replace the handler's, and all later steps read only the handler's.
        if (auto* l = chosen.GetComponent<GT_LevelLayout>()) {
            SuperHero_Dummies = l->SuperHero_Dummies;
            SuperHero_Controlled = l->SuperHero_Controlled;
            DummyVehicles = l->DummyVehicles;
            CarHolderPoints = l->CarHolderPoints;
            Vehicles = l->Vehicles;
        }
    }
    // Must follow the copying above: the routine hides the markers and brings out the first hero
    // from those lists.
    StartCoroutine(CutScene());
    eng::AudioListener::SetPause(false);
    KZT_AdsManager::ShowBanner();
    KZT_AdsManager::HideAdaptiveBanner();
}

void GT_ModeHandler::OnDestroy() {
    // A newer handler may already have registered itself; its entry must not be wiped by the old
    // one going away.
    if (Instance.get() == this) Instance = nullptr;
}

eng::Routine GT_ModeHandler::CutScene() {
    SetActive(ResetBtn, false);
    Hide(CarHolderPoints);
    SetActive(SuperHero_Controller, false);
    eng::GameObject* cut = nullptr;
    if (StartCutScene) {
        eng::Transform* parent = StartCutScene->transform().parent();
        // The timeline's parent, when it has one, is switched as a whole, so objects beside the
        // timeline appear and vanish with it.
        cut = parent ? &parent->gameObject() : &StartCutScene->gameObject();
        cut->SetActive(true);
        StartCutScene->Play();
        inCutScene_ = true;
        SetActive(CutSceneSkip, true);
        // The timeline's length in game time, or less when the player skips it.
        const float end = eng::Time::time() + static_cast<float>(StartCutScene->duration);
        co_await eng::WaitUntil{[this, end] { return cutSkipped_ || eng::Time::time() >= end; }};
        // Tested again because the timeline may have been destroyed during the wait.
        if (StartCutScene) StartCutScene->Stop();
        SetActive(CutSceneSkip, false);
        inCutScene_ = false;
    }
    Curr_Lvl = Read(kLevelTimeKey);
    // Each timed level has a minute less than the one before: a LevelTime of 300 leaves 180 at
    // index 2.
    LevelTime = LevelTime - 60.0f * static_cast<float>(Curr_Lvl);
    // The clock starts only now, so the cut scene costs the player no time.
    Timestart = isTimeMode();
    SetActive(Timer_Obj, Timestart);
    if (cut) cut->SetActive(false);
    // Set before EnableSuperHero, which picks the hero and marker by this index.
    pointer = 0;
    EnableSuperHero();
}

void GT_ModeHandler::SkipCutScene() {
    // A press outside the cut scene is dropped.
    if (inCutScene_) cutSkipped_ = true;
}

void GT_ModeHandler::Update() {
    if (!isTimeMode() || Is_Fail || !Timestart) return;
    LevelTime -= eng::Time::deltaTime();
    // Rounded to the nearest second, so 89.6 shows as 01:30. The clamp keeps the last frame's
    // overshoot below zero from reaching FormatTime, which would wrap it.
    SetText(LevelTime_Text, FormatTime(static_cast<int>(std::nearbyint(std::max(LevelTime, 0.f)))));
    if (LevelTime <= 0) {
        LevelTime = 0;
        SetText(LevelTime_Text, FormatTime(0));
        FailGame();
    }
}

std::string GT_ModeHandler::FormatTime(int seconds) {
    // Whole hours are dropped: 3725 gives 125 and reads 02:05. A negative value wraps round, so -1
    // becomes 3599 and reads 59:59.
    int t = seconds % 3600;
    if (t < 0) t += 3600;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    return text;
}

void GT_ModeHandler::FailGame() {
    // Together with the matching test in LevelComplete this makes the first result final: a won
    // level cannot be lost, nor a lost one won.
    if (Is_Fail || completed_) return;
    Is_Fail = true;
    Timestart = false;
    SetActive(Fail_Pnl, true);
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnFailed, "OnFailed", true);
}

// Opens the segment at `pointer`: the waiting figure is swapped for the playable hero, the shared
// controls and camera are tied to it, and its marker is shown.
void GT_ModeHandler::EnableSuperHero() {
    SetActive(ResetBtn, false);
    ShowAt(SuperHero_Dummies, pointer, false);
    ShowAt(SuperHero_Controlled, pointer, true);
    SetActive(SuperHero_Controller, true);
    heroInPlay_ = true;
    const auto* hero = At(SuperHero_Controlled, pointer);
    // Null when the segment has no hero. The input still receives it, so the controls let go of
    // the previous segment's hero.
    eng::HeroController* controller =
        hero && *hero ? (*hero)->GetComponent<eng::HeroController>() : nullptr;
    if (SuperHero_Controller)
        if (auto* input = SuperHero_Controller->GetComponent<eng::HeroInput>())
            input->hero = controller;
    if (SuperHero_Camera && controller) {
        SuperHero_Camera->SetActive(true);
        if (auto* cam = SuperHero_Camera->GetComponent<eng::HeroCamera>()) {
            cam->SetTarget(&controller->gameObject());
            cam->yaw = controller->transform().rotation().eulerAngles().y;
            cam->RealignBehind();
        }
    }
    EnableCarHolderPoint();
}

void GT_ModeHandler::EnableCarHolderPoint() {
    // All are hidden first, so the previous segment's marker cannot stay up beside the new one.
    Hide(CarHolderPoints);
    ShowAt(CarHolderPoints, pointer, true);
}

void GT_ModeHandler::DisableSuperHero() {
    ShowAt(SuperHero_Controlled, pointer, false);
    SetActive(SuperHero_Controller, false);
    SetActive(SuperHero_Camera, false);
    // While this is false, marker contacts are ignored here and in CarHolderPoint.
    heroInPlay_ = false;
}

bool GT_ModeHandler::Boosted() const {
    const GameMode mode = GameManager::Instance().currentGameMode;
    // Index 2, the third level counted from zero, gets the stronger vehicles, in each mode by its
    // own stored index.
    return (Read(kLevelKey) == 2 && mode == GameMode::Superherostunt) ||
           (Read(kLevelTimeKey) == 2 && mode == GameMode::SuperHeroTime);
}

void GT_ModeHandler::EnableVehicle() {
    const Vehicle* v = At(Vehicles, pointer);
    if (!heroInPlay_ || !v) return;  // the hero already boarded, or no segment left
    SetActive(ResetBtn, true);
    // Clears heroInPlay_, so a second contact with the marker returns at the test above.
    DisableSuperHero();
    // Both sets go off first, so a car segment after a bike segment does not leave the bike's
    // controls on screen.
    for (auto* go : {&Bike_Controller, &Bike_Camera, &Car_Controller, &Car_Camera})
        SetActive(*go, false);
    ShowAt(DummyVehicles, pointer, false);
    SetActive(v->Object, true);
    if (!v->Object) return;
    if (v->vehicleType == VehicleType::Car) {
        SetActive(Car_Controller, true);
        SetActive(Car_Camera, true);
        auto* car = v->Object->GetComponent<eng::VehicleController>();
        if (car) {
            car->canControl = true;
            if (Boosted()) {
                car->maxspeed = 500;
                car->engineTorque = 10000;
            }
        }
        if (Car_Controller)
            if (auto* input = Car_Controller->GetComponent<eng::VehicleInput>())
                input->vehicle = car;
        if (Car_Camera)
            if (auto* cam = Car_Camera->GetComponent<eng::VehicleCamera>()) {
                cam->SetTarget(v->Object.get());
                // Comes after SetTarget, since the snap works on the target just given.
                cam->SnapToTarget();
            }
    } else {
        // Every type other than Car is handled as a motorbike.
        SetActive(Bike_Controller, true);
        SetActive(Bike_Camera, true);
        auto* bike = v->Object->GetComponent<eng::Motorbike>();
        if (bike) {
            bike->canControl = true;
            if (Boosted()) {
                bike->power = 1500;
                bike->shiftPower = 700;
                bike->shiftUpRPM = 2500;
            }
        }
        if (Bike_Controller)
            if (auto* input = Bike_Controller->GetComponent<eng::MotorbikeInput>())
                input->bike = bike;
        if (Bike_Camera)
            if (auto* cam = Bike_Camera->GetComponent<eng::BikeCamera>()) {
                cam->SetTarget(v->Object.get());
                cam->SnapToTarget();
            }
    }
}

// Works on the segment at `pointer`, so Crashed calls it before moving the index on.
void GT_ModeHandler::DisableVehicle() {
    for (auto* go : {&Bike_Controller, &Bike_Camera, &Car_Controller, &Car_Camera})
        SetActive(*go, false);
    ShowAt(DummyVehicles, pointer, false);
    if (const Vehicle* v = At(Vehicles, pointer)) SetActive(v->Object, false);
}

// Ends the segment in play, whatever ended it. With segments left the next hero comes out; after
// the last one the level goes to the reward offer if an advert is ready, otherwise straight to
// completion.
void GT_ModeHandler::Crashed() {
    // An end signal with no segment in play (a late second signal) ends nothing.
    if (pointer >= segmentCount()) return;
    DisableSuperHero();
    DisableVehicle();
    // The rating panel comes up only after the first segment, and not for a player who has rated
    // before or in this session.
    if (pointer == 0 && Read("Rated") != 1 && !RateUsPanelHandler::isRatedInThisSession)
        SetActive(RateUsPanel, true);
    ++pointer;
    if (pointer < segmentCount()) {
        AdsConfigManager* config = AdsConfigManager::Instance;
        // A skip count of 2 shows an advert after segments 2, 4 and so on. Zero turns the adverts
        // off and must be tested before the remainder, which is undefined for a zero divisor.
        if (config && !config->HideAllAds && config->SuperHeroModeAdSkipCount != 0 &&
            pointer % config->SuperHeroModeAdSkipCount == 0)
            StartCoroutine(loadingpnlforad());
        EnableSuperHero();
        return;
    }
    // A level lost to the clock stays lost.
    if (Is_Fail || stopis) return;
    // The routine's handle is kept so that NoThanks can stop the countdown.
    if (KZT_AdsManager::IsRewardedInterstitialAvailble())
        offer_ = StartCoroutine(ForDoubleReward());
    else
        LevelComplete();
}

eng::Routine GT_ModeHandler::loadingpnlforad() {
    SetActive(LoadingPanel1, true);
    SetActive(Car_Controller, false);
    SetActive(Bike_Controller, false);
    SetActive(SuperHero_Controller, false);
    co_await eng::WaitForSecondsRealtime{3};
    KZT_AdsManager::ShowInterstitial(PlaceholderName::Gameplay, "Gameplay", true);
    SetActive(LoadingPanel1, false);
    co_await eng::WaitForSecondsRealtime{2};
    // The hero may have boarded during the waits; its controls must then stay hidden under the
    // vehicle's.
    if (heroInPlay_) SetActive(SuperHero_Controller, true);
}

int GT_ModeHandler::PayIndex() const {
    // The running mode's index scales the coins, both for the offer and for the ordinary reward.
    return isTimeMode() ? Curr_Lvl : currlvl;
}

// Shows the offer with a three-step countdown, then plays the advert unless the player declined.
// The advert answers through doublereward or NoThanks; if neither is called, the routine completes
// the level itself.
eng::Routine GT_ModeHandler::ForDoubleReward() {
    // With the clock stopped, Update cannot fail the level while the offer is up.
    Timestart = false;
    stopis = true;
    offerSettled_ = false;
    // Index 2 offers 2000 + 2000 = 4000 coins. doublereward uses the same formula, so the two must
    // change together or the text will promise another sum.
    const int amount = 2000 + 1000 * PayIndex();
    SetText(RewardPanelTitleText, "Watch Video Ad for " + std::to_string(amount) + " Coins");
    co_await eng::WaitForSecondsRealtime{1.5f};
    SetActive(RewardPanel, true);
    SetActive(Counter, true);
    SetActive(HUD, false);
    auto digit = [this](int i, bool on) {
        // The digits are the counter's children in order; one that is missing is skipped.
        if (Counter && i < Counter->transform().childCount())
            Counter->transform().GetChild(i).gameObject().SetActive(on);
    };
    co_await eng::WaitForSecondsRealtime{1};
    digit(1, true);
    digit(0, false);
    co_await eng::WaitForSecondsRealtime{1};
    digit(2, true);
    digit(1, false);
    co_await eng::WaitForSecondsRealtime{1};
    SetActive(Counter, false);
    SetActive(RewardPanel, false);
    // From here LevelComplete would skip the ordinary reward, so the paths that end without a paid
    // advert clear this flag again.
    Isrewarded = true;
    co_await eng::WaitForSecondsRealtime{1};
    if (!Isrewarded || !stopis) co_return;
    // The advert may call back after this handler is gone, so the callbacks hold a handle and test
    // it.
    eng::Ref<GT_ModeHandler> self(this);
    KZT_AdsManager::ShowRewardedInterstitial(
        [self] {
            if (self) self->doublereward();
        },
        [self] {
            if (self) self->NoThanks();
        });
    // An advert that never shows (or shows and calls back neither action) must not leave the
    // player with no panel: once no advert is up, the complete screen follows.
    co_await eng::WaitForSecondsRealtime{kRewardedGrace};
    while (MyAdsManagernew::isAdShowing) co_await eng::NextFrame{};
    // A second wait, after the advert has closed, gives a late callback time to settle the offer.
    co_await eng::WaitForSecondsRealtime{kRewardedGrace};
    if (!offerSettled_) {
        eng::LogInfo("Super hero: the rewarded advert showed nothing; on to the complete screen");
        Isrewarded = false;
        stopis = false;
        LevelComplete();
    }
}

void GT_ModeHandler::NoThanks() {
    offerSettled_ = true;
    stopis = false;
    // Stops the countdown, which would otherwise go on to show the advert the player declined.
    StopCoroutine(offer_);
    // Cleared before LevelComplete, so the ordinary reward is paid instead.
    Isrewarded = false;
    SetActive(RewardPanel, false);
    LevelComplete();
}

void GT_ModeHandler::doublereward() {
    // Pays once, even if the advert reports its reward twice.
    if (offerSettled_) return;
    offerSettled_ = true;
    stopis = true;
    // Assigned, not added: the offer replaces any earlier value of Reward. The level is not
    // completed here but in RewardConform, once the player closes the confirmation.
    Reward = 2000 + 1000 * PayIndex();
    if (SaveData::Instance) SaveData::Instance->Coins += Reward;
    paid_ += Reward;
    SetText(RewardTxt, std::to_string(Reward));
    SetText(TotalCash, std::to_string(SaveData::Instance ? SaveData::Instance->Coins : 0));
    KZT_SaveLoad::SaveProgress();
    SetActive(RewardConfirm, true);
    SetText(doublerewardtext, "Congratulations! You Got " + std::to_string(Reward) + " Coins");
}

void GT_ModeHandler::RewardConform() {
    // Tells LevelComplete that the coins are already paid, which also skips its interstitial.
    Isrewarded = true;
    SetActive(RewardConfirm, false);
    LevelComplete();
}

void GT_ModeHandler::LevelComplete() {
    // Several paths lead here, such as a declined offer and the routine's own fallback; only the
    // first one pays and shows the panel.
    if (completed_ || Is_Fail) return;
    completed_ = true;
    Timestart = false;
    SetActive(HUD, false);
    SetActive(LevelCompletePanel, true);
    Store("Monstermod", 1);
    if (!Isrewarded) {
        Rewarard();
        KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "OnComplete", true);
    }
    // The stunt run's own index decides its markers; the timed run stores only "Monstermod".
    if (!isTimeMode()) {
        // The stored index is still that of the level just won, because LevelAdvance runs only
        // when a button is pressed.
        if (Read(kLevelKey) == 2) Store("SuperHeroNew", 1);
        if (Read(kLevelKey) == 0) Store("ZigZagMode", 1);
    }
    eng::LogInfo(
        "Super hero level complete: " + std::string(isTimeMode() ? "LevelTime " : "Level ") +
        std::to_string(isTimeMode() ? Read(kLevelTimeKey) : Read(kLevelKey)));
}

void GT_ModeHandler::Rewarard() {
    // Adds to the value Reward already holds and pays the total: index 3 adds 1500.
    Reward += 500 * PayIndex();
    if (SaveData::Instance) SaveData::Instance->Coins += Reward;
    paid_ += Reward;
    SetText(RewardTxt, std::to_string(Reward));
    SetText(TotalCash, std::to_string(SaveData::Instance ? SaveData::Instance->Coins : 0));
    KZT_SaveLoad::SaveProgress();
}

// Moves only the running mode's index, with no upper limit; Start pulls back a value that is too
// high.
void GT_ModeHandler::LevelAdvance() {
    if (isTimeMode()) {
        Curr_Lvl = Read(kLevelTimeKey) + 1;
        Store(kLevelTimeKey, Curr_Lvl);
    } else if (GameManager::Instance().currentGameMode == GameMode::Superherostunt) {
        currlvl = Read(kLevelKey) + 1;
        Store(kLevelKey, currlvl);
    }
}

void GT_ModeHandler::Next() {
    LevelAdvance();
    GameManagernew::Instance().CurrentLevel += 1;
    SetActive(LevelCompletePanel, false);
    SetActive(LoadingPanel, true);
    StartCoroutine(LoadWithDelayAndCleaning("GT_Level"));
}

void GT_ModeHandler::SKipLevel() {
    Next();
}

void GT_ModeHandler::Next2() {
    LevelAdvance();
    SetActive(LoadingPanel, true);
    SetActive(LevelCompletePanel, false);
    fornext = true;
    Store("Fornext", 1);
    // Next has no such test, so after the last timed level it leads back to that same level.
    if (Read(kLevelTimeKey) > kLastLevel) {
        // After the last timed level: the timed run starts over; the stunt run keeps its place.
        Store(kLevelTimeKey, 0);
        StartCoroutine(LoadWithDelayAndCleaning("PlayerSelection"));
    } else {
        StartCoroutine(LoadWithDelayAndCleaning("GT_Level"));
    }
}

void GT_ModeHandler::Home() {
    // Leaving from the pause or fail screen keeps the level; only a finished one counts. The test
    // must come before the panel is hidden on the next line.
    if (LevelCompletePanel && LevelCompletePanel->activeSelf()) LevelAdvance();
    SetActive(LevelCompletePanel, false);
    SetActive(LoadingPanel, true);
    KZT_AdsManager::HideBanner();
    StartCoroutine(LoadWithDelayAndCleaning("MainMenu"));
}

void GT_ModeHandler::Retry() {
    // Pause sets the time scale to zero. The level index is not touched, so the same layout loads
    // again.
    eng::Time::SetTimeScale(1);
    SetActive(PausePanel, false);
    SetActive(LoadingPanel, true);
    KZT_AdsManager::HideBanner();
    StartCoroutine(LoadWithDelayAndCleaning("GT_Level"));
}

void GT_ModeHandler::Pause() {
    SetActive(PausePanel, true);
    // Also holds the level clock, which counts scaled time.
    eng::Time::SetTimeScale(0);
    eng::AudioListener::SetPause(true);
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "OnPause", true);
}

void GT_ModeHandler::Resume() {
    eng::AudioListener::SetPause(false);
    SetActive(PausePanel, false);
    eng::Time::SetTimeScale(1);
    KZT_AdsManager::ShowBanner();
}

// The scene name is taken by value because the routine runs on after its caller has returned; a
// reference to the temporary string would dangle.
eng::Routine GT_ModeHandler::LoadWithDelayAndCleaning(std::string scene) {
    eng::Time::SetTimeScale(1);
    SetActive(LoadingPanel, true);
    co_await eng::WaitForSecondsRealtime{0.5f};
    engine().resources().UnloadUnusedAssets();
    co_await eng::WaitForSecondsRealtime{2};
    engine().scenes().LoadSceneAsync(scene);
}

void GT_ModeHandler::ResetBtnAction() {
    // The vehicle in play supplies its own start pose; without one the button does nothing.
    GT_ModeVehicleInteractor* v = GT_ModeVehicleInteractor::Instance.get();
    if (!v) return;
    v->ResetVehicle();
    // The routine runs here: the vehicle's own routines stop while it is hidden.
    StartCoroutine(Reposition(eng::Ref<eng::GameObject>(&v->gameObject()), v->StartPosition,
                              v->StartRotation));
}

eng::Routine GT_ModeHandler::Reposition(eng::Ref<eng::GameObject> vehicle, eng::Vector3 at,
                                        eng::Quaternion rotation) {
    if (!vehicle) co_return;
    // Moved while switched off, so it comes back already at the start pose. The wait is in game
    // time and does not pass during a pause.
    vehicle->SetActive(false);
    co_await eng::WaitForSeconds{0.1f};
    // The vehicle may have been destroyed during the wait.
    if (!vehicle) co_return;
    vehicle->transform().SetPosition(at);
    vehicle->transform().SetRotation(rotation);
    vehicle->SetActive(true);
}
