#pragma once
// The controller of a stunt gameplay scene (career, free drive, time trial, monster truck,
// GT stunts): builds the level (content, geometry scene, vehicle), runs its clock and
// objective pointer, and ends it: panels, coins, unlocks, the double-reward offer and the
// level's buttons. It sits on the scene object tagged "GameController".
//
// Set-up and play loop: KZT_GameController_setup.cpp; outcome, rewards and actions:
// KZT_GameController_outcome.cpp.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/time/routine.h"
#include "game/core/ILevelController.h"
#include "game/core/Scenes.h"
#include "game/stunt/LevelRecords.h"

namespace eng {
class AudioSource;
}

class KZT_GameController : public ILevelController {
public:
    eng::Ref<eng::GameObject> StartCountDown;         // shown when the vehicle is placed
    eng::Ref<eng::GameObject> StartCountDownCamAnim;  // start camera sequence, shown with it
    Scenes PreviousScene = Scenes::MainMenu;          // opened by the main-menu action
    Scenes NextScene = Scenes::GamePlay;              // kept for the scene's set-up
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    std::vector<eng::Template> allPlayers;  // vehicle templates by GameManager::CurrentPlayer
    int Selectedplayer = 0;
    int PlayableLevels = 6;
    std::vector<Level_Data> Levels;  // every mode but GT stunts; level n at index n - 1
    int gtStuntsPlayableLevels = 10;
    std::vector<Level_Data> gtStuntsLevels;
    bool ReasonBased = false;
    std::vector<GameOver> States;  // loss reasons by index
    // The loss reasons the game reports: the clock ran out, the revive offer ran out, the car
    // fell (a fail zone or off the level).
    static constexpr int kReasonTimeUp = 0;
    static constexpr int kReasonReviveRanOut = 1;
    static constexpr int kReasonFell = 2;
    float GameLooseDelay = 1;  // seconds of game time between a loss and its panel
    eng::Ref<eng::GameObject> starCam, uicam, carCam;
    eng::Ref<eng::GameObject> IIxrewardpnla;  // double-reward offer panel
    eng::Ref<eng::GameObject> counter;        // its 3-step countdown (three children)
    eng::Ref<eng::GameObject> instruction;    // shown once the offer paid out
    // The on-foot character: the template, then the live character once spawned.
    eng::Template HumanplayerTemplate;
    eng::Ref<eng::GameObject> Humanplayer;
    eng::Ref<eng::GameObject> humanplayer_controller, Carcontroller;
    eng::Ref<eng::GameObject> Carcamera;
    std::vector<eng::Ref<eng::GameObject>> MonsterTruck, DummyTruck, Triggerpos;
    int currTruck = 0;
    eng::Vector3 Dummytruckpos;    // offset of the first parked truck from the spawn point
    eng::Vector3 triggerlocation;  // offset of each boarding zone from its truck
    eng::Ref<eng::GameObject> AudioSource_Parent, FX_AudioSource;
    int minutes = 0, seconds = 0;
    std::string time;  // clock text "mm:ss"
    int reward = 0;
    float TimePerct = 0;
    int currentLevel = 1;
    int FinishCount = 0;  // objectives whose instruction has been shown
    bool isTimerEnabled = false;
    int collectedCoins = 0;
    bool isreward = false;             // the double-reward offer paid out
    bool forad = false;                // the offer runs and its advert is still to come
    float LevelTime = 0;               // seconds left on the clock
    eng::Ref<eng::GameObject> player;  // the live vehicle or on-foot character
    float levelElapsedTime = 0;        // seconds driven in a time-trial level
    eng::Vector3 spawnPos;
    eng::Quaternion spawnRot;
    static inline eng::Ref<KZT_GameController> instance;
    eng::Ref<eng::GameObject> Adtext;      // "no video" notice
    eng::Ref<eng::GameObject> CompRwdPnl;  // new-car panel
    eng::Ref<eng::Text> RewardText, Countpaneltext, afterrewardpaneltext, TotalRewardText;
    eng::Ref<eng::GameObject> RateUsPnl;
    bool isLoadingTipShown = false;
    bool isComplete = false;  // the win reward was paid

