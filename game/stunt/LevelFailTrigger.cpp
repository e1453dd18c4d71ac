/*
 * Turns a player's entry into a lost level or, in free mode, a car reset, then ignores further
 * entries until a delayed "Unlock" message reopens the zone.
 */
#include "game/stunt/LevelFailTrigger.h"

#include "game/core/GameManager.h"
#include "game/stunt/KZT_GameController.h"

void LevelFailTrigger::Awake() {
    OnMessage("Unlock", [this] { playerTriggered = false; });
}

void LevelFailTrigger::TriggerEntered(eng::GameObject& other) {
    if (!PlayerEntering(other) || playerTriggered) return;
    auto& gm = GameManager::Instance();
    if (gm.currentGameMode != GameMode::FREE) {
        gm.GameLoose(KZT_GameController::kReasonFell);
    } else {
        GameManager::CustomDebugLog("Resetting player car...");
        if (KZT_GameController::instance) KZT_GameController::instance->ResetPlayerCar();
    }
    // Locks even when no controller existed to reset the car.
    playerTriggered = true;
    Invoke("Unlock", kRelockSeconds);
}
