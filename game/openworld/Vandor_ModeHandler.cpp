/*
 * Runs the open-world mode in rounds, each played with one hero through a chain of vehicle stages.
 * The picker calls EnableSuperHero, EnableCheckpointVehicleWithIndex swaps the hero for a vehicle,
 * and CheckpointEnterAction brings the hero back at the next spawn point. ResetAllMode closes the
 * round and either reopens the picker or goes to LevelComplete, whose paths end in the single
 * payout in CompleteAction. CheckpointPointer selects both stage and spawn point, and
 * SelectedHero, shared with the picker, indexes SuperHeros and Bikers, so those lists must shrink
 * together.
 */
#include "game/openworld/Vandor_ModeHandler.h"

#include <algorithm>

#include "engine/anim/figure.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/drone_camera.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/kit_input.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/AdsConfigManager.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/ads/RateUsPanelHandler.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/openworld/DroneEngine.h"
#include "game/openworld/SuperHeroSelectionHandler.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/ScreenFader.h"
#include "game/superhero/BikeAnimation2.h"

using menus::SetActive;
using menus::SetText;

namespace {

// Gives null for an index outside the list, including the -1 that ControllerIndex returns for an
// unknown kind. The pointer holds only until the vector changes.
template <class T>
T* At(std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[size_t(i)] : nullptr;
}
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[size_t(i)] : nullptr;
}

// Null means either a bad index or an entry whose object is gone, so callers need one test for
// both.
eng::GameObject* Live(const std::vector<eng::Ref<eng::GameObject>>& v, int i) {
    const auto* r = At(v, i);
    return r ? r->get() : nullptr;
}

bool Wheeled(Vandor_ModeVehicleType t) {
    return t == Vandor_ModeVehicleType::Car || t == Vandor_ModeVehicleType::MonsterTruck ||
           t == Vandor_ModeVehicleType::Boat;
}

bool Flying(Vandor_ModeVehicleType t) {
    return t == Vandor_ModeVehicleType::Helicopter || t == Vandor_ModeVehicleType::Aeroplane;
}

}  // namespace

// Bike leaves the switch and shares the final return, so the function yields a name even for a
// value outside the enum.
const char* VehicleTypeName(Vandor_ModeVehicleType type) {
    switch (type) {
        case Vandor_ModeVehicleType::Car:
            return "Car";
        case Vandor_ModeVehicleType::MonsterTruck:
            return "MonsterTruck";
        case Vandor_ModeVehicleType::Boat:
            return "Boat";
        case Vandor_ModeVehicleType::Helicopter:
            return "Helicopter";
        case Vandor_ModeVehicleType::Aeroplane:
            return "Aeroplane";
        case Vandor_ModeVehicleType::Bike:
            break;
    }
    return "Bike";
}

void Vandor_ModeHandler::Awake() {
    // Pause and CompleteAction leave the listener paused, and a scene loaded after either of them
    // must start with sound.
    eng::AudioListener::SetPause(false);
    Instance = this;
}

void Vandor_ModeHandler::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// Short lists only produce warnings, since the code below copes with them: a missing rider leaves
// the bike without one, and the last hero is never erased.
void Vandor_ModeHandler::Start() {
    if (static_cast<int>(SuperHeros.size()) < kRounds)
        eng::LogWarning("Vandor_Mode: " + std::to_string(SuperHeros.size()) + " heroes for " +
                        std::to_string(kRounds) +
                        " rounds; the last hero is offered again in the rounds after it");
    if (Bikers.size() != SuperHeros.size())
        eng::LogWarning("Vandor_Mode: " + std::to_string(Bikers.size()) + " riders for " +
                        std::to_string(SuperHeros.size()) +
                        " heroes; a bike without one is ridden "
                        "riderless");
    StartCoroutine(BannerSoon());
}

eng::Routine Vandor_ModeHandler::BannerSoon() {
    co_await eng::WaitForSeconds{0.2f};
    KZT_AdsManager::ShowBanner();
}

