#pragma once
// The display model of a vehicle on the selection spot, built from primitives and coloured
// per vehicle. One function, so the stunt levels' vehicle templates can replace it.

#include <string>

#include "engine/core/color.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

struct VehicleLook {
    eng::Color body;
    eng::Color trim;
    bool monster = false;  // big wheels, raised body
};

eng::GameObject* BuildVehicleLook(eng::World& w, const std::string& name, const VehicleLook& look);
