#pragma once
// The "Zigzag" scene: the endless tap-to-turn run. Square road pieces (straight and corner)
// built ahead of the car by the run controller, road edges that end a life, coins and speed
// gems, checkpoints, corner zones, scenery beside the road, one car per model of the model
// cycle, the times of day, the HUD and the run's panels, and the two tutorial hints of a new
// player on the scene's fixed opening stretch.

#include "engine/core/math.h"
#include "engine/scene/scene_manager.h"

namespace zigzag {

// The scene's layout, for the tests and the self-playing run that read it.
inline constexpr int kRoadSize = 3;  // world units: a square road piece's edge
// The opening stretch: straight pieces from z = -5 to 0 pieces, the first corner one piece
// ahead, three pieces to the right, the second corner.
inline constexpr int kOpeningStraights = 6;
inline constexpr int kOpeningRun = 3;
inline const eng::Vector3 kCarStart{0, 0, -4.0f * kRoadSize};
inline const eng::Vector3 kFirstCorner{0, 0, 1.0f * kRoadSize};
inline const eng::Vector3 kSecondCorner{(kOpeningRun + 1.0f) * kRoadSize, 0, 1.0f * kRoadSize};
inline constexpr int kCarModels = 4;

void BuildZigzagScene(eng::SceneBuild& b);

}  // namespace zigzag