void Vandor_ModeHandler::Update() {
    // The player's reset key: the vehicle (or the hero) back at its checkpoint.
    if (eng::Input::GetKeyDown(eng::KeyCode::R) && (heroInPlay_ || isVehicleEnable) && !completed_)
        ResetVehicle();
}

// The pointer is clamped because it runs past the end after the last stage: with four stages,
// pointer 4 still gives stage 3. The result is null only when there are no stages.
const Vandor_Vehicle* Vandor_ModeHandler::CurrentStage() const {
    if (CheckpointVehiclesData.empty()) return nullptr;
    const int last = static_cast<int>(CheckpointVehiclesData.size()) - 1;
    return &CheckpointVehiclesData[size_t(std::clamp(CheckpointPointer, 0, last))];
}

eng::GameObject* Vandor_ModeHandler::CurrentHero() const {
    return heroInPlay_ ? Live(SuperHeros, SuperHeroSelectionHandler::SelectedHero) : nullptr;
}

// Two indices are at work: currentVehicle picks the controller entry of the kind, and
// currentVehicleIndex picks the vehicle within that entry.
eng::GameObject* Vandor_ModeHandler::CurrentVehicleObject() const {
    if (!isVehicleEnable) return nullptr;
    const auto* entry = At(ControllerVehiclesData, currentVehicle);
    return entry ? Live(entry->VehiclesObjs, currentVehicleIndex) : nullptr;
}

int Vandor_ModeHandler::ControllerIndex(Vandor_ModeVehicleType type) const {
    for (size_t i = 0; i < ControllerVehiclesData.size(); ++i)
        if (ControllerVehiclesData[i].vehicle == type) return static_cast<int>(i);
    return -1;
}

// Called by the picker at the start of a round and by CheckpointEnterAction after each vehicle.
// The hero is looked up before anything is hidden, so a bad index changes nothing.
void Vandor_ModeHandler::EnableSuperHero(int index) {
    eng::GameObject* hero = Live(SuperHeros, index);
    if (!hero) {
        eng::LogWarning("Vandor_Mode: no hero " + std::to_string(index) + " among " +
                        std::to_string(SuperHeros.size()) + "; none is enabled");
        return;
    }
    for (const auto& h : SuperHeros) SetActive(h, false);
    // Past the last spawn point the last one is reused: pointer 5 with four points gives 3. An
    // empty list gives 0, which Live turns into null, and the hero then stays where it stands.
    const int spawnIndex =
        std::clamp(CheckpointPointer, 0, std::max(0, int(SuperHeroSpawnPoints.size()) - 1));
    hero->SetActive(true);
    auto* controller = hero->GetComponent<eng::HeroController>();
    if (eng::GameObject* spawn = Live(SuperHeroSpawnPoints, spawnIndex)) {
        const eng::Transform& at = spawn->transform();
        if (controller)
            controller->Teleport(at.position(), at.rotation());
        else
            hero->transform().SetPositionAndRotation(at.position(), at.rotation());
    }
    heroInPlay_ = true;
    SetActive(SuperHerosControllerObjs, true);
    // The controls are shared by the heroes, so they have to be pointed at the one now in play.
    if (SuperHerosControllerObjs)
        if (auto* input = SuperHerosControllerObjs->GetComponent<eng::HeroInput>())
            input->hero = controller;
    SetActive(HeroCamera, true);
    if (HeroCamera)
        if (auto* cam = HeroCamera->GetComponent<eng::HeroCamera>()) {
            cam->SetTarget(hero);
            // Read after the hero has been placed, so the camera starts behind its new heading and
            // not the old one.
            cam->yaw = hero->transform().rotation().eulerAngles().y;
            cam->RealignBehind();
        }
}

// Hides the whole list, not just the selected hero, so it does not depend on SelectedHero being
// valid.
void Vandor_ModeHandler::DisableSuperhero() {
    for (const auto& h : SuperHeros) SetActive(h, false);
    SetActive(SuperHerosControllerObjs, false);
    SetActive(HeroCamera, false);
    heroInPlay_ = false;
}

