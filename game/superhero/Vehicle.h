#pragma once
// One drivable vehicle of a super-hero segment and the kit that drives it.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

enum class VehicleType { Bike = 0, Car = 1 };

struct Vehicle {
    VehicleType vehicleType = VehicleType::Car;  // which kit, controls and camera drive it
    eng::Ref<eng::GameObject> Object;            // carries a GT_ModeVehicleInteractor
};