    int StarsCatched() const { return starsCatched; }
    // How often the level-end sequence has started in this level (once, for a level's result).
    int LevelEndRuns() const { return levelEndRuns_; }
    // Coins this level has paid into the save so far.
    int PaidReward() const { return paidReward_; }
    // The panel shown for a win in the current mode and level (the one its stars play on).
    eng::Ref<eng::GameObject> WinPanel();
    float ElapsedTime() const { return levelElapsedTime; }
    // The last checkpoint's respawn marker; empty once its level is unloaded.
    static eng::GameObject* lastSpawnPoint() { return lastSpawnPoint_.get(); }
    static void SetLastSpawnPoint(eng::GameObject* marker) { lastSpawnPoint_ = marker; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Set-up and play loop.
    void Init();
    void InitializeGame();
    void InitializeAudio(eng::GameObject* obj, const std::string& name);
    void SpecifyCurrentLevel();
    void InitializeLevel();
    void SetItemPosition(eng::GameObject* Item, eng::GameObject* Position);
    void ActivateLevel();
    void LevelSpecificDecisions();
    void GameTimer();
    // Starts the level clock (time trial) at "GO!"; the start countdown calls it.
    void StartLevelClock();
    void ShowLoadingTip();
    void ActivateFreeMode();
    void ActivateFinishPoint();
    void ShowInstruction();
    eng::Routine RePositionPlayerDelayed(eng::Ref<eng::GameObject> target, eng::Vector3 position,
                                         eng::Quaternion rotation);
    void Activetruck();
    void activescndtruck();
    eng::Routine playeractive();
    // Whether the truck arriving at the monster-truck target with `pointer` counts there. The
    // trucks go to the targets 0, 1 and 2 in that order, then one more to the finish (3): a
    // truck passing a target out of turn drives on, and so does one already delivered that
    // is still rolling. A delivery is counted here.
    bool TakeTruckAt(int pointer, eng::GameObject& truck);
    int TrucksDelivered() const { return trucksDelivered_; }

    // Outcome.
    void OnLevelCheck(int reasonIndex) override;
    eng::Routine OnLevelStatus();
    void SetGameOverReason(int reasonIndex);
    void DisableAudio();
    void UpdateLevel();
    void GiveRewards();
    void CalculateRewardAmount(int index);

    // Adverts and offers.
    void ShowAds(std::string_view placeHolder);
    void winner();
    eng::Routine ShowAds2();
    void rewardgrant();
    void nothanks();
    void Player_Unlock_OnAd();
    void adtextflse();
    void UnlockNextCar();
    void RewadPnl();

    // Level buttons.
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    void OpenURL(const std::string& url);

    // Level pieces.
    void OnStarCatched() { ++starsCatched; }
    void OnCoinPicked(int coinsToAdd);
    void RepositionPlayer();
    void ResetPlayerCar();

    // The record of the level being played (gtStuntsLevels in GT stunts, else Levels), or
    // null when the level number has no record.
    Level_Data* CurrentLevelData();
    // The record of the current level in Levels, or null.
    Level_Data* CareerLevelData();

private:
    eng::Routine StartRoutine();
    eng::Routine SpawnPlayer();
    eng::Routine HideAdtextLater();
    void PlayFx(const eng::AudioClipPtr& clip);
    void PlayWinStars();
    void ShowClock();
    int WinAmount();
    void PayReward(int amount);
    // Hands a new vehicle to the finish target and the nitro manager.
    void AnnounceVehicle();

    int starsCatched = 3;
    int trucksDelivered_ = 0;
    int paidReward_ = 0;  // coins this level has paid so far
    int levelEndRuns_ = 0;
    bool clockStarted_ = false;
    eng::Ref<eng::GameObject> lastDeliveredTruck_;
    static inline eng::Ref<eng::GameObject> lastSpawnPoint_;
};