void Vandor_ModeHandler::EnableCheckpointVehicleWithIndex(int Index) {
    const Vandor_Vehicle* stage = CurrentStage();
    // A second entry while a vehicle is already in use is ignored; otherwise the first would be
    // replaced without being put away.
    if (!stage || isVehicleEnable) return;
    // Refused before the hero leaves: a kind with no controller entry, or no vehicle at this
    // entry, leaves the hero on foot rather than with nothing to drive.
    const auto* entry = At(ControllerVehiclesData, ControllerIndex(stage->vehicle));
    if (!entry) {
        eng::LogWarning(std::string("Vandor_Mode: no controller entry for the vehicle kind ") +
                        VehicleTypeName(stage->vehicle) + "; the hero stays on foot");
        return;
    }
    if (!Live(entry->VehiclesObjs, Index) || !Live(stage->DummyVehicles, Index)) {
        eng::LogWarning(std::string("Vandor_Mode: no ") + VehicleTypeName(stage->vehicle) +
                        " for entry " + std::to_string(Index) + "; the hero stays on foot");
        return;
    }
    // DisableVehicle and ResetVehicle use this slot later to find the same vehicle.
    currentVehicleIndex = Index;
    SetActive(SuperHeros[size_t(std::clamp(SuperHeroSelectionHandler::SelectedHero, 0,
                                           int(SuperHeros.size()) - 1))],
              false);
    DisableSuperhero();
    // These stay hidden for the rest of the round; ResetAllMode shows them again for the stages
    // that were reached.
    for (const auto& p : stage->VehicleEnterPoints) SetActive(p, false);
    EnableVehicle(stage->vehicle, Index);
}

// The same index names the drivable vehicle in the controller entry and its parked dummy in the
// stage. The dummy supplies the starting pose and is then hidden, so the real vehicle seems to
// take its place.
void Vandor_ModeHandler::EnableVehicle(Vandor_ModeVehicleType vType, int vehicleIndex) {
    const int index = ControllerIndex(vType);
    const Vandor_VehicleControllers* entry = At(ControllerVehiclesData, index);
    const Vandor_Vehicle* stage = CurrentStage();
    if (!entry || !stage) return;
    isVehicleEnable = true;
    currentVehicle = index;
    // A vehicle of this kind used at an earlier stage must not remain in view beside the new one.
    for (const auto& v : entry->VehiclesObjs) SetActive(v, false);
    eng::GameObject* vehicle = Live(entry->VehiclesObjs, vehicleIndex);
    eng::GameObject* dummy = Live(stage->DummyVehicles, vehicleIndex);
    if (!vehicle || !dummy) return;
    const eng::Transform& pose = dummy->transform();
    // Reposition takes the pose by value, so its wait does not depend on the dummy.
    StartCoroutine(
        Reposition(eng::Ref<eng::GameObject>(vehicle), pose.position(), pose.rotation(), vType));
    dummy->SetActive(false);
    SetActive(entry->VehicleHUD, true);
    WireVehicle(*entry, *vehicle, vType);
}

