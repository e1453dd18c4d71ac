#pragma once
// The second-generation level files and their level scenes. A file is a stunt level file
// (data/levels/gen2/career/NN.json, ramps/NN.json, multiplayer/NN.json) with one member more,
// "mountain": the mountain-climb pieces laid on its track, each naming the track piece it
// works on by its index in "pieces":
//
//   "mountain": [
//     {"kind": "slide", "piece": 4, "axis": "Y", "value": -12, "duration": 1.5,
//      "trigger": {"position": [..], "size": [..]}, "triggerType": "Exit"},   // DoMove(Y)
//     {"kind": "flipRamp", "piece": 7, "trigger": {...}},                     // RampFlip
//     {"kind": "reveal", "piece": 9, "trigger": {...}},                       // PlaneEnableDisable
//     {"kind": "gate", "position": [..], "size": [..], "lift": 6, "duration": 0.8,
//      "trigger": {...}}                                                      // Moving_Object
//   ]
//
// A slide's deck waits `value` metres away along the world axis and slides into the road
// when the car enters (or leaves) its trigger; a flip ramp lies flat until then; a revealed
// piece is not there until then; a gate lifts out of the way.

#include <filesystem>
#include <string>
#include <vector>

#include "content/levels/level_file.h"
#include "engine/scene/scene_manager.h"

namespace second_gen_levels {

struct MountainPiece {
    std::string kind;  // "slide", "flipRamp", "reveal", "gate"
    int piece = -1;    // index into the track pieces
    std::string axis = "X";
    float value = 0;     // metres (slide)
    float duration = 1;  // seconds
    bool onExit = false;
    levels::VolumeDesc trigger;
    levels::VolumeDesc gate;  // the gate's barrier
    float lift = 6;           // metres the gate rises
};

struct SecondGenLevel {
    levels::LevelFile file;
    std::vector<MountainPiece> mountain;
    std::string error;  // the mountain section's fault, if any (the level is then unplayable)
};

// The folder of a sub-mode's files under data/levels/gen2 ("career", "ramps", "multiplayer").
std::string Family(int modeNo);
std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int modeNo, int level);
SecondGenLevel LoadLevel(const std::filesystem::path& path);
// The shipped level n of a sub-mode, read once per run; null outside the sub-mode's list.
const SecondGenLevel* ShippedLevel(int modeNo, int level);

// Level n's scene of a sub-mode ("Carrer 03"): the track, its pieces and triggers, the
// mountain pieces, the "LevelAnim" intro and, on levels 2 and 3, the start cut-scene.
void BuildLevelScene(eng::SceneBuild& b, int modeNo, int level);

}  // namespace second_gen_levels
