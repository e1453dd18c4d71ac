/*
 * Fires the trigger named "1", "2", "3" or "4" on the animation player each time the object is
 * enabled.
 */
#include "game/superhero/DummySuperheroAnimHandler.h"

#include <string>

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/random.h"

void DummySuperheroAnimHandler::OnEnable() {
    if (!thisAnimator) thisAnimator = gameObject().GetComponentInChildren<eng::AnimationPlayer>();
    Index = engine().random().Range(1, 5);  // 1 to 4
    if (thisAnimator) thisAnimator->SetTrigger(std::to_string(Index));
}