// The kind's controls, camera (and a bike's rider) on the vehicle entered.
void Vandor_ModeHandler::WireVehicle(const Vandor_VehicleControllers& entry,
                                     eng::GameObject& vehicle, Vandor_ModeVehicleType kind) {
    // Each input component found on the HUD is pointed at the vehicle's matching controller. The
    // HUD belongs to the kind, so this has to be redone whenever another vehicle of that kind is
    // entered.
    if (eng::GameObject* hud = entry.VehicleHUD.get()) {
        if (auto* in = hud->GetComponent<eng::VehicleInput>())
            in->vehicle = vehicle.GetComponent<eng::VehicleController>();
        if (auto* in = hud->GetComponent<eng::DroneInput>())
            in->drone = vehicle.GetComponent<eng::DroneController>();
        if (auto* in = hud->GetComponent<eng::MotorbikeInput>())
            in->bike = vehicle.GetComponent<eng::Motorbike>();
        // DroneEngine shows the height of entry 0, so the list is replaced rather than added to.
        if (auto* readouts = hud->GetComponentInChildren<DroneEngine>(true))
            readouts->PlayerHelicopters = {eng::Ref<eng::GameObject>(&vehicle)};
    }
    eng::GameObject* camera = entry.VehicleCamera.get();
    if (!camera) return;
    if (Wheeled(kind)) {
        camera->SetActive(true);
        if (auto* cam = camera->GetComponent<eng::VehicleCamera>()) {
            cam->SetTarget(&vehicle);
            cam->SnapToTarget();
        }
    } else if (Flying(kind)) {
        camera->SetActive(true);
        if (auto* cam = camera->GetComponent<eng::DroneCamera>())
            cam->SetDrone(vehicle.GetComponent<eng::DroneController>());
    } else {
        auto* bike = vehicle.GetComponent<eng::Motorbike>();
        // Bikers runs parallel to SuperHeros, so the hero's index also finds the rider whose look
        // goes on the bike.
        const eng::GameObject* biker = Live(Bikers, SuperHeroSelectionHandler::SelectedHero);
        const eng::Figure* look = biker ? biker->GetComponent<eng::Figure>() : nullptr;
        if (bike && look) MountBikeRider(world(), *bike, look->desc());
        camera->SetActive(true);
        if (auto* cam = camera->GetComponent<eng::BikeCamera>()) {
            cam->SetTarget(&vehicle);
            cam->SnapToTarget();
        }
    }
}

// Hidden, a moment later put at the pose, at rest, and shown again.
eng::Routine Vandor_ModeHandler::Reposition(eng::Ref<eng::GameObject> vehicle, eng::Vector3 at,
                                            eng::Quaternion rotation, Vandor_ModeVehicleType kind) {
    if (!vehicle) co_return;
    vehicle->SetActive(false);
    co_await eng::WaitForSeconds{0.1f};
    // Tested again because the vehicle may have been destroyed during the wait.
    if (!vehicle) co_return;
    // The transform is set first, so a vehicle without the controller of its kind still ends up at
    // the pose. The controller's own reset follows once the object is active.
    vehicle->transform().SetPositionAndRotation(at, rotation);
    vehicle->SetActive(true);
    if (Wheeled(kind)) {
        if (auto* car = vehicle->GetComponent<eng::VehicleController>())
            car->ResetVehicle(at, rotation);
    } else if (Flying(kind)) {
        if (auto* drone = vehicle->GetComponent<eng::DroneController>())
            drone->ResetDrone(at, rotation);
    } else if (auto* bike = vehicle->GetComponent<eng::Motorbike>()) {
        bike->ResetBike(at, rotation);
    }
    // Done last, so that neither the speed from before the move nor motion from the resets above
    // carries the vehicle off its spot.
    if (auto* body = vehicle->GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(eng::Vector3::zero());
        body->SetAngularVelocity(eng::Vector3::zero());
    }
}

// Can be called with no vehicle in use, as ResetAllMode does when the round ends on foot: it then
// hides the last used vehicle, camera and HUD again.
void Vandor_ModeHandler::DisableVehicle() {
    isVehicleEnable = false;
    const Vandor_VehicleControllers* entry = At(ControllerVehiclesData, currentVehicle);
    if (!entry) return;
    if (eng::GameObject* v = Live(entry->VehiclesObjs, currentVehicleIndex)) v->SetActive(false);
    SetActive(entry->VehicleCamera, false);
    SetActive(entry->VehicleHUD, false);
}

// No advert manager counts as not ready, so play goes on without an advert.
bool Vandor_ModeHandler::InterstitialReady() const {
    MyAdsManagernew* ads = MyAdsManagernew::Instance();
    return ads && ads->IsInterstitialAvailable();
}

