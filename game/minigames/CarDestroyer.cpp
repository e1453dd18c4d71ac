/*
 * Destroys its own object on contact; the tagged volume stays in place.
 */
#include "game/minigames/CarDestroyer.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"

void CarDestroyer::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().CompareTag("Enemy")) world().Destroy(&gameObject());
}
