#pragma once
// The self-playing zigzag run: it watches the car and the corner pieces ahead and taps the
// on-screen turn button (or the confirm key while that button is not up yet) as the car
// reaches each corner's middle, answers the tutorial hints with the tap they ask for, and
// presses the run's panel buttons: a run is lost on purpose once its score is past a mark,
// the revive offer is taken through its rewarded video, and a lost run is played again.
//
// Played once (--autoplay --mode Zigzag) it goes on until a revived run has been lost for
// good; in a soak it plays a few runs per visit, watching and declining revives by turns and
// now and then restarting from the pause menu, then leaves for the menus.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/engine.h"
#include "engine/time/clock.h"

class UlkGameController;

namespace content {

struct ZigzagPlayOptions {
    bool soak = false;
    int scoreToReach = 1100;      // a run is lost on purpose once its score is past this
    int scoreAfterRevive = 400;   // and a revived run once it made this much more
    int runsPerVisit = 4;         // soak: runs before leaving for the menus
    double pressInterval = 0.6;   // seconds of real time between two panel presses
    double reviveRetryAfter = 5;  // seconds of real time before a revive press is tried again
    int revivePresses = 3;        // presses of the revive button before declining
    double pauseHold = 4;         // seconds of real time a pause stays open
};

struct ZigzagCounts {
    int runs = 0;      // runs ended (game over or completed)
    int revives = 0;   // revives granted (the countdown ran)
    int declined = 0;  // revive offers declined
    int hints = 0;     // tutorial hints answered
    int pauses = 0;
    int bestScore = 0;
};

class ZigzagPlay {
public:
    explicit ZigzagPlay(ZigzagPlayOptions options = {}) : options_(options) {}

    // One frame in the "Zigzag" scene; outcome lines are queued for TakeLines.
    void Frame(eng::Engine& engine);
    // A new visit of the scene (the counts go on).
    void NewVisit();

    bool done() const { return done_; }        // played once: the plan went through
    bool leaving() const { return leaving_; }  // soak: left for the menus
    const std::string& failure() const { return failure_; }
    const ZigzagCounts& counts() const { return counts_; }
    std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

private:
    bool Press(eng::Engine& engine, const char* name);
    void Tap(eng::Engine& engine);
    void Drive(eng::Engine& engine);
    bool Panels(eng::Engine& engine);
    void NewRun();
    void Line(const std::string& line) { lines_.push_back(line); }

    ZigzagPlayOptions options_;
    ZigzagCounts counts_;
    eng::Ref<UlkGameController> controller_;  // of the run in play
    std::vector<std::string> lines_;
    std::set<std::pair<int, int>> tapped_;  // corners answered this run, in road pieces
    eng::Ticks lastPress_ = -1;
    eng::Ticks reviveAskedAt_ = -1;
    eng::Ticks pausedSince_ = -1;
    int revivePresses_ = 0;
    int runsThisVisit_ = 0;
    int reviveScore_ = -1;  // the score the revived run went on from; -1: not revived
    bool offerSeen_ = false, overSeen_ = false, reviving_ = false, losing_ = false;
    bool leavePlanned_ = false, restartPlanned_ = false;
    bool done_ = false, leaving_ = false;
    std::string failure_;
};

}  // namespace content
