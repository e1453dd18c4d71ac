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
    std::vector<MapPose>
        parked;            // at least 6 parked poses (one vehicle per round; used ones are gone)
    MapVolume checkpoint;  // ends this stage (unused for the last stage)
    std::vector<eng::Vector3> route;  // waypoints from the parked vehicles to the
                                      // checkpoint/finish, passable by this kind (roads for wheels,
                                      // water for the boat, air for aircraft, including the
                                      // aeroplane's take-off run along the runway)
};

struct OpenWorldMap {
    std::vector<MapStage> stages;  // 6 in a round's order: Car, MonsterTruck, Boat, Helicopter,
                                   // Aeroplane, Bike
    MapVolume finish;              // the finish volume reached in the last stage
    std::vector<MapVolume>
        waterResets;          // "Vandor_WaterResetter" volumes over the lake (and any water)
    float waterLevel = 0;     // the lake's surface height
    eng::Vector3 lakeCentre;  // for tests: a point well inside the lake
};

// Builds the terrain, roads, lake with its shore, runway, ramps, landmarks and props into the
// world being built, and returns where the mode's pieces go. Places no vehicles, heroes, volumes,
// cameras or UI: the mode scene does that from what this returns.
OpenWorldMap BuildOpenWorldMap(eng::World& w);

}  // namespace openworld
