#pragma once
// The open-world mode's map: terrain, roads, the lake, the runway, ramps and landmarks, and
// where each stage of a round puts its hero, its parked vehicles, its checkpoint and the route
// its vehicle kind takes there.

#include <vector>

#include "engine/core/math.h"
#include "game/openworld/Vandor_ModeVehicleType.h"

namespace eng {
class World;
}

namespace openworld {

struct MapPose {
    eng::Vector3 position;  // metres, world space; y is the ground (or water surface) height there
    float yaw = 0;          // degrees about +Y; 0 faces +Z
};

struct MapVolume {
    eng::Vector3 centre;
    eng::Vector3 size;  // box trigger extents (full sizes, metres)
};

// One stage of a round: the hero spawns, walks to this stage's parked vehicles, enters one, and
// drives/flies it along `route` into `checkpoint` (for the last stage, into the map's finish
// volume instead).
struct MapStage {
    Vandor_ModeVehicleType vehicle = Vandor_ModeVehicleType::Car;
    MapPose heroSpawn;  // SuperHeroSpawnPoints[stage]
    // At least 6 parked poses (one vehicle per round; used ones are gone).
    std::vector<MapPose> parked;
    MapVolume checkpoint;  // ends this stage (unused for the last stage)
    // Waypoints from the parked vehicles to the checkpoint/finish, passable by this kind (roads
    // for wheels, water for the boat, air for aircraft, including the aeroplane's take-off run
    // along the runway).
    std::vector<eng::Vector3> route;
};

// A jump ramp: a wedge rising from its foot along the pose's facing.
struct MapRamp {
    MapPose foot;
    eng::Vector3 size;  // width, height at the lip, length (metres)
};

// A vertical loop: entered at `entry` going along its facing, left `shift` metres to the
// right (negative: left) going the same way.
struct MapLoop {
    MapPose entry;
    float radius = 11;  // metres to the driving surface
    float width = 7;
    float shift = 10;
};

struct OpenWorldMap {
    // 6 in a round's order: Car, MonsterTruck, Boat, Helicopter, Aeroplane, Bike
    std::vector<MapStage> stages;
    MapVolume finish;  // the finish volume reached in the last stage
    // "Vandor_WaterResetter" volumes over the lake (and any water)
    std::vector<MapVolume> waterResets;
    float waterLevel = 0;        // the lake's surface height
    eng::Vector3 lakeCentre;     // for tests: a point well inside the lake
    std::vector<MapRamp> ramps;  // the jumps beside the roads, clear of the stages' routes
    std::vector<MapLoop> loops;  // loops on the roads' shoulders, off the stages' routes
};

// Builds the terrain, roads, lake with its shore, runway, ramps, landmarks and props into the
// world being built, and returns where the mode's pieces go. Places no vehicles, heroes, volumes,
// cameras or UI: the mode scene does that from what this returns.
OpenWorldMap BuildOpenWorldMap(eng::World& w);

}  // namespace openworld
