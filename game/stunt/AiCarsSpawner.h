#pragma once
// Places a level's traffic and props at their markers when the level starts.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

struct SpawnInfo {
    eng::Template objectToSpawn;
    eng::Ref<eng::GameObject> spawnPoint;
};

class AiCarsSpawner : public eng::Component {
public:
    std::vector<SpawnInfo> ObjectsSpawnInfo;

    void Start() override;
};
