#pragma once
// The driving controls: the on-screen buttons ("Throttle", "Brake", "SteerLeft",
// "SteerRight", "Handbrake"), the keyboard (arrows or WASD, space for the handbrake) and the
// game controller (stick or d-pad, A throttle, B brake, X handbrake) all feed the same inputs
// of the vehicle the player drives now. The vehicle takes them only while it accepts player
// input (after "GO!"). With the steering-wheel control type picked in the settings the
// wheel replaces the left and right buttons.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class SteeringWheelControl;

struct DrivingInputs {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0;
};

class CarDrivingInput : public eng::Component {
public:
    eng::Ref<eng::GameObject> steerButtons;  // the left and right buttons' group
    eng::Ref<SteeringWheelControl> wheel;    // optional

    static constexpr int kSteeringWheel = 1;  // the settings' steering control type

    void Update() override;
    // Keyboard and pad shortcuts for the HUD buttons: pause (Escape, Start), reset (R, Y).
    void Shortcuts();
    // This frame's inputs from every source.
    DrivingInputs Read() const;
};
