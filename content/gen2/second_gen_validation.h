#pragma once
// The second-generation levels proved the way the stunt levels are: each shipped file is
// checked, then its level scene is played in the real "GamePlaynew" scene headless, from the
// intro and any start cut-scene through the countdown, the route driver at the wheel from
// "GO!" (and the level-1 tutorial's buttons pressed as a player would) to the win panel. A
// race is proved from both sides: the player beats a rival that really drives, and the
// rival, racing alone while the player's car stands at the start, wins it in the level's time.

#include <string>
#include <vector>

#include "content/autoplay/parallel_runs.h"

namespace second_gen_validation {

struct LevelRun {
    bool won = false;
    float seconds = 0;     // of game time from "GO!" to the finish (or to the failure)
    std::string why;       // what went wrong, when not won
    int coinsPaid = 0;     // SaveDatanew::Coins after the run minus before
    float rivalMoved = 0;  // metres the multiplayer rival had gone from its start at the end
};

// Level `level` of sub-mode `modeNo` with vehicle `vehicle`, in a fresh run of its own.
LevelRun PlayLevel(int modeNo, int level, int vehicle = 0);
// A multiplayer level raced by its rival alone: won when the rival reaches the finish, and
// so loses the player the race, within the level's time.
LevelRun RaceRivalAlone(int level, int vehicle = 0);

// Every second-generation level file checked and played with each vehicle of `vehicles`,
// one line per level and vehicle, each added to `runs` as a run of its own.
void ValidateAll(const std::vector<int>& vehicles, bool named, levels::ParallelRuns& runs);

}  // namespace second_gen_validation
