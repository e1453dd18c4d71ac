/*
 * When the object with the chosen tag enters, frees each listed body from its kinematic state and
 * turns its gravity on, skipping empty references.
 */
#include "game/stunt/GravityActivator.h"

#include "game/stunt/StuntPhysics.h"

void GravityActivator::TriggerEntered(eng::GameObject& other) {
    if (!PlayerEntering(other, tagToCompare)) return;
    auto& physics = StuntPhysics::Get();
    for (auto& body : objectsToActivateGravityUpon) {
        if (!body) continue;
        physics.SetKinematic(*body, false);
        physics.SetUseGravity(*body, true);
    }
}
