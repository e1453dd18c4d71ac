#pragma once
// A timed script for a run of the game, one action per line at seconds of simulated real
// time ('#' starts a comment):
//   2.5 click PlayButton   4 key down UpArrow   6 key up UpArrow   7 button tap NOS
//   8 network off              9 network on       10 focus lost    11 focus gained
//   12 screenshot shots/level.png                 20 quit
// Input lines (key, pad, button, click) go to the input system's script; the others are run
// here at the start of the frame that reaches their time.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"

namespace content {

struct ScriptAction {
    enum class Kind { Network, Focus, Screenshot, Quit };
    eng::Ticks at = 0;
    Kind kind = Kind::Quit;
    bool on = false;            // network on / focus gained
    std::filesystem::path file;  // screenshot
};

class GameScript : public eng::EngineSystem {
public:
    // Reads a whole script before anything runs. False with *error = "FILE:LINE: why".
    static bool Parse(const std::string& text, const std::string& fileName, eng::ScriptedInput& input,
                      std::vector<ScriptAction>& actions, std::string* error);
    static bool Load(const std::filesystem::path& file, eng::ScriptedInput& input,
                     std::vector<ScriptAction>& actions, std::string* error);

    explicit GameScript(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    void BeginFrame(eng::Engine& engine) override;
    size_t pending() const { return actions_.size() - next_; }

private:
    std::vector<ScriptAction> actions_;  // in time order
    size_t next_ = 0;
};

}  // namespace content
