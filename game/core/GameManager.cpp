/*
 * Passes the events of a running level on to its controller and keeps the status that decides
 * whether a loss still counts. The controller is looked up on each call and not stored, so no
 * pointer outlives a scene change.
 */
#include "game/core/GameManager.h"

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/core/ILevelController.h"

GameManager& GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return *instance;
}

void GameManager::CustomDebugLog(std::string_view msj) {
    if (isShowLogsInMobile) eng::LogInfo(msj);
}

// Logs the name of the failed call and returns null if the tagged object or its controller is
// absent; callers then do nothing more.
ILevelController* GameManager::TaggedController(std::string_view forCall) {
    ILevelController* controller = nullptr;
    if (auto* go = eng::Engine::Current().world().FindWithTag("GameController"))
        controller = go->GetComponent<ILevelController>();
    if (!controller)
        eng::LogError("GameManager." + std::string(forCall) +
                      ": no level controller on the object tagged \"GameController\"");
    return controller;
}

void GameManager::TaskComplete() {
    if (Objectives >= 1) --Objectives;
    auto* controller = eng::Engine::Current().world().FindObjectOfType<ILevelController>();
    if (!controller) {
        eng::LogError("GameManager.TaskComplete: no level controller in the loaded scenes");
        return;
    }
    // Runs after every finished objective, not just the last, with Objectives already lowered.
    controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    // A won level stays won: a fall, a fail zone or the clock after the finish changes nothing.
    if (GameStatus == "Complete") {
        CustomDebugLog("Game loose after the level was won: ignored");
        return;
    }
    if (GameStatus == "Loose") {
        eng::LogWarning("Game loose being called multiple times !");
        return;
    }
    // Set before the controller is told, so a second loss reported from inside OnLevelCheck stops
    // at the check above.
    GameStatus = "Loose";
    if (auto* controller = TaggedController("GameLoose")) controller->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
    if (auto* controller = TaggedController("PauseTimer")) controller->TimerPaused = true;
}

void GameManager::ResumeTimer() {
    if (auto* controller = TaggedController("ResumeTimer")) controller->TimerPaused = false;
}
