#pragma once
// The super-hero stunt scene's controller, shared by the stunt run (no clock) and the timed
// run. A level is a chain of segments: a flying hero is steered to a parked car or motorbike,
// the vehicle is driven over its course to the end, the screen fades and the next segment's
// hero takes over. After the last segment the level pays (more for a rewarded advert) and
// stores its unlock markers. The level played is the settings key "Level" (stunt run) or
// "LevelTime" (timed run).
//
// What differs from a literal reading of the design, and why:
// - a segment ends once (the interactor sees to it) and an end signal with no segment left to
//   end is ignored, never an index past the arrays;
// - a failed timed level stays failed: a later segment end neither completes nor pays it;
// - a rewarded advert that shows nothing leads back to the complete screen;
// - the opening cut-scene can be skipped with its button;
// - Next() (the skip action) loads the next level rather than leaving the loading panel up;
// - the timed run pays and advances from "LevelTime", never lowers "Level"; only a stunt-run
//   completion stores the "Level"-driven markers "SuperHeroNew" and "ZigZagMode".

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"
#include "game/superhero/Vehicle.h"

namespace eng {
class Text;
class Timeline;
}  // namespace eng

// One level layout's segments, on its entry of GT_ModeHandler::Levels; the handler takes the
// arrays of the layout it plays.
class GT_LevelLayout : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> SuperHero_Dummies, SuperHero_Controlled, DummyVehicles,
        CarHolderPoints;
    std::vector<Vehicle> Vehicles;
};

class GT_ModeHandler : public eng::Component {
public:
    static constexpr const char* kLevelKey = "Level";
    static constexpr const char* kLevelTimeKey = "LevelTime";
    static constexpr int kLastLevel = 3;

    eng::Ref<eng::GameObject> LevelCompletePanel, PausePanel, SkipLevelPanel, RateUsPanel,
        LoadingPanel, LoadingPanel1, ResetBtn;
    eng::Ref<eng::Timeline> StartCutScene;
    std::vector<eng::Ref<eng::GameObject>> SuperHero_Dummies, SuperHero_Controlled;
    eng::Ref<eng::GameObject> SuperHero_Controller;
    std::vector<eng::Ref<eng::GameObject>> DummyVehicles;
    std::vector<Vehicle> Vehicles;
    std::vector<eng::Ref<eng::GameObject>> CarHolderPoints;
    eng::Ref<eng::GameObject> Car_Controller, Car_Camera, Bike_Controller, Bike_Camera, HUD;
    // The hero kit's orbit camera, shown while a hero flies.
    eng::Ref<eng::GameObject> SuperHero_Camera;
    // The cut-scene's skip button, shown while it plays.
    eng::Ref<eng::GameObject> CutSceneSkip;
    static inline bool fornext = false;
    int pointer = 0;
    int Reward = 500;
    eng::Ref<eng::Text> RewardTxt, TotalCash, doublerewardtext, RewardPanelTitleText;
    eng::Ref<eng::GameObject> RewardPanel, Counter, RewardConfirm, Timer_Obj, Fail_Pnl;
    eng::Ref<eng::Text> LevelTime_Text;
    float LevelTime = 300;
    std::vector<eng::Ref<eng::GameObject>> Levels;
    bool Isrewarded = false;
    int currlvl = 0;
    bool Is_Fail = false;
    bool Timestart = false;
    int Curr_Lvl = 0;
    static inline eng::Ref<GT_ModeHandler> Instance;
    bool stopis = false;

    // Seconds a rewarded advert may take to appear before the offer counts as declined.
    static constexpr float kRewardedGrace = 2;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Buttons.
    void Pause();
    void Resume();
    void Retry();
    void Home();
    void Next();
    void Next2();
    void SKipLevel();
    void ResetBtnAction();
    void RewardConform();
    void NoThanks();
    void ShowRewardedVideo() {}
    // Ends the opening cut-scene now: the first hero takes over.
    void SkipCutScene();

    // The scene calls this when the current hero reaches its vehicle's marker.
    void EnableVehicle();
    // A segment ended (from the vehicle's interactor).
    void Crashed();
    // The clock ran out.
    void FailGame();
    void doublereward();

    static std::string FormatTime(int seconds);

    // --- state a test or the self-playing game reads ---
    bool isTimeMode() const;
    int segmentCount() const { return static_cast<int>(SuperHero_Dummies.size()); }
    int playedLayout() const { return playedLayout_; }
    bool heroInPlay() const { return heroInPlay_; }
    bool inCutScene() const { return inCutScene_; }
    bool completed() const { return completed_; }
    int paidCoins() const { return paid_; }  // coins this visit paid, normal or doubled

private:
    eng::Routine CutScene();
    eng::Routine loadingpnlforad();
    eng::Routine ForDoubleReward();
    eng::Routine Reposition(eng::Ref<eng::GameObject> vehicle, eng::Vector3 at,
                            eng::Quaternion rotation);
    eng::Routine LoadWithDelayAndCleaning(std::string scene);
    void EnableSuperHero();
    void DisableSuperHero();
    void EnableCarHolderPoint();
    void DisableVehicle();
    void LevelComplete();
    void Rewarard();
    void LevelAdvance();
    bool Boosted() const;
    int PayIndex() const;
    void Store(const char* key, int value);
    int Read(const char* key) const;

    eng::RoutineHandle offer_;
    bool offerSettled_ = false;  // doublereward or NoThanks ran for this offer
    bool cutSkipped_ = false;
    bool heroInPlay_ = false;
    bool inCutScene_ = false;
    bool completed_ = false;
    int playedLayout_ = -1;
    int paid_ = 0;
};
