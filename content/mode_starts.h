#pragma once
// The modes the command line starts: one row per mode, the one place that says which scene
// `--mode M` opens, what `--level N` sets and which levels and vehicles M has. A mode of its
// own adds its row here (and to the README's table); a mode whose scene is still a stand-in
// opens the stand-in.

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace content {

struct ModeStart {
    std::string name;         // what --mode takes: a GameMode name, or the mode's own name
    std::string scene;        // the scene --mode opens
    std::string levelSource;  // what --level sets, in the game's terms (for errors and help)
    int firstLevel = 0;       // --level range, 1-based; both 0: the mode has no levels
    int lastLevel = 0;
    int vehicles = 0;       // --vehicle 0 .. vehicles - 1; 0: the mode has no vehicle choice
    std::string menuEntry;  // the mode panel's button that enters it (the self-playing game)
    // Writes the choice where the mode reads it (the game state, the settings store).
    void (*select)(eng::Engine& engine, const ModeStart& row, int level, int vehicle) = nullptr;

    bool hasLevels() const { return lastLevel > 0; }
};

const std::vector<ModeStart>& ModeStarts();
const ModeStart* FindModeStart(const std::string& name);

// The names --mode takes, comma-separated, for an error that lists what is allowed.
std::string ModeStartNames();

// What is wrong with starting `mode` at `level` with `vehicle` (nullopt: not given), or an
// empty string when nothing is; the text lists what is allowed.
std::string CheckModeStart(const std::string& mode, std::optional<int> level,
                           std::optional<int> vehicle);

// Makes the choice and opens the mode's scene (mode, level and vehicle already checked; an
// absent level is the first, an absent vehicle the first).
void StartMode(eng::Engine& engine, const ModeStart& row, std::optional<int> level,
               std::optional<int> vehicle);

}  // namespace content
