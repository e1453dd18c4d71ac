#include "game/stunt/CarDrivingInput.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "game/menus/SettingsWindow.h"
#include "game/stunt/SteeringWheelControl.h"
#include "game/stunt/StuntPhysics.h"

DrivingInputs CarDrivingInput::Read() const {
    DrivingInputs in;
    auto* input = engine().GetSystem<eng::InputSystem>();
    if (!input) return in;
    using P = eng::PadButton;
    float vertical = input->GetAxis("Vertical");
    in.throttle = std::max(vertical, 0.0f);
    in.brake = std::max(-vertical, 0.0f);
    in.steer = input->GetAxis("Horizontal");
    if (input->GetButton("Throttle") || input->GetPadButton(P::A)) in.throttle = 1;
    if (input->GetButton("Brake") || input->GetPadButton(P::B)) in.brake = 1;
    if (input->GetButton("SteerLeft")) in.steer -= 1;
    if (input->GetButton("SteerRight")) in.steer += 1;
    if (wheel && wheel->isActiveAndEnabled()) in.steer += wheel->steer;
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    if (input->GetButton("Handbrake") || input->GetKey(eng::KeyCode::Space) ||
        input->GetPadButton(P::X))
        in.handbrake = 1;
    return in;
}

void CarDrivingInput::Update() {
    bool useWheel = wheel && SettingsWindow::steeringControlType == kSteeringWheel;
    if (wheel && wheel->gameObject().activeSelf() != useWheel) wheel->gameObject().SetActive(useWheel);
    if (steerButtons && steerButtons->activeSelf() == useWheel) steerButtons->SetActive(!useWheel);
    auto& physics = StuntPhysics::Get();
    auto* vehicle = physics.ActivePlayerVehicle();
    if (!vehicle) return;
    auto in = Read();
    physics.SetPlayerInputs(*vehicle, in.throttle, in.brake, in.steer, in.handbrake);
}
