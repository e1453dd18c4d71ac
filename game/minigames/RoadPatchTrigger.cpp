/*
 * Passes the player's crossing of the trigger on to the regenerator, and ignores other colliders.
 */
#include "game/minigames/RoadPatchTrigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/minigames/EnvironmentRegenerator.h"

void RoadPatchTrigger::OnTriggerEnter(eng::Collider& other) {
    if (regenerator && other.gameObject().CompareTag("Player")) regenerator->Regenerate();
}
