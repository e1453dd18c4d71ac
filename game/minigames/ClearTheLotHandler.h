#pragma once
// The clear-the-lot controller: a queue of parked cars rolls towards the gate at the foot of
// the ramp; each tap sends the car at the gate onto the ramp. Every car sent wins the level
// and pays coins into the second-generation record; two cars that touch lose it. The level
// to play is the settings key "LevelNo"; level 0 is a tutorial that freezes between taps.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/time/routine.h"

namespace eng {
class AudioSource;
class GameObject;
class Text;
}  // namespace eng
class RampPlayerCarHandler;

class ClearTheLotHandler : public eng::Component {
public:
    static constexpr const char* kLevelNoKey = "LevelNo";

    eng::Ref<eng::GameObject> Levels;          // child n is the layout of level n
    std::vector<eng::Template> RampCarPrefab;  // each spawned car is a random one of these
    eng::Ref<eng::GameObject> SpawnPoint;      // pose of the first car; cars become children
    int CarsToSpawn = 0;                       // from the layout's LevelDataCTL
    float CarsBtwDistance = 6;                 // gap between queued cars, units
    eng::Ref<eng::GameObject> PausePanel, LevelFailPanel, LevelCompletePanel, LoadingPanel;
    eng::Ref<eng::GameObject> NextBtnObj;                   // hidden on the last level
    eng::Ref<eng::GameObject> CountdownForRewardedInterAd;  // optional
    eng::Ref<eng::GameObject> TapToPlayObj;                 // tap prompt; its parent holds it
    eng::Ref<eng::GameObject> TutorialPanel;                // level 0's overlay
    eng::Ref<eng::GameObject> LevelCompleteEffect;
    eng::Ref<eng::Text> LevelNoText, LevelCompleteRewardText, CountdownText;
    eng::Ref<eng::AudioSource> BG_Source, SfxSource, UISource;
    eng::AudioClipPtr CarBlastClip, CarSkidClip, ClickClip;
    bool isDebug = false;
    int DebugLevelNo = 0;
    std::vector<eng::Ref<RampPlayerCarHandler>> playerCars;  // still waiting in the queue

    static inline eng::Ref<ClearTheLotHandler> Instance;
    static inline bool TapInput = false;  // the screen is being touched

    int LevelNo = 0;  // the level being played, 0-based
    bool isComplete = false, isFailed = false;
    eng::WaitForSecondsRealtime countDownTimerDelay{1};

    static constexpr float kTutorialDelay = 1.5f;  // seconds of game time between freezes

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Buttons.
    void PauseBtn();
    void ResumeBtn();
    void HomeBtn();
    void RestartBtn();
    void NextBtn();
    void DOubleReward();
    void SkipDoubleReward();
    // The touch control: true on press, false on release.
    void TapInputAction(bool val);

    // Called by the cars and the gate.
    void RemovePlayerFromList(RampPlayerCarHandler* car);
    void LevelFailed();
    void LevelComplete();
    void PlayCarSkidSound();
    void PlayCarCrashSound();

    bool doubleRewardPaid() const { return doubleRewardPaid_; }

private:
    eng::Routine SetUpLevel();
    eng::Routine LevelCompleteRoutine();
    eng::Routine LevelFailedRoutine();
    void Tutorial();
    void LevelCompleteBlock();
    void PlayClick();
    bool SoundOn() const;
    int LayoutCount() const;

    bool doubleRewardPaid_ = false;  // the double reward's extra goes out once per level
};
