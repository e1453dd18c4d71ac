#pragma once
// The way a driver takes through a level: waypoints along the pieces' centre lines, with the
// speeds the jumps and loops ask for, in legs. Every leg but the last ends stopped on a moving
// platform's deck, where the platform carries the car on. The AI driver follows it in the
// self-playing game and in the level checks.

#include <vector>

#include "content/levels/level_file.h"
#include "engine/core/math.h"

namespace levels {

struct DriveLeg {
    std::vector<eng::Vector3> points;
    std::vector<float> speeds;  // km/h to hold towards each point; 0: the driver plans it
    // Per point: towards it the driver neither accelerates nor brakes (the way down a loop,
    // where gravity gives the speed back and more would press the car onto the road).
    std::vector<bool> coast;
};

std::vector<DriveLeg> PlanDriveLegs(const LevelFile& level);

// The speed a car needs to hold round a loop of this size, in km/h.
float LoopSpeedKmh(const LoopDesc& loop);

}  // namespace levels
