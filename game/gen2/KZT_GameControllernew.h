#pragma once
// The level controller of the second-generation gameplay scene ("GamePlaynew"), on the object
// tagged "GameController". It loads the level's scene by name beside the gameplay scene
// ("Carrer 01", "Skyvault 01", "Multiplayer01", by SaveDatanew::ModeNo), waits for the level's
// intro animation, plays the start cut-scenes of levels 2 and 3, puts the chosen vehicle in
// play, counts the objectives, runs the clock of a timed level and ends the level with its
// win or loss panel. It drives the level scene manager (LevelManager1): its driving camera,
// interface, tutorial, end cut-scene, controls and countdown. The endless run (ModeNo 4) has
// no level scene: the gameplay scene holds its road, and only the loss is the controller's.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/async_operation.h"
#include "engine/time/routine.h"
#include "game/gen2/ILevelControllernew.h"
#include "game/stunt/LevelRecords.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng

class KZT_GameControllernew : public ILevelControllernew {
public:
    // The menu action opens PreviousScene (the main menu, which shows the sub-mode's level
    // grid again); the next-level action opens NextScene (this gameplay scene) for the next
    // level of the sub-mode's list.
    std::string PreviousScene = "MainMenu";
    std::string NextScene = "GamePlaynew";
    std::vector<Player_Attributes> Players;  // by GameManagernew::CurrentPlayer
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    int PlayableLevels = 60;         // career levels (ModeNo 1 and 3)
    int SkyvaultLevels = 40;         // ramp levels (ModeNo 2)
    int MultiplayerLevels = 10;      // multiplayer levels (ModeNo 5)
    std::vector<Level_Data> Levels;  // level n at index n - 1
    bool ReasonBased = false;
    std::vector<GameOver> States;  // loss reasons by index
    float GameWinDelay = 1;        // seconds of game time before the win panel
    float GameLooseDelay = 1;      // seconds of game time before the loss panel

    eng::Ref<eng::GameObject> PlayerMain;  // the vehicle in play
    eng::Ref<eng::GameObject> AudioSource_Parent, FX_AudioSource;
    int minutes = 0, seconds = 0;
    std::string time;  // clock text "mm:ss"
    int currentLevel = 0;
    int currentPlayer = 0;
    int FinishCount = 0;  // objectives whose instruction has been shown
    bool isTimerEnabled = true;
    int Rewardamount = 0;
    int StartLevel = 1;
    int ObjectivesLeft = 0;
    float LevelTime = 0;  // seconds left on the clock
    static inline eng::Ref<KZT_GameControllernew> Instance;
    eng::Ref<eng::GameObject> go;  // the level's intro animation object
    bool isLevelStarted = false;
    int LastLevel = 0;
    int reward = 0;
    float TimePerct = 0;
    // The win panels' coins: what the win paid and the balance (one pair per panel).
    std::vector<eng::Ref<eng::Text>> RewardText, TotalRewardText;

    void Awake() override;
    void Start() override;

    void InitializeGame();
    void InitializeLevel();
    eng::Routine ActivateLevel();
    void StartLevelAfterSceneLoad();
    eng::Routine Level2CutScene();
    eng::Routine Level3CutScene();
    void SpawnPlayers();
    void SwitchPlayer(int PlayerIndex, bool isActive) override;
    void DeactivatePlayer(int PlayerIndex, bool isActive);
    void ActivateFinishPoint();
    void ShowInstruction();
    void GameTimer();
    void OnLevelCheck(int reasonIndex) override;
    void DisableAudio();
    void SetGameOverReason(int reasonIndex);
    void GiveRewards();
    eng::Routine OnLevelStatus();
    void OnCompleteFunction();
    void PlayEndCutscene();
    void StartCountdownPanel();
    void Continue();
    void rewardOnRewardedInterAd();
    void PauseGame();
    void ResumeGame();
    void TimeScaleSet(float timeScale);
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    void ShowUnlockEverythingPopup();
    void ADLink();
    // Level scene `index` of the sub-mode's list (0: its level 1), loaded beside this scene.
    void LoadScene(int index);
    void UnLoadScene(int index);

    void ShowAds() {}
    void UpdateRaceResults() {}
    void CheckForCarUnlockOnLevelComplete() {}
    void UpdateLevel() {}
    void InappClicked() {}
    void ShowBanner() {}
    void HideBanner() {}
    void EnableDrageRaycastTarget() {}
    void DisableDrageRaycastTarget() {}
    void enableSkipBtnDelayed() {}

    // The record of the level being played, or null.
    Level_Data* CurrentLevelData();
    // Levels of the current sub-mode (the level counts above).
    int LevelCountOfMode() const;
    // The coins the last win paid into SaveDatanew::Coins.
    int paidCoins() const { return paidCoins_; }
    bool levelEnded() const { return levelEnded_; }

private:
    eng::Routine countdownStart();
    eng::Routine EndCutsceneLater();
    eng::Routine DeactivateTimelineLater(eng::Ref<eng::GameObject> timeline);
    void PlayFx(const eng::AudioClipPtr& clip);
    void SetThrottle(float throttle);
    void DriveAfterCutScene();
    int ModeNo() const;

    eng::AsyncOperation levelLoad_;
    bool levelEnded_ = false;  // the win or loss sequence has begun
    int paidCoins_ = 0;
};
