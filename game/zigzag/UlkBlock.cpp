/*
 * Answers a touch by the tagged player in a fixed order: messages, hit animation, countdown with
 * removal effect, then sound.
 */
#include "game/zigzag/UlkBlock.h"

#include "engine/anim/animation_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"

void UlkBlock::Start() {
    // Latched at start because the countdown later brings removeAfterTouches to 0, the same value
    // that means no removal.
    isRemovable = removeAfterTouches > 0;
}

void UlkBlock::TriggerEntered(eng::GameObject& other) {
    // The car's collider, or one of its parts.
    if (!PlayerEntering(other, touchTargetTag)) return;
    for (const TouchFunction& f : touchFunctions) {
        // An entry without a tag or function name is skipped, and so is one whose tag finds no
        // object.
        if (f.targetTag.empty() || f.functionName.empty()) continue;
        if (auto* target = world().FindWithTag(f.targetTag))
            target->SendMessage(f.functionName, f.functionParameter);
    }
    if (auto* anim = gameObject().GetComponent<eng::AnimationPlayer>();
        anim && !hitAnimation.empty())
        anim->Play(hitAnimation);
    if (isRemovable) {
        --removeAfterTouches;
        if (removeAfterTouches <= 0 && deathEffect)
            world().Instantiate(deathEffect, transform().position(), eng::Quaternion::identity());
    }
    if (!soundSourceTag.empty() && soundHit)
        if (auto* go = world().FindWithTag(soundSourceTag))
            if (auto* source = go->GetComponent<eng::AudioSource>()) source->PlayOneShot(soundHit);
}
