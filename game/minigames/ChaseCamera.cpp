/*
 * Places the camera after the frame's updates. The follow factors scale world coordinates, so a
 * target at x = 10 is followed at x = 6.
 */
#include "game/minigames/ChaseCamera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

void ChaseCamera::LateUpdate() {
    if (!target) target = world().FindWithTag("Player");
    if (!target) return;
    eng::Vector3 p = target->transform().position();
    eng::Vector3 follow{p.x * sideFollow, p.y * heightFollow, p.z};
    transform().SetPosition(follow + offset);
    transform().LookAt(follow + lookAhead);
}
