#pragma once
// The game playing itself, the way a player would: it presses the real buttons through the
// input system's click path (never by setting game fields), takes the default choices (first
// vehicle, career, sunny, the next level), lets the AI driver drive the level to its finish
// along the level's planned route, takes the reward and goes on to the next level. One
// progress line per scene change and per level result goes to standard output.

#include <string>

#include "engine/engine.h"
#include "engine/time/clock.h"

namespace content {

class RouteDriver;

struct AutoPlayOptions {
    int levels = 1;                  // career levels to finish before quitting
    double pressInterval = 0.6;      // seconds of real time between two presses, as a player
    double stuckAfter = 180;         // seconds of real time without progress before giving up
};

class AutoPlay : public eng::EngineSystem {
public:
    explicit AutoPlay(AutoPlayOptions options = {}) : options_(options) {}

    void BeginFrame(eng::Engine& engine) override;

    bool done() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int levelsWon() const { return levelsWon_; }

private:
    void Fail(eng::Engine& engine, const std::string& why);
    bool Press(eng::Engine& engine, const char* objectName);
    void InMenus(eng::Engine& engine, const std::string& scene);
    void InLevel(eng::Engine& engine);
    void Progress(eng::Engine& engine, const std::string& line);

    AutoPlayOptions options_;
    std::string scene_;
    eng::Ticks lastPress_ = 0;
    eng::Ticks lastProgress_ = 0;
    eng::Ref<RouteDriver> driver_;
    int levelsWon_ = 0;
    int levelInPlay_ = 0;
    bool levelResultSeen_ = false;
    bool environmentPicked_ = false;
    bool done_ = false;
    eng::Ticks quitAt_ = -1;
    std::string failure_;
};

}  // namespace content
