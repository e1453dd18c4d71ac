#pragma once
// The vehicle kinds of the open-world mode, one per stage of a round. Car, MonsterTruck and
// Boat are driven by the car kit, Helicopter and Aeroplane by the drone-flight kit, Bike by
// the motorbike kit.

enum class Vandor_ModeVehicleType {
    Car = 0,
    MonsterTruck = 1,
    Boat = 2,
    Helicopter = 3,
    Aeroplane = 4,
    Bike = 5
};
