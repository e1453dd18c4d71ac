#pragma once
// The self-playing open-world mode, the way a player plays it: it picks a hero in the carousel
// with its buttons, flies the hero (FLY, the arrow keys, climb and descend) into the entry
// volume of a parked vehicle, and takes each kind along its stage's route into the checkpoint
// or the finish: the car kit's AI driver at the wheel of cars, trucks and boats (as the route
// driver does in the stunt levels), the keys of a player for the helicopter (W, Q/E, Space/C),
// the aeroplane (throttle, rudder, pitch and roll) and the motorbike (W/S, A/D), with the
// on-screen ENGINE button for the aircraft. A vehicle that makes no headway for a while is put
// back with the reset key R and the stage is taken up again. The panels are answered with
// their buttons: the rating prompt, the double-reward offer's confirmation, the complete
// panel's Home.
//
// Played once it goes through the six rounds to the complete panel and Home; in a soak it
// plays a round per visit and leaves through the pause menu's Home.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/engine.h"
#include "engine/input/key_code.h"
#include "engine/time/clock.h"

class Vandor_ModeHandler;

namespace eng {
class GameObject;
}

namespace content {

struct OpenWorldPlayOptions {
    bool soak = false;
    int roundsPerVisit = 1;      // soak: rounds before leaving for the menus
    double pressInterval = 0.6;  // seconds of real time between two panel presses
    float stuckSeconds = 30;     // of game time without headway before the reset key
    int resetsPerStage = 4;      // resets of one stage before the play gives up
};

struct OpenWorldCounts {
    int rounds = 0;  // rounds finished
    int stages = 0;  // stages driven or flown to their end
    int resets = 0;  // reset-key presses
    int visits = 0;
    int completed = 0;  // visits that reached the complete panel
};

class OpenWorldPlay {
public:
    explicit OpenWorldPlay(OpenWorldPlayOptions options = {}) : options_(options) {}

    // One frame in the "Vandor_Mode" scene; outcome lines are queued for TakeLines.
    void Frame(eng::Engine& engine);
    void NewVisit();
    // Lets go of every key it holds (before leaving the scene).
    void ReleaseAll(eng::Engine& engine);

    bool done() const { return done_; }        // played once: complete panel, then Home
    bool leaving() const { return leaving_; }  // soak: left for the menus
    const std::string& failure() const { return failure_; }
    const OpenWorldCounts& counts() const { return counts_; }
    std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

private:
    bool Press(eng::Engine& engine, const char* name);
    void Hold(eng::Engine& engine, const std::set<eng::KeyCode>& keys);
    void Tap(eng::Engine& engine, const char* button);
    bool Panels(eng::Engine& engine, Vandor_ModeHandler& h);
    void OnFoot(eng::Engine& engine, Vandor_ModeHandler& h, eng::GameObject& hero);
    void Driving(eng::Engine& engine, Vandor_ModeHandler& h, eng::GameObject& vehicle);
    void Fly(eng::Engine& engine, eng::GameObject& vehicle, bool aeroplane);
    void Ride(eng::Engine& engine, eng::GameObject& vehicle);
    void WatchHeadway(eng::Engine& engine, eng::GameObject& vehicle);
    std::vector<eng::Vector3> Route(const Vandor_ModeHandler& h) const;
    void Line(const std::string& line) { lines_.push_back(line); }

    OpenWorldPlayOptions options_;
    OpenWorldCounts counts_;
    eng::Ref<Vandor_ModeHandler> handler_;  // of the visit in play
    std::vector<std::string> lines_;
    std::set<eng::KeyCode> held_;
    eng::Ticks lastPress_ = -1;
    eng::Ticks lastTap_ = -1;
    eng::Ref<eng::GameObject> vehicle_;  // the vehicle being driven, once set up
    std::vector<eng::Vector3> route_;    // its waypoints, the end of the stage last
    size_t waypoint_ = 0;
    float bestDistance_ = 0, sinceHeadway_ = 0;
    int resetsThisStage_ = 0;
    eng::Vector3 lastPosition_;
    int roundSeen_ = 0, stageSeen_ = -1;
    int roundsThisVisit_ = 0;
    bool nextPressed_ = false, completeSeen_ = false, homePressed_ = false;
    bool done_ = false, leaving_ = false;
    std::string failure_;
};

}  // namespace content