void Vandor_ModeHandler::CheckpointEnterAction() {
    // The rating panel is offered only after the first vehicle of a round, and not if the saved
    // "Rated" is 1 or a rating was given in this session.
    if (CheckpointPointer == 0 && engine().settings().GetInt("Rated") != 1 &&
        !RateUsPanelHandler::isRatedInThisSession)
        SetActive(RateUsPanel, true);
    // Must come before EnableSuperHero, which picks the spawn point by it. Leaving the first
    // vehicle turns 0 into 1, so the hero appears at spawn point 1 and the next vehicle comes from
    // stage 1.
    ++CheckpointPointer;
    if (InterstitialReady() && AdsConfigManager::Instance &&
        AdsConfigManager::Instance->CanShowAdAfterEachVecicle)
        StartCoroutine(ShowAdWithLoading());
    DisableVehicle();
    EnableSuperHero(SuperHeroSelectionHandler::SelectedHero);
}

// The loading panel covers the second before the advert is requested and the half second after the
// request.
eng::Routine Vandor_ModeHandler::ShowAdWithLoading() {
    SetActive(AdLoadingPanel, true);
    co_await eng::WaitForSeconds{1};
    KZT_AdsManager::ShowInterstitial(PlaceholderName::LoadingScreen2, "Vandor_Mode", true);
    co_await eng::WaitForSeconds{0.5f};
    SetActive(AdLoadingPanel, false);
}

// Ends a round. Only the last one goes on to LevelComplete; the others bring back the enter points
// and triggers, put hero and vehicle away, and reopen the picker with the used hero taken off the
// lists.
void Vandor_ModeHandler::ResetAllMode() {
    if (completed_) return;
    ++levelNo;
    eng::LogInfo("Vandor_Mode: round " + std::to_string(levelNo) + " of " +
                 std::to_string(kRounds) + " finished");
    if (levelNo >= kRounds) {
        LevelComplete();
        return;
    }
    if (InterstitialReady()) StartCoroutine(ShowAdWithLoading());
    // The pointer may stand one past the last stage: with four stages, 4 becomes 3. With no stages
    // this is -1 and the loop does not run.
    const int last = std::min(CheckpointPointer, int(CheckpointVehiclesData.size()) - 1);
    for (int i = 0; i <= last; ++i)
        for (const auto& p : CheckpointVehiclesData[size_t(i)].VehicleEnterPoints)
            SetActive(p, true);
    for (const auto& t : CheckpointTriggers) SetActive(t, true);
    // Has to come before the erase at the end, because a hero no longer in SuperHeros would be
    // missed by the loop that hides them.
    DisableSuperhero();
    DisableVehicle();
    if (SuperHeroSelectionHandler* picker = SuperHeroSelectionHandler::Instance.get())
        picker->ResetSelection();
    CheckpointPointer = 0;
    // Still the hero of the finished round: ResetSelection rewinds the picker's pointer but leaves
    // SelectedHero alone.
    const int used = SuperHeroSelectionHandler::SelectedHero;
    if (used < 0 || used >= static_cast<int>(SuperHeros.size())) {
        eng::LogWarning("Vandor_Mode: hero " + std::to_string(used) + " is not among the " +
                        std::to_string(SuperHeros.size()) + " heroes; none is removed");
        return;
    }
    // The last hero stays (the carousel keeps its last one too), so the lists stay in step.
    if (SuperHeros.size() <= 1) return;
    // The picker dropped the same index when the hero was chosen. After using 1 of 0, 1, 2, the
    // old hero 2 is index 1 in the picker, in SuperHeros and in Bikers.
    SuperHeros.erase(SuperHeros.begin() + used);
    if (used < static_cast<int>(Bikers.size())) Bikers.erase(Bikers.begin() + used);
}

