#pragma once
// The static checks a level file must pass before it ships: the spawn stands above the track,
// the pieces chain from the spawn to the finish and every jump and loop on the way can be
// driven, every objective has a goal on the track, and the clock and reward bands make sense.

#include <string>
#include <vector>

#include "content/levels/level_file.h"

namespace levels {

// Design limits the checks hold the levels to.
constexpr float kChainTolerance = 0.5f;      // metres between a piece's exit and the next entry
constexpr float kChainYawTolerance = 2.0f;   // degrees
constexpr float kMaxTakeoffSpeed = 25.0f;    // m/s (90 km/h), drag-free, for any gap
constexpr float kTakeoffSpeedMargin = 8.0f;  // m/s over the needed speed a landing must catch
constexpr float kMaxLoopRadius = 12.0f;      // metres
constexpr float kLoopNitroReach = 120.0f;    // metres of track a loop's nitro pad may lie before it
constexpr float kMaxSpawnHeight = 3.0f;      // metres above the surface
// Metres of road past the last goal: the finish brakes the car with its wheels straight, and
// the fastest vehicle arriving at its top speed (250 km/h) stops within about 65 m.
constexpr float kFinishRunOut = 75.0f;

// Every problem found, one line each: "<path>: <member>: <what>". Empty when the level passes.
// An unplayable slot reports its load error and nothing else.
std::vector<std::string> CheckLevel(const LevelFile& level);

}  // namespace levels
