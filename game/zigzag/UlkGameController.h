#pragma once
// The zigzag run: a car drives on its own along a road of square pieces that alternates
// between heading forward (+z, 0°) and right (+x, 90°); every tap turns it to the other
// heading, and missing a corner ends the run. The controller builds the road ahead of the car,
// follows it with the camera, takes the taps, keeps the score and the speed, gates the
// tutorial stages, and runs the outcome panels, the revive and the mode's adverts.
//
// The road pieces, pickups and the car reach it through its static instance and through named
// messages sent to the object tagged "GameController" ("ChangeScore", "GameOver", ...).

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/zigzag/ItemDrop.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class UlkGameController : public eng::Component {
public:
    eng::Ref<eng::GameObject> cameraObject;                // unset: the object tagged "MainCamera"
    std::string modelKey = "Player";                       // settings key of the car-model cycle
    eng::Ref<eng::Text> Revivecountdown;                   // "03", "02", "01", "GO"
    std::vector<eng::Ref<eng::GameObject>> playerObjects;  // one car per model
    int currentPlayer = 0;
    std::string turnButton = "Submit";
    eng::Ref<eng::GameObject> groundObject;  // its height is added to the decorations'
    std::vector<eng::Template> groundDetails;
    float detailsOffset = 4;  // extra random distance of decorations from the road, units
    eng::Ref<eng::GameObject> nextRoadSection;  // the head of the road
    float turnDirection = 0;                    // degrees: 0 or 90
    std::vector<float> turnDirections{0, 90};
    int turnDirectionIndex = 0;
    float roadDirection = 0;  // heading of the road head, 0 or 90
    bool previousWasATurn = false;
    int defaultRoadSize = 2;  // length of a road piece, world units
    eng::Template roadStraight, roadTurn;
    eng::Vector2 roadSectionLength{0, 5};  // range of straight pieces between corners
    int precreateRoads = 20;               // groups made at start
    std::vector<ItemDrop> itemDrops;
    std::vector<eng::Template> itemDropList;  // built at start, weighted by the chances
    float itemDropOffset = 0.5f;              // most a straight run's pickups move sideways
    int score = 0;
    eng::Ref<eng::Text> scoreText, scoreText2;
    std::string scoreTextSuffix = "$";
    int highScore = 0;
    int scoreToWin = 0;  // 0: no victory by score
    std::string moneyKey = "Money";
    float gameSpeed = 1;
    int levelUpEveryScore = 500;
    int increaseCount = 0;
    float levelUpSpeedIncrease = 0.1f;
    std::vector<std::string> levelUpMessages;
    eng::Ref<eng::GameObject> messageObject;  // shows the level-up message
    eng::Ref<eng::GameObject> gameCanvas, pauseCanvas, gameOverCanvas, reviveCanvas,
        countdownCanvas, victoryCanvas, completecanvas, customUiButtonsCanvas;
    bool isGameOver = false;
    eng::Ref<eng::GameObject> instantiatedDeath;  // the crash effect of the last death
    std::string mainMenuLevelName = "MainMenu";
    eng::AudioClipPtr soundLevelUp, soundGameOver, soundVictory;
    std::string soundSourceTag = "GameController";
    eng::Vector3 RevivePos;  // pose of the last checkpoint passed (written by the car)
    eng::Quaternion ReviveRotation;
    std::string confirmButton = "Submit";
    std::string pauseButton = "Cancel";
    bool isPaused = false;
    eng::Ref<eng::Image> progressBar;  // the coin bar, fill 0..1
    eng::Ref<eng::Text> carSpeed;      // the distance text of the game-over panel
    eng::Ref<eng::GameObject> carObject;
    // Coins that fill the coin bar: the 200 that complete the run, so a full bar is the
    // completion the bar counts toward.
    int totalCoins = kCoinsToComplete;
    int collectedCoins = 0;
    bool Isrevives = false;         // the revive countdown reached "GO"
    bool Isrevivesagain = false;    // a revive was asked for and no tap has come since
    bool setrevivetrigger = false;  // a revive was granted in this run
    bool hasRevived = false;        // one revive request at a time; one completion
    int counter = 0;                // taps within the last second
    bool isdoubleTouch = false;

    static constexpr int kCoinsToComplete = 200;
    static constexpr float kRoadAheadDistance = 20;  // units: the next group comes inside this
    // Seconds of real time after the revive advert closed (or never opened) that its reward
    // may still take to arrive; past that the revive did not happen and is offered again.
    static constexpr float kRewardGrace = 1.5f;

    static inline eng::Ref<UlkGameController> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Bound to the scene's buttons.
    void TurnPlayer();
    void Pause();
    void Unpause();
    void Revive();
    void NotReviving();
    void Restart();
    void RestartAfterComplete();
    void MainMenu();
    void ChangeModel();
    void ChangeSpeed();

    // Reached by named messages.
    void ChangeScore(int changeValue);
    void LevelUp();
    void LevelUpEffect();
    void GameOver(float delay);
    void GameRevie(float delay);
    void Victory();

    void SetPlayer(int n);
    void createSection(int sectionCount);
    // The revive advert granted its reward.
    void giveAsReward();
    void Delay();
    // The stored best score's key: the active scene's name and "_HighScore".
    std::string HighScoreKey() const;
    // The time scale of the running game: the level-ups' speed.
    float RunningTimeScale() const { return gameSpeed; }

private:
    void UpdateHighScore();
    void AddScoreToMoney();
    void ShowCompletion();
    void PlayOneShot(const eng::AudioClipPtr& clip);
    int Tut() const;
    eng::Routine TapCounterReset();
    eng::Routine GameOverRoutine(float delay);
    eng::Routine GameRevieRoutine(float delay);
    eng::Routine ReTurnRoutine();
    eng::Routine ReviveCountdown();
    eng::Routine RewardWatch(int request);
    eng::GameObject* PlaceTurn();
    void PlaceStraightRun();
    void PlaceDecoration(eng::GameObject& piece);

    int rewardRequest_ = 0;  // numbers the revive requests; a granted one is done with
    bool rewardGranted_ = false;
};
