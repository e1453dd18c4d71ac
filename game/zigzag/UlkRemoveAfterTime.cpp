/*
 * Counts down by frame time and destroys its object at zero.
 */
#include "game/zigzag/UlkRemoveAfterTime.h"

#include "engine/core/world.h"
#include "engine/engine.h"

void UlkRemoveAfterTime::Update() {
    removeAfter -= eng::Time::deltaTime();
    if (removeAfter <= 0) world().Destroy(&gameObject());
}
