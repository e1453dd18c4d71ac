/*
 * Passes the player's entry on to that vehicle's EnforcedAntiRoll, and does nothing when it has
 * none.
 */
#include "game/stunt/FixRotationTrigger.h"

#include "game/stunt/EnforcedAntiRoll.h"

void FixRotationTrigger::TriggerEntered(eng::GameObject& other) {
    auto* player = PlayerEntering(other);
    if (!player) return;
    if (auto* antiRoll = player->GetComponent<EnforcedAntiRoll>()) antiRoll->FixRotation();
}
