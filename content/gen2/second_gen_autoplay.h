#pragma once
// The self-playing game's hands in the second-generation modes: from the main menu through
// the EXTRA MODES entry and the sub-mode's level grid into "GamePlaynew", the level-1
// tutorial's tips answered, the route driver at the wheel from "GO!" (the endless run driven
// lane by lane past the traffic until its top speed has risen to the last step, then into
// the traffic), and the result panel's buttons. It presses only what a player can press; it
// reads the scene to steer, as the route driver does.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/engine.h"

namespace content {
class RouteDriver;
}
class KZT_GameControllernew;

namespace second_gen_autoplay {

// What the player asks of the self-playing game: presses at a player's pace (false when the
// widget is not on screen or the last press was too recent), presses that leave the scene,
// progress lines and a failure.
struct Hands {
    std::function<bool(const char*)> press;
    std::function<bool(const char*)> leave;
    std::function<void(const std::string&)> progress;
    std::function<void(const std::string&)> fail;
};

// Drives the endless run's car: full throttle, changing to the neighbouring lane the traffic
// leaves freest when its own is taken ahead, or (to end the run) on in its lane into the next
// car.
class LaneDriver : public eng::Component {
public:
    bool seekTraffic = false;
    void FixedUpdate() override;

private:
    float target_ = 0;  // x of the lane driven in
};

class SecondGenPlayer {
public:
    std::string entry = "ExtraCareer";  // the extra modes panel's entry
    int firstLevel = 1;
    int levels = 1;               // wins to play before done (the endless run: one run)
    bool returnAfterOne = false;  // a visit (the soak's): back to the main menu after a result

    // The main menu: the panel, the entry, the level. True while it pressed or waits here.
    void InMainMenu(eng::Engine& engine, Hands& hands);
    void InLevel(eng::Engine& engine, Hands& hands);
    // Forget the level in play (a new scene).
    void Reset();

    bool done() const { return done_; }
    bool visitOver() const { return visitOver_; }
    // Back in the main menu after a visit, with the extra modes panel closed again.
    bool visitClosed() const { return visitOver_ && closed_; }
    void StartVisit() {
        visitOver_ = closed_ = false;
        sinceBack_ = -1;
    }
    int won() const { return won_; }
    int lost() const { return lost_; }  // levels lost (an endless run is not one)
    int endlessRuns() const { return endlessRuns_; }

private:
    void Drive(eng::Engine& engine, Hands& hands);
    void Endless(eng::Engine& engine, Hands& hands);
    int NextLevel() const;

    eng::Ref<content::RouteDriver> driver_;
    eng::Ref<KZT_GameControllernew> controller_;  // of the level in play
    eng::Ref<LaneDriver> lanes_;
    int levelInPlay_ = 0;
    bool resultSeen_ = false;
    bool done_ = false;
    bool visitOver_ = false;
    bool closed_ = false;
    double sinceBack_ = -1;  // real time the main menu was reached without the panel
    int won_ = 0, lost_ = 0, endlessRuns_ = 0;
    double endlessStart_ = -1;  // game time the endless run started
    double seekStart_ = -1;     // ... and the driver stopped dodging
    std::vector<std::string> speedsSeen_;
    int coinsAtStart_ = 0;
};

}  // namespace second_gen_autoplay
