#pragma once
// The lane runner's controller: an endless run through traffic. Spawners for traffic,
// pickups, ramp trucks and lifter trucks take turns on a fixed cycle; the car has a hit budget
// and a fuel tank that drains; a booster and a magnet run down on their fill bars; read-outs
// show speed, distance, a timer and the coin balance. Out of fuel or out of hits ends the run
// behind cracked glass and the fail screen. No advert is shown in this mode.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/time/routine.h"

namespace eng {
class AudioSource;
class GameObject;
class Image;
class Rigidbody;
class Slider;
class Text;
}  // namespace eng

class GameplayController : public eng::Component {
public:
    static inline eng::Ref<GameplayController> Instance;  // the first controller created

    std::vector<eng::Template> players;                 // one per selectable car
    std::vector<eng::Ref<eng::GameObject>> spawnPoint;  // start pose per car (same index)
    float maxBoosterLifeTime = 0, boosterLifeTime = 0;  // seconds: bar scale, time left
    float maxMagnetLifeTime = 0, magnetLifeTime = 0;    // seconds: bar scale, time left
    int boltsCollected = 0;
    float gameplayTimeInSeconds = 0, totalGameplayTime = 1;  // timer value and bar scale
    float totalDistanceCovered = 0;                          // units from the start point
    float LoaderTruckTotelTime = 3;  // booster seconds a lifter-truck ride grants
    eng::Ref<eng::GameObject> LevelFailed, PausePanel, GlassCrackImg, LoadingScreen;
    eng::Ref<eng::GameObject> TrafficSpawner, PickUpSpawner, RampTruckSpawner, LifterTruckSpawner;
    eng::Ref<eng::Text> totalCoinsText, gameplayTimerText, totalDistanceCoveredText,
        playerSpeedText, HitCount;
    eng::Ref<eng::Slider> gameplayTimerFillbar;
    int hit = 3;  // hits still absorbed
    std::vector<eng::Ref<eng::Image>> boltsCollectedIndicators;
    eng::Ref<eng::Image> boosterLifeFillbar, magnetLifeFillbar, PetrolFiller;
    eng::Ref<eng::AudioSource> audiosource;
    eng::AudioClipPtr GlassBreakSound, LevelFailFX, TruckJumpHit, TruckJump;
    eng::Ref<eng::GameObject> _Camera;  // not used by the game
    bool Jump = false;                  // a ramp-truck jump: hits cost nothing
    bool _LifterTruck = false;          // a lifter-truck ride is running
    bool _isGameStart = false;          // the run is live
    eng::Vector3 _PlayerInitialPosition;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::Rigidbody> playerRb;
    bool isFailed = false;

    static constexpr float kRefresh = 0.2f;        // seconds of game time between read-outs
    static constexpr float kFuelDrain = 0.0025f;   // of a full tank per read-out: 80 s a tank
    static constexpr float kFuelRefill = 0.05f;    // per read-out while refuelling
    static constexpr float kCycleSeconds = 130;    // one turn of the spawners' cycle
    static constexpr float kLandedHeight = 0.15f;  // the car is back on the road below this

    bool IsBoosterActive() const { return boosterLifeTime > 0; }
    bool IsMagnetActive() const { return magnetLifeTime > 0; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void GameStart();
    void LoadTruck();
    void AddBoosterLifeTime(float seconds);
    void AddMagnetLifeTime(float seconds);
    void AddGameplayTime(float seconds);
    void Failed();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void MainMenu();
    void SoundOff();
    void SoundOn();
    void UpdateCoins();
    void PetrolUI();
    // This mode shows no adverts.
    void ShowAds() {}
    void ShowBanner() {}
    void HideBanner() {}
    void InappClicked() {}

private:
    eng::Routine FeatureCycle();
    eng::Routine FailedRoutine();
    eng::Routine LoadAfter(const char* scene);
    void RefreshSpeed();
    void RefreshTimer();
    void RefreshPowerUps();
    void RefreshBolts();
    void RefreshDistance();
    void LandingCheck();

    float jumpSeconds_ = 0;  // in the current ramp-truck jump
    bool leaving_ = false;
};
