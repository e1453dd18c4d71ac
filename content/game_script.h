#pragma once
// A timed script for a run of the game, one action per line at seconds of simulated real
// time ('#' starts a comment):
//   2.5 click PlayButton   4 key down UpArrow   6 key up UpArrow   7 button tap NOS
//   8 network off              9 network on       10 focus lost    11 focus gained
//   12 screenshot shots/level.png   13 widgets (prints what a click can press now)   20 quit
// A line may repeat its action: "<time> every <seconds> [until <time>] <action>", e.g.
//   30 every 150 key tap Escape       60 every 300 until 3600 focus lost
// runs at 30, 180, 330, ... (and at 60, 360, ... up to 3600), so a long soak needs no long file.
// Input lines (key, pad, button, click) go to the input system's script; the others are run
// here at the start of the frame that reaches their time.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"

namespace content {

struct ScriptAction {
    // Input: a repeated input line, handed to the input system's script ahead of each time.
    enum class Kind { Network, Focus, Screenshot, Widgets, Quit, Input };
    eng::Ticks at = 0;      // the first (or only) time
    eng::Ticks every = 0;   // the repeat period; 0: once
    eng::Ticks until = -1;  // the latest repeat; < 0: as long as the run lasts
    Kind kind = Kind::Quit;
    bool on = false;                        // network on / focus gained
    std::filesystem::path file;             // screenshot
    std::vector<eng::ScriptedEvent> input;  // Input: the line's events, times from 0
};

// Prints the names a scripted click can press right now, one line: "widgets in SCENE: a b c".
void PrintClickableWidgets(eng::Engine& engine);

class GameScript : public eng::EngineSystem {
public:
    static constexpr double kShortestPeriod = 1.0;  // seconds between two repeats, at least

    // Reads a whole script before anything runs. False with *error = "FILE:LINE: why".
    static bool Parse(const std::string& text, const std::string& fileName,
                      eng::ScriptedInput& input, std::vector<ScriptAction>& actions,
                      std::string* error);
    static bool Load(const std::filesystem::path& file, eng::ScriptedInput& input,
                     std::vector<ScriptAction>& actions, std::string* error);

    explicit GameScript(std::vector<ScriptAction> actions);
    void BeginFrame(eng::Engine& engine) override;
    // Actions still to run; a repeat without an end stays pending for the whole run.
    size_t pending() const { return queue_.size(); }

private:
    void Schedule(ScriptAction a);

    // By when each action must be handled: its time, or a little before for input that the
    // input system then delivers on time.
    std::multimap<eng::Ticks, ScriptAction> queue_;
};

}  // namespace content
