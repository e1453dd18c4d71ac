/*
 * Applies the configured speed once, falling back to its own player.
 */
#include "game/core/AnimatorSpeedController.h"

#include "engine/anim/animation_player.h"

void AnimatorSpeedController::Start() {
    if (!animator) animator = GetComponent<eng::AnimationPlayer>();
    if (animator) animator->speed = speed;
}
