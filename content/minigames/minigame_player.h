#pragma once
// The self-playing game's hands in the two mini-games. It reaches them the way a player does
// (the main menu's EXTRA MODES, then the mode's entry), plays through what a player presses
// (the play area's touch, the lane buttons, the panels' buttons) and reads the scene only to
// choose its moment, as the route driver reads a level.
//
// Clear-the-lot: taps when a car waits at the gate and the carrier deck is clear, takes the
// reward and goes on with "Next". Lane runner: presses START, changes lanes around the traffic
// ahead, heads for fuel cans when the tank runs low and for ramp trucks when one comes. In a
// soak it leaves after a level (clear-the-lot, by its HOME button and "LoadingBtwScenes") or a
// minute's run (lane runner, by the pause menu), and now and then taps carelessly to lose.

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/time/clock.h"

namespace minigames {

// The mini-games' scenes and the loading screen between them and the menus.
bool IsMiniGameScene(const std::string& scene);
// The main menu's extra-modes entry that opens `scene`, or empty when it is no mini-game's.
std::string MenuEntryOf(const std::string& scene);

struct MiniGamePlayOptions {
    bool soak = false;
    int levels = 1;                  // clear-the-lot levels to win (not in a soak)
    double laneRunSeconds = 130;     // lane runner: a run this long has gone through
    double soakLaneRunSeconds = 60;  // a soak's lane-runner visit lasts this long
    int carelessEvery = 3;       // in a soak, every n-th clear-the-lot level is tapped carelessly
    double pressInterval = 0.6;  // seconds of real time between two button presses
};

struct MiniGameCounts {
    int lotWon = 0, lotLost = 0, runs = 0, runsEnded = 0, laneChanges = 0, rampJumps = 0;
};

class MiniGamePlayer {
public:
    using Say = std::function<void(const std::string&)>;

    MiniGamePlayer(MiniGamePlayOptions options, Say progress, Say fail);

    // In the main menu: the button that leads on to `scene` now (EXTRA MODES, then the
    // entry), or null when it is not in view.
    const char* MenuStep(eng::Engine& engine, const std::string& scene) const;
    // One frame in a mini-game scene.
    void Frame(eng::Engine& engine, const std::string& scene);
    // A scene was entered at `now` (a mini-game's: a new visit starts).
    void Enter(const std::string& scene, eng::Ticks now);

    bool done() const { return done_; }
    const MiniGameCounts& counts() const { return counts_; }

private:
    void ClearTheLot(eng::Engine& engine);
    void LaneRunner(eng::Engine& engine);
    void SteerLaneRunner(eng::Engine& engine);
    bool Press(eng::Engine& engine, const char* objectName);
    void Tap(eng::Engine& engine);
    void TapButton(eng::Engine& engine, const char* button);

    MiniGamePlayOptions options_;
    Say progress_, fail_;
    eng::Ticks lastPress_ = 0;
    eng::Ticks enteredAt_ = 0;   // the scene in view since then
    eng::Ticks releaseAt_ = -1;  // the finger on the play area comes up then
    bool done_ = false;
    MiniGameCounts counts_;
    // Clear-the-lot.
    int lotLevel_ = -1;        // the level whose outcome was last reported
    bool lotOutcome_ = false;  // reported for the scene visit in play
    bool careless_ = false;
    bool leaving_ = false;
    int lotWonThisVisit_ = 0;
    // Lane runner.
    eng::Ticks runStart_ = -1;
    bool runEnded_ = false;
    bool jumping_ = false;
    bool steeredAfterJump_ = false;
    eng::Ticks nextSteer_ = 0;
};

}  // namespace minigames
