#pragma once
// Which car the player drives now: the level sets it when it spawns or swaps a vehicle, and
// the countdown, nitro pads and cameras ask it.

#include "engine/core/handle.h"

namespace eng {

class VehicleController;

namespace ActiveVehicle {

// The player's vehicle, or nullptr (none set, or it was destroyed).
VehicleController* Get();
void Set(VehicleController* vehicle);
// Clears the registry if it points at `vehicle` (called when a vehicle goes away).
void Forget(VehicleController* vehicle);

}  // namespace ActiveVehicle

}  // namespace eng