// On foot, the hero and its camera go back to the current spawn point at once. In a vehicle, the
// vehicle returns to its dummy's pose through Reposition. The checkpoint itself does not change.
void Vandor_ModeHandler::ResetVehicle() {
    const int spawnIndex =
        std::clamp(CheckpointPointer, 0, std::max(0, int(SuperHeroSpawnPoints.size()) - 1));
    if (!isVehicleEnable) {
        eng::GameObject* hero = Live(SuperHeros, SuperHeroSelectionHandler::SelectedHero);
        eng::GameObject* spawn = Live(SuperHeroSpawnPoints, spawnIndex);
        if (!hero || !spawn) return;
        const eng::Transform& at = spawn->transform();
        if (auto* c = hero->GetComponent<eng::HeroController>())
            c->Teleport(at.position(), at.rotation());
        else
            hero->transform().SetPositionAndRotation(at.position(), at.rotation());
        if (HeroCamera) {
            HeroCamera->transform().SetPositionAndRotation(at.position(), at.rotation());
            if (auto* cam = HeroCamera->GetComponent<eng::HeroCamera>()) {
                // The yaw is set along with the transform, so that RealignBehind works from the
                // spawn's heading and not from where the player last looked.
                cam->yaw = at.rotation().eulerAngles().y;
                cam->RealignBehind();
            }
        }
        return;
    }
    const Vandor_VehicleControllers* entry = At(ControllerVehiclesData, currentVehicle);
    const Vandor_Vehicle* stage = CurrentStage();
    eng::GameObject* vehicle = entry ? Live(entry->VehiclesObjs, currentVehicleIndex) : nullptr;
    eng::GameObject* dummy = stage ? Live(stage->DummyVehicles, currentVehicleIndex) : nullptr;
    if (!vehicle || !dummy) return;
    // Stops the vehicle straight away; Reposition clears its motion again after the wait. The
    // hidden dummy still holds the starting pose.
    if (auto* body = vehicle->GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(eng::Vector3::zero());
        body->SetAngularVelocity(eng::Vector3::zero());
    }
    StartCoroutine(Reposition(eng::Ref<eng::GameObject>(vehicle), dummy->transform().position(),
                              dummy->transform().rotation(), entry->vehicle));
}

void Vandor_ModeHandler::LevelComplete() {
    // The plain payout stands until the advert doubles it: its skip action (an advert closed
    // before its end) pays it as the offer's "No thanks" does.
    levelReward = kReward;
    // With a rewarded advert ready, the payout waits for the countdown and the advert's callbacks.
    // Otherwise an interstitial is requested and the plain reward is paid at once.
    if (KZT_AdsManager::IsRewardedInterstitialAvailble()) {
        countdown_ = StartCoroutine(CountdownStart());
        return;
    }
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "OnComplete", true);
    CompleteAction();
}

// Shows three, two and one for a second each before the rewarded advert, which gives the player
// time to call SkipReward.
eng::Routine Vandor_ModeHandler::CountdownStart() {
    SetActive(CountdownPanel, true);
    SetActive(Three, true);
    co_await eng::WaitForSeconds{1};
    SetActive(Three, false);
    SetActive(Two, true);
    co_await eng::WaitForSeconds{1};
    SetActive(Two, false);
    SetActive(One, true);
    co_await eng::WaitForSeconds{1};
    SetActive(One, false);
    // Backs up the StopCoroutine in SkipReward: after a skip the advert must not open.
    if (rewardedSkipped) co_return;
    // The advert may outlast this scene. The captured handle can be tested when a callback
    // arrives, while a plain `this` would dangle.
    eng::Ref<Vandor_ModeHandler> self(this);
    KZT_AdsManager::ShowRewardedInterstitial(
        [self] {
            if (self) self->DoubleRewardAction();
        },
        [self] {
            if (self) self->CompleteAction();
        });
}

void Vandor_ModeHandler::SkipReward() {
    // Once the double reward is earned a skip is refused, as it would put the payout back to
    // kReward.
    if (completed_ || rewardEarned_) return;
    rewardedSkipped = true;
    StopCoroutine(countdown_);
    levelReward = kReward;
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "OnComplete", true);
    CompleteAction();
}

