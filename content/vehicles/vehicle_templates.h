#pragma once
// The stunt levels' vehicles (the level controller's allPlayers, in the order of the vehicle
// selection list) and the monster-truck driver on foot. Every vehicle is tagged "Player" on
// the vehicle layer and starts with player input off: the start countdown hands it over.

#include <string>
#include <vector>

#include "content/vehicles/vehicle_look.h"
#include "engine/core/world.h"

namespace vehicles {

inline constexpr int kVehicleLayer = 8;
inline constexpr int kMonsterTruckIndex = 4;

struct VehicleDesc {
    std::string name;
    float mass = 1200;          // kg
    float engineTorque = 2200;  // N·m
    float maxspeed = 180;       // km/h
    float tireGrip = 2.2f;
    float wheelRadius = 0.4f;         // metres
    float suspensionDistance = 0.3f;  // metres
    float nitroForce = 10;            // m/s² of the nitro button's thrust
    // Spring rate per kg of car (N/m/kg). Four springs fully in hold rate × travel × 4 m/s²;
    // the bottom of a loop at its planned speed asks for about 7 g, and what the springs
    // cannot hold the body takes on the road, scraping (a little of it is lived through, a
    // lot stops the car dead). Short travel wants a stiffer spring.
    float suspensionStiffness = 45;
    VehicleLook look;
};

// Six vehicles: different mass, power, grip, colours and shapes; index 4 is the monster truck.
const std::vector<VehicleDesc>& StuntVehicleDescs();

eng::Template StuntVehicleTemplate(const VehicleDesc& desc);
std::vector<eng::Template> AllPlayers();

// A walking capsule tagged "Player" on the vehicle layer.
eng::Template OnFootCharacter();

}  // namespace vehicles
