/*
 * Schedules its object's removal as soon as it starts.
 */
#include "game/core/Destroy.h"

#include "engine/core/world.h"

void Destroy::Start() {
    world().Destroy(&gameObject(), kLifetime);
}