// Only raises the amount and asks for confirmation; the coins are paid when ClaimReward calls
// CompleteAction.
void Vandor_ModeHandler::DoubleRewardAction() {
    if (completed_) return;
    rewardEarned_ = true;
    levelReward = kDoubleReward;
    SetActive(RewardConfrmationPanel, true);
}

void Vandor_ModeHandler::ClaimReward() {
    CompleteAction();
}

// Reached from LevelComplete, SkipReward, ClaimReward and the advert's skip callback. completed_
// is set first, so whichever arrives first pays and later calls do nothing.
void Vandor_ModeHandler::CompleteAction() {
    if (completed_) return;
    completed_ = true;
    DisableSuperhero();
    eng::AudioListener::SetPause(true);
    // Game time stays stopped behind the result panel until LoadWithCleanUp sets the scale back to
    // 1.
    eng::Time::SetTimeScale(0);
    // Added before the total is shown and before SaveProgress below, so both include this payout.
    // Without SaveData the total reads 0.
    if (SaveData::Instance) SaveData::Instance->Coins += levelReward;
    paid_ = levelReward;
    SetText(TotalCoinsText, std::to_string(SaveData::Instance ? SaveData::Instance->Coins : 0));
    SetText(RewardText, std::to_string(levelReward));
    // The cover a fade left up (its reveal runs on the game time just stopped) comes off; the
    // run-wide fader itself stays live for the fades of later scenes.
    if (ScreenFader* fader = ScreenFader::Instance.get())
        if (fader->_image) fader->_image->SetEnabled(false);
    SetActive(CountdownPanel, false);
    SetActive(RewardConfrmationPanel, false);
    SetActive(LevelCompletePanel, true);
    AnalyticsEvents::Event("vandor_mode_complete", "vandor_mode_complete", "completed");
    KZT_SaveLoad::SaveProgress();
    eng::LogInfo("Vandor_Mode complete: " + std::to_string(levelReward) + " coins paid");
}

// Leaves the time scale alone, since LoadWithCleanUp restores it before the menu loads.
void Vandor_ModeHandler::Home() {
    SetActive(LevelCompletePanel, false);
    AnalyticsEvents::Event("vandor_mode_end", "vandor_mode_end", "ended");
    KZT_AdsManager::HideBanner();
    StartCoroutine(LoadWithCleanUp("MainMenu"));
}

void Vandor_ModeHandler::Retry() {
    eng::Time::SetTimeScale(1);
    SetActive(PausePanel, false);
    KZT_AdsManager::HideBanner();
    // Reloads the active scene by name, so the rounds begin again with a fresh handler.
    StartCoroutine(LoadWithCleanUp(engine().scenes().GetActiveScene().name));
}

// Stops both game time and sound, because the time scale does not silence audio. Resume has to
// undo the two together.
void Vandor_ModeHandler::Pause() {
    SetActive(PausePanel, true);
    eng::Time::SetTimeScale(0);
    eng::AudioListener::SetPause(true);
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "OnPause", true);
}

void Vandor_ModeHandler::Resume() {
    eng::AudioListener::SetPause(false);
    SetActive(PausePanel, false);
    eng::Time::SetTimeScale(1);
    KZT_AdsManager::ShowBanner();
}

// The scene name is taken by value because the coroutine outlives the call, and a reference to the
// caller's temporary string would dangle across the waits.
eng::Routine Vandor_ModeHandler::LoadWithCleanUp(std::string scene) {
    eng::Time::SetTimeScale(1);
    SetActive(LoadingPanel, true);
    // Real-time waits do not depend on the time scale. The loading panel has half a second to
    // appear before memory is released, and two more seconds pass before the load begins.
    co_await eng::WaitForSecondsRealtime{0.5f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSecondsRealtime{2};
    engine().scenes().LoadSceneAsync(scene);
}
