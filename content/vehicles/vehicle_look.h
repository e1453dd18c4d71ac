#pragma once
// The display model of a vehicle, built from primitives and coloured per vehicle: on the
// selection spot, parked in a level, and under a drivable vehicle's physics. The model's
// origin is on the road, +Z forward; its wheels stand where the physics wheels are.

#include <string>

#include "engine/core/color.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

// One silhouette per vehicle, so a player knows each at a glance.
enum class VehicleShape {
    Hatchback,     // short nose, tall cabin, upright tail
    WedgeCoupe,    // sloped nose rising to a short tail, low canopy
    DuneBuggy,     // open tub, roll cage, wide rear tyres
    MuscleCar,     // long bonnet with a scoop, cabin set back, stripes
    MonsterTruck,  // pickup cab and bed high over huge tyres
    GrandTourer,   // low and wide, wheel arches, big rear wing
};

struct VehicleLook {
    eng::Color body;
    eng::Color trim;
    bool monster = false;  // big wheels, raised body
    VehicleShape shape = VehicleShape::Hatchback;
    // As the physics wheels: radius, and the centres' distance from the middle line (x) and
    // from the middle of the car along it (z).
    float wheelRadius = 0.4f;  // metres
    float wheelX = 0.85f;      // metres
    float wheelZ = 1.35f;      // metres
};

eng::GameObject* BuildVehicleLook(eng::World& w, const std::string& name, const VehicleLook& look);
