/*
 * Counts down game time during a live run and, at zero, tries to place a random template ahead of
 * the car. The list of spawned objects is static, so spawners see each other's objects when they
 * look for a free lane.
 */
#include "game/minigames/LaneSpawner.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/random.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/LaneTraffic.h"

void LaneSpawner::OnEnable() {
    untilNext_ = interval;
}

void LaneSpawner::Update() {
    GameplayController* c = GameplayController::Instance.get();
    if (!c || !c->_isGameStart || templates.empty()) return;
    untilNext_ -= eng::Time::deltaTime();
    if (untilNext_ > 0) return;
    // The wait restarts even if SpawnOne finds no room, so a blocked spot costs a full interval.
    untilNext_ = interval;
    SpawnOne();
}

bool LaneSpawner::SpawnOne() {
    GameplayController* c = GameplayController::Instance.get();
    if (!c || !c->player || templates.empty() || lanes.empty()) return false;
    // Objects destroyed elsewhere, as LaneTraffic does, leave empty references that must go before
    // the loop below dereferences them.
    std::erase_if(spawned, [](const eng::Ref<eng::GameObject>& g) { return !g; });
    const float z = c->player->transform().position().z + ahead;
    auto& random = engine().random();
    const int count = static_cast<int>(lanes.size());
    // What lies across the road near the spot: lanes taken there stay taken.
    std::vector<bool> taken(size_t(count), false);
    for (auto& g : spawned) {
        const eng::Vector3 p = g->transform().position();
        for (int l = 0; l < count; ++l)
            if (std::fabs(p.x - lanes[size_t(l)]) < 1.5f && std::fabs(p.z - z) < clearance)
                taken[size_t(l)] = true;
    }
    int free = 0;
    for (bool t : taken) free += !t;
    // With three lanes and openLanes 1, one taken lane still allows a spawn; two taken leave one
    // free and nothing is placed.
    if (free <= openLanes) return false;
    const int first = random.Range(0, count);
    for (int k = 0; k < count; ++k) {
        // Wraps round from the random start: first 2 tries lanes 2, 0, 1.
        const int l = (first + k) % count;
        if (taken[size_t(l)]) continue;
        const auto& t = templates[size_t(random.Range(0, static_cast<int>(templates.size())))];
        auto* go =
            world().Instantiate(t, {lanes[size_t(l)], height, z}, eng::Quaternion::identity());
        if (auto* mover = go ? go->GetComponent<LaneTraffic>() : nullptr;
            mover && static_cast<size_t>(l) < laneSpeeds.size())
            mover->speed = laneSpeeds[size_t(l)];
        spawned.emplace_back(go);
        return true;
    }
    return false;
}
