/*
 * Gives a magnet entering this trigger a new local position, which its own Update then glides to.
 */
#include "game/minigames/MagnetChangeDir_CS.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/minigames/MagnetActions_CS.h"

void MagnetChangeDir_CS::OnTriggerEnter(eng::Collider& other) {
    if (auto* magnet = other.gameObject().GetComponent<MagnetActions_CS>())
        magnet->newPosition = magnetDirection;
}
