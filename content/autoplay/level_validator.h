#pragma once
// The level validator: every shipped level file is checked, then played headless the way the
// self-playing game plays it: the "GamePlay" scene with the level's geometry scene loaded
// additively, the game's vehicle, the countdown, and the route driver at the wheel from "GO!"
// to the finish, with every gameplay piece (nitro pads, slow-motion zones, gravity props,
// moving platforms, checkpoints, fail zones) doing what it does in the game.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "content/levels/level_file.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace levels {

// Which slot of the game a level file fills: <data>/levels/career/NN.json or gt/NN.json.
struct LevelSlot {
    bool gt = false;
    int number = 0;  // 1-based
};
std::optional<LevelSlot> ShippedSlot(const LevelFile& level);

// A place as a drive's report gives it: "(x, y, z)" to a tenth of a metre.
std::string Where(const eng::Vector3& p);

struct LevelRun {
    bool won = false;
    float seconds = 0;        // of game time from "GO!" to the finish (or to the failure)
    std::string why;          // what went wrong, when not won
    float finishKmh = 0;      // the car's speed when the finish took it
    float playedOnAfter = 0;  // seconds of game time played behind the win panel
};

// What a level may ask of the renderer, counted over everything the gameplay scene shows once
// the car has its controls (the level's pieces, the sky's scenery, the vehicle, the pickups)
// at full detail: about twice what the heaviest shipped level shows (11,456 triangles, 141
// mesh renderers), so a level stays within what the render benchmark measures.
constexpr size_t kTriangleBudget = 20000;
constexpr size_t kRendererBudget = 400;  // mesh renderers: pieces placed and sorted each frame

// The drive fails a level over either budget: what is too much ("over the render budget:
// ..."), or empty.
std::string RenderBudgetProblem(eng::World& world);

// Plays `level` (career level n, or GT level n when `gt`) with vehicle `vehicle` (an index
// into the game's vehicle list) until it is won, lost or its time limit has passed, and then
// on for a few seconds of game time behind the win panel: a win counts when it stays won, its
// level-end sequence ran once and the coins paid are what the panel says. `flatOut`: the last
// stretch to the finish at full throttle. Nothing rescues the car: a level that needs the
// reset button fails.
LevelRun PlayLevel(const LevelFile& level, bool gt, int n, int vehicle = 0, bool flatOut = false);

// Checks every shipped level file (the ones the game reads) and plays it with each vehicle of
// `vehicles` (indices into the game's vehicle list), one line per level and vehicle (file,
// result, simulated seconds). With only the first vehicle, the first career level is played
// with the heaviest and the lightest vehicle as well. Returns the process exit status: 0 when
// all passed, 1 otherwise (2 for a vehicle index the game does not have).
// `processes`: how many drives run at once, each in a process of its own (1: one after another
// in this process); the output is the same either way, line for line.
int ValidateLevels(const std::vector<int>& vehicles = {0}, int processes = 1);

}  // namespace levels
