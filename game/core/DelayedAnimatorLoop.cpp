/*
 * Keeps the animation player disabled until the first play is due. Awake binds the "PlayState"
 * name that Start then hands to the timer, once or repeating.
 */
#include "game/core/DelayedAnimatorLoop.h"

#include "engine/anim/animation_player.h"

void DelayedAnimatorLoop::Awake() {
    OnMessage("PlayState", [this] { PlayState(); });
}

void DelayedAnimatorLoop::Start() {
    if (!thisAnim) thisAnim = GetComponent<eng::AnimationPlayer>();
    if (thisAnim) thisAnim->SetEnabled(false);
    if (repeatInteval > 0)
        InvokeRepeating("PlayState", startDelay, repeatInteval);
    else
        Invoke("PlayState", startDelay);
}

void DelayedAnimatorLoop::PlayState() {
    if (!thisAnim) return;
    thisAnim->SetEnabled(true);
    thisAnim->Play(stateName, 0);
}
