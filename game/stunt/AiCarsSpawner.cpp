/*
 * Instantiates one copy of each listed template at its marker's world position and rotation, once,
 * skipping entries that lack either reference.
 */
#include "game/stunt/AiCarsSpawner.h"

#include "engine/core/transform.h"

void AiCarsSpawner::Start() {
    for (auto& info : ObjectsSpawnInfo) {
        if (!info.objectToSpawn || !info.spawnPoint) continue;
        world().Instantiate(info.objectToSpawn, info.spawnPoint->transform().position(),
                            info.spawnPoint->transform().rotation());
    }
}
