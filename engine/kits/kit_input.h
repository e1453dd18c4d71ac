#pragma once
// The player's controls for the motorbike, the hero and the flying vehicles: keyboard, game
// controller and the on-screen buttons (virtual buttons by name, held while pressed), read
// every frame and handed to the driven kit.
//
// | kit        | keyboard                          | controller            | on screen (buttons) |
// | motorbike  | W/S or arrows: throttle/brake,    | A/B, left stick,      | "BikeThrottle"
// "BikeBrake"     | |            | A/D or arrows: lean, Shift/Ctrl:  | right/left shoulder   |
// "BikeLeft" "BikeRight"         | |            | wheelie/stoppie                   | |
// "BikeWheelie" "BikeStoppie"    | | hero       | W/A/S/D or arrows: move, Shift:   | left stick,
// X: run,   | stick area "HeroStick",        | |            | run, Space: jump / climb, F: fly  |
// A: jump, Y: fly, B:   | "HeroRun" "HeroJump" "HeroFly" | |            | or land, C: descend, J/L:
// camera  | descend, shoulders:   | "HeroDown" "HeroCamLeft/Right" | | helicopter | W/S:
// forward/back, A/D: sideways, | stick, A/B: up/down,  | "DroneUp" "DroneDown" "DroneFwd"| |
// aeroplane  | Q/E: yaw, Space/C: up/down (heli) | shoulders: yaw,       | "DroneBack" "DroneLeft"
// | |            | or throttle up/down (plane),      | Start: engine         | "DroneRight"
// "DroneYawL/R"     | |            | arrows: pitch and roll (plane)    |                       |
// "DroneEngine"                  |

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Motorbike;
class HeroController;
class DroneController;
class VehicleController;

// The car kit's controls for a car or a boat outside the stunt levels (which have their own):
// arrows or W/A/S/D, pad A/B and stick, Space or pad X handbrake, and the on-screen
// "Throttle", "Brake", "SteerLeft", "SteerRight" and "Handbrake" buttons.
class VehicleInput : public Component {
public:
    Ref<VehicleController> vehicle;
    void Update() override;
};

// Each reader drives its own target, or, with none set, what its kit's camera follows (the
// BikeCamera's target, the HeroCamera's target, the DroneCamera's controlled drone).
class MotorbikeInput : public Component {
public:
    Ref<Motorbike> bike;  // the bike the player rides now
    void Update() override;
};

class HeroInput : public Component {
public:
    Ref<HeroController> hero;
    void Update() override;
};

class DroneInput : public Component {
public:
    Ref<DroneController> drone;
    void Update() override;
};

}  // namespace eng
