#pragma once
// The scenes of the two second-record mini-games: "ClearTheLot" (a queue of cars sent up a
// ramp by taps), "LaneRunner" (an endless run through traffic), and "LoadingBtwScenes", the
// short loading screen the clear-the-lot home button passes on the way back to the menus.

#include <vector>

#include "content/build_list.h"
#include "engine/scene/scene_manager.h"

namespace minigames {

// The scenes in build order; the build list puts them after the second generation's.
std::vector<content::NamedScene> Scenes();

void BuildClearTheLotScene(eng::SceneBuild& b);
void BuildLaneRunnerScene(eng::SceneBuild& b);
void BuildLoadingBtwScenesScene(eng::SceneBuild& b);

// One clear-the-lot level: the queue's length and pace and how long the carrier deck holds a
// car before the next may come up. Later levels queue more cars and roll them faster.
struct ClearTheLotLevel {
    int cars;           // LevelDataCTL.CarToPark
    float queueSpeed;   // units per second
    float deckSeconds;  // seconds of game time a car stays on the deck
};
inline constexpr ClearTheLotLevel kClearTheLotLevels[] = {
    {4, 5.0f, 0.3f},  {5, 5.5f, 1.6f},  {6, 6.0f, 1.6f},   {7, 6.5f, 1.7f},
    {8, 7.0f, 1.7f},  {9, 7.5f, 1.8f},  {10, 8.0f, 1.8f},  {11, 8.5f, 1.9f},
    {12, 9.0f, 1.9f}, {13, 9.5f, 2.0f}, {14, 10.0f, 2.0f}, {15, 11.0f, 2.1f},
};
inline constexpr int kClearTheLotLevelCount =
    static_cast<int>(sizeof kClearTheLotLevels / sizeof kClearTheLotLevels[0]);

inline constexpr int kLaneRunnerCarCount =
    2;  // the lane runner's cars, GameManagernew.CurrentPlayer

}  // namespace minigames
