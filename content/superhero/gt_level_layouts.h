#pragma once
// The super-hero scene's four level layouts: each a chain of segments, one parked vehicle and
// its stunt course per segment, laid side by side in lanes. A course is written as a level
// file of the stunt pieces (so the route driver can plan it), running +Z from its lane's
// start; every vehicle is parked facing +Z (world-aligned, as the vehicle's interactor leaves
// it).

#include <vector>

#include "content/levels/level_file.h"
#include "engine/core/math.h"
#include "game/superhero/Vehicle.h"

namespace superhero {

inline constexpr int kLayoutCount = 4;
inline constexpr float kLaneSpacing = 60;  // metres between the segments' lanes (X)

struct SegmentLayout {
    VehicleType vehicleType = VehicleType::Car;
    eng::Vector3 heroAt;       // the standing hero, on the ground
    eng::Vector3 vehicleAt;    // the parked vehicle, facing +Z
    eng::Vector3 markerAt;     // its marker, beside it
    levels::LevelFile course;  // pieces, spawn (the vehicle) and finish line
    eng::Vector3 endOfRoad;    // centre of the "EndOfRoad" volume past the finish
    float landingZ = 0;        // where the course's last straight begins (camera volumes)
    float surfaceY = 0;        // its height
};

// The segments of layout `layout` (0 to 3), first first.
const std::vector<SegmentLayout>& Layout(int layout);

}  // namespace superhero
