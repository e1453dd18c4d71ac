/*
 * Moves its object along +Z and destroys it once it is too far from the car: with the defaults and
 * the car at z 100, below 60 or above 700.
 */
#include "game/minigames/LaneTraffic.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/minigames/GameplayController.h"

void LaneTraffic::Update() {
    if (speed != 0)
        transform().SetPosition(transform().position() +
                                eng::Vector3::forward() * (speed * eng::Time::deltaTime()));
    GameplayController* c = GameplayController::Instance.get();
    if (!c || !c->player) return;
    const float dz = transform().position().z - c->player->transform().position().z;
    if (dz < -behindLimit || dz > aheadLimit) world().Destroy(&gameObject());
}
