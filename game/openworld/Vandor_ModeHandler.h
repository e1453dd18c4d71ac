#pragma once
// The open-world mode's controller ("Vandor_Mode"). A round: the player picks a hero in the
// carousel; the hero walks or flies from its spawn point to the parked vehicles of the stage,
// walks into one's entry volume and drives or flies it to the stage's checkpoint, where the
// hero takes over again at the next spawn point; the last stage's vehicle reaches the finish
// volume, which ends the round and opens the carousel without the hero just used. The sixth
// round completes the mode and pays 500 coins, or 1000 after the double-reward advert.
//
// What differs from a literal reading of the design, and why:
// - the R key puts the current vehicle or the hero back at its checkpoint (ResetVehicle), as a
//   player's reset key should; as written it ended the round, so six taps paid the mode and a
//   tap before a hero was picked put the hero and carousel lists out of step. ResetAllMode
//   (the round's end) stays callable, and refuses a hero index out of its lists;
// - with fewer heroes than rounds the last hero is not removed, so the carousel never runs
//   empty (the picker keeps its last one too), and a vehicle kind with no controller entry,
//   or an entry index with no vehicle, is refused with a log line and the hero stays on foot;
// - every kind (bikes and aircraft too) comes back at rest when it is put back;
// - the flying HUD's read-outs follow the aircraft being flown (its DroneEngine's first
//   helicopter is the one entered);
// - the offer's advert closed before its end pays the 500 coins the offer started from (as
//   written it paid nothing: its skip action completed with no reward set);
// - the complete screen takes the fader's cover off by hiding its image, not by deactivating
//   the run-wide fader's object, which stopped every later fade of the run (a replay's
//   checkpoints, the stunt levels' finish) from ever running its action;
// - the payout is made once: a second CompleteAction, or the offer's "No thanks" after the
//   double reward was earned, pays nothing more.
// The scene lays out one vehicle per round at every checkpoint, so the used (destroyed) entry
// volumes never leave a later round without a vehicle to enter.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/time/routine.h"
#include "game/openworld/Vandor_ModeVehicleType.h"

namespace eng {
class Text;
}

// The vehicles offered at one stage (stage 0 at the start, then one after each checkpoint).
struct Vandor_Vehicle {
    Vandor_ModeVehicleType vehicle = Vandor_ModeVehicleType::Car;
    std::vector<eng::Ref<eng::GameObject>> VehicleEnterPoints;  // entry i: VehicleEnterIndex i
    std::vector<eng::Ref<eng::GameObject>> DummyVehicles;       // entry i: where vehicle i goes
};

// The drivable vehicles of one kind, with the camera and controls used to drive them.
struct Vandor_VehicleControllers {
    Vandor_ModeVehicleType vehicle = Vandor_ModeVehicleType::Car;
    std::vector<eng::Ref<eng::GameObject>> VehiclesObjs;  // entry i: for entry point i
    eng::Ref<eng::GameObject> VehicleCamera;              // optional
    eng::Ref<eng::GameObject> VehicleHUD;                 // optional
};

const char* VehicleTypeName(Vandor_ModeVehicleType type);

class Vandor_ModeHandler : public eng::Component {
public:
    static constexpr int kRounds = 6;
    static constexpr int kReward = 500;
    static constexpr int kDoubleReward = 1000;

    std::vector<Vandor_Vehicle> CheckpointVehiclesData;
    std::vector<Vandor_VehicleControllers> ControllerVehiclesData;
    std::vector<eng::Ref<eng::GameObject>> CheckpointTriggers;
    std::vector<eng::Ref<eng::GameObject>> Bikers;  // one rider figure per hero
    eng::Ref<eng::GameObject> SuperHerosControllerObjs;
    eng::Ref<eng::GameObject> HeroCamera;
    std::vector<eng::Ref<eng::GameObject>> SuperHeros;
    std::vector<eng::Ref<eng::GameObject>> SuperHeroSpawnPoints;
    eng::Ref<eng::GameObject> LevelCompletePanel, PausePanel, SkipLevelPanel, LoadingPanel,
        AdLoadingPanel, ResetBtn, RateUsPanel;
    eng::Ref<eng::Text> RewardText, TotalCoinsText;
    eng::Ref<eng::GameObject> CountdownPanel;
    eng::Ref<eng::GameObject> RewardConfrmationPanel;
    eng::Ref<eng::GameObject> Three, Two, One;
    int CheckpointPointer = 0;
    int levelReward = 0;
    int currentVehicle = -1;
    int currentVehicleIndex = 0;
    static inline eng::Ref<Vandor_ModeHandler> Instance;
    bool isVehicleEnable = false;
    int levelNo = 0;
    bool rewardedSkipped = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Buttons.
    void Pause();
    void Resume();
    void Retry();
    void Home();
    void SkipReward();
    void ClaimReward();

    // The scene pieces and the carousel.
    void EnableSuperHero(int index);
    void EnableCheckpointVehicleWithIndex(int Index);
    void CheckpointEnterAction();
    void ResetAllMode();
    void ResetVehicle();
    void DoubleRewardAction();
    void CompleteAction();

    // --- state a test or the self-playing game reads ---
    bool heroInPlay() const { return heroInPlay_; }
    bool completed() const { return completed_; }
    int paidCoins() const { return paid_; }
    // The stage being played (the checkpoint reached next), clamped to the stages laid out.
    const Vandor_Vehicle* CurrentStage() const;
    // The hero on foot, or the vehicle being driven; null between the two.
    eng::GameObject* CurrentHero() const;
    eng::GameObject* CurrentVehicleObject() const;

private:
    eng::Routine BannerSoon();
    eng::Routine ShowAdWithLoading();
    eng::Routine CountdownStart();
    eng::Routine Reposition(eng::Ref<eng::GameObject> vehicle, eng::Vector3 at,
                            eng::Quaternion rotation, Vandor_ModeVehicleType kind);
    eng::Routine LoadWithCleanUp(std::string scene);
    void EnableVehicle(Vandor_ModeVehicleType vType, int vehicleIndex);
    void DisableVehicle();
    void DisableSuperhero();
    void LevelComplete();
    void WireVehicle(const Vandor_VehicleControllers& entry, eng::GameObject& vehicle,
                     Vandor_ModeVehicleType kind);
    int ControllerIndex(Vandor_ModeVehicleType type) const;
    bool InterstitialReady() const;

    eng::RoutineHandle countdown_;
    bool heroInPlay_ = false;
    bool completed_ = false;
    bool rewardEarned_ = false;
    int paid_ = 0;
};
