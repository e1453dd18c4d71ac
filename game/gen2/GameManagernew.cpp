/*
 * Holds the run state in one lazily created object and passes level events to the scene's level
 * controller. The controller is looked up by tag on each call rather than stored, so no pointer is
 * left over from an earlier scene. If none is found, the error is logged and the event dropped,
 * but state changed before the lookup stays changed.
 */
#include "game/gen2/GameManagernew.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/gen2/ILevelControllernew.h"

GameManagernew& GameManagernew::Instance() {
    if (!instance) instance = std::make_unique<GameManagernew>();
    return *instance;
}

ILevelControllernew* GameManagernew::Controller(std::string_view forCall) {
    ILevelControllernew* controller = nullptr;
    if (auto* go = eng::Engine::Current().world().FindWithTag("GameController"))
        controller = go->GetComponent<ILevelControllernew>();
    if (!controller)
        eng::LogError("GameManagernew." + std::string(forCall) +
                      ": no level controller on the object tagged \"GameController\"");
    return controller;
}

void GameManagernew::TaskComplete() {
    // The count stops at 0, yet the controller is notified on every call.
    if (Objectives >= 1) --Objectives;
    if (auto* c = Controller("TaskComplete")) c->OnLevelCheck(0);
}

void GameManagernew::GameLoose(int reasonIndex) {
    // An empty status compares unequal to the text, so only the first loss of a level gets
    // through.
    if (GameStatus == "Loose") {
        eng::LogWarning("Game loose being called multiple times !");
        return;
    }
    fail = true;
    GameStatus = "Loose";
    if (auto* c = Controller("GameLoose")) c->OnLevelCheck(reasonIndex);
}

void GameManagernew::SwitchPlayer(int index, bool active) {
    if (auto* c = Controller("SwitchPlayer")) c->SwitchPlayer(index, active);
}

void GameManagernew::PauseTimer() {
    if (auto* c = Controller("PauseTimer")) c->TimerPaused = true;
}

void GameManagernew::ResumeTimer() {
    if (auto* c = Controller("ResumeTimer")) c->TimerPaused = false;
}
