/*
 * Works the gate between the waiting queue and the ramp. Start schedules the queue to roll, a car
 * entering the trigger halts it and is remembered, and Update releases that car once TapInput is
 * set, which also lets the queue roll again.
 */
#include "game/minigames/PlayerMovementHandler.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/minigames/ClearTheLotHandler.h"

void PlayerMovementHandler::Awake() {
    // Moving is shared by the cars of the queue, so one message starts them together.
    OnMessage("StartQueue", [] { RampPlayerCarHandler::Moving = true; });
}

void PlayerMovementHandler::Start() {
    Invoke("StartQueue", kStartDelay);
}

void PlayerMovementHandler::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("RampCar")) return;
    RampPlayerCarHandler::Moving = false;
    SelectedPlayerCarHandler = other.gameObject().GetComponentInParent<RampPlayerCarHandler>();
}

void PlayerMovementHandler::Update() {
    if (!ClearTheLotHandler::TapInput) return;
    auto* handler = ClearTheLotHandler::Instance.get();
    // The tutorial level takes one car per tap; elsewhere a held touch sends every car as it
    // arrives.
    if (handler && handler->LevelNo == 0) ClearTheLotHandler::TapInput = false;
    RampPlayerCarHandler* car = SelectedPlayerCarHandler.get();
    if (!car) return;
    if (handler) handler->PlayCarSkidSound();
    // The new tag keeps this gate from catching the car again, and RampConveyor picks up a car
    // only when it has both this tag and isMovingOnRamp.
    car->gameObject().tag = "InRamp";
    car->isMovingOnRamp = true;
    RampPlayerCarHandler::Moving = true;
    if (handler) handler->RemovePlayerFromList(car);
    SelectedPlayerCarHandler.reset();
}
