#pragma once
// The driving controls: the on-screen buttons ("Throttle", "Brake", "SteerLeft",
// "SteerRight", "Handbrake"), the keyboard (arrows or WASD, space for the handbrake) and the
// game controller (stick or d-pad, A throttle, B brake, X handbrake) all feed the same inputs
// of the vehicle the player drives now. The vehicle takes them only while it accepts player
// input (after "GO!").

#include "engine/core/component.h"

struct DrivingInputs {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0;
};

class CarDrivingInput : public eng::Component {
public:
    void Update() override;
    // This frame's inputs from every source.
    DrivingInputs Read() const;
};
