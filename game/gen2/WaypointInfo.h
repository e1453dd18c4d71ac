#pragma once
// A recorded path of positions and rotations (Euler angles, degrees).

#include <vector>

#include "engine/core/math.h"

struct WaypointInfo {
    int waypointsCount = 0;
    std::vector<eng::Vector3> waypointPOSArr;
    std::vector<eng::Vector3> waypointROTArr;
};
