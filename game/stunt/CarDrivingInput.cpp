/*
 * Each frame, Update handles the pause and reset shortcuts, matches the steering widgets to the
 * chosen control type, and sends the merged inputs from Read to the active vehicle. The shortcuts
 * and widgets come first, so they work even while there is no active vehicle.
 */
#include "game/stunt/CarDrivingInput.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "game/core/GameManager.h"
#include "game/menus/SettingsWindow.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/SteeringWheelControl.h"
#include "game/stunt/StuntPhysics.h"

DrivingInputs CarDrivingInput::Read() const {
    DrivingInputs in;
    auto* input = engine().GetSystem<eng::InputSystem>();
    if (!input) return in;
    using P = eng::PadButton;
    float vertical = input->GetAxis("Vertical");
    // One signed axis feeds two pedals: -0.4 gives throttle 0 and brake 0.4.
    in.throttle = std::max(vertical, 0.0f);
    in.brake = std::max(-vertical, 0.0f);
    in.steer = input->GetAxis("Horizontal");
    // A held button overrides the axis with full pedal, and both pedals can be at 1 together.
    if (input->GetButton("Throttle") || input->GetPadButton(P::A)) in.throttle = 1;
    if (input->GetButton("Brake") || input->GetPadButton(P::B)) in.brake = 1;
    // Steering sources add up, so left and right held together cancel out, while a stick at 0.5
    // plus the right button makes 1.5, which the clamp below cuts to 1.
    if (input->GetButton("SteerLeft")) in.steer -= 1;
    if (input->GetButton("SteerRight")) in.steer += 1;
    // A hidden wheel is ignored, so an angle left on it cannot steer.
    if (wheel && wheel->isActiveAndEnabled()) in.steer += wheel->steer;
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    if (input->GetButton("Handbrake") || input->GetKey(eng::KeyCode::Space) ||
        input->GetPadButton(P::X))
        in.handbrake = 1;
    return in;
}

void CarDrivingInput::Shortcuts() {
    auto* input = engine().GetSystem<eng::InputSystem>();
    auto controller = KZT_GameController::instance;
    if (!input || !controller) return;
    using P = eng::PadButton;
    const GameManager& gm = GameManager::Instance();
    const bool running = !gm.GameStatus && gm.Objectives > 0;
    // Escape or Start: pause, and again to play on.
    if (input->GetKeyDown(eng::KeyCode::Escape) || input->GetPadButtonDown(P::Start)) {
        auto pause = controller->Game_Elements.PauseMenu;
        // Resuming needs only an open pause menu, whereas pausing also needs a level still in
        // play.
        if (pause && pause->activeSelf())
            controller->ResumeGame();
        else if (running)
            controller->PauseGame();
    }
    // R or Y: back to the last checkpoint, as the on-screen Reset button.
    if (running && engine().clock().timeScale() > 0 &&
        (input->GetKeyDown(eng::KeyCode::R) || input->GetPadButtonDown(P::Y)))
        controller->ResetPlayerCar();
}

void CarDrivingInput::Update() {
    Shortcuts();
    bool useWheel = wheel && SettingsWindow::steeringControlType == kSteeringWheel;
    if (wheel && wheel->gameObject().activeSelf() != useWheel)
        wheel->gameObject().SetActive(useWheel);
    // The buttons show exactly when the wheel is not in use. Without a wheel object useWheel is
    // false, so they stay available whatever the setting says.
    if (steerButtons && steerButtons->activeSelf() == useWheel) steerButtons->SetActive(!useWheel);
    auto& physics = StuntPhysics::Get();
    auto* vehicle = physics.ActivePlayerVehicle();
    if (!vehicle) return;
    auto in = Read();
    physics.SetPlayerInputs(*vehicle, in.throttle, in.brake, in.steer, in.handbrake);
}
