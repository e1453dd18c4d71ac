/*
 * Saves the starting rotation, then writes it back in every LateUpdate.
 */
#include "game/zigzag/UlkLockRotation.h"

#include "engine/core/transform.h"

void UlkLockRotation::Start() {
    rotation_ = transform().rotation();
}

void UlkLockRotation::LateUpdate() {
    transform().SetRotation(rotation_);
}
