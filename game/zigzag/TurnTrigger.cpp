/*
 * Raises the controller's isdoubleTouch when a collider with the target tag enters the zone, and
 * lowers it on exit.
 */
#include "game/zigzag/TurnTrigger.h"

#include "engine/physics/collider.h"
#include "game/core/GameManager.h"
#include "game/zigzag/UlkGameController.h"

// The entering collider's own tag, as the zone's rule says.
void TurnTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(touchTargetTag)) return;
    GameManager::CustomDebugLog("Player Enter");
    auto* c = UlkGameController::instance.get();
    if (c && !c->setrevivetrigger) c->isdoubleTouch = true;
}

void TurnTrigger::OnTriggerExit(eng::Collider& other) {
    if (!other.gameObject().CompareTag(touchTargetTag)) return;
    GameManager::CustomDebugLog("Player exit");
    // Cleared whatever setrevivetrigger says, so a flag raised before the revive does not outlast
    // the zone.
    if (auto* c = UlkGameController::instance.get()) c->isdoubleTouch = false;
}
