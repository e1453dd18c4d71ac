/*
 * Hands a figure over between animation and physics by switching its bodies, colliders and
 * animation player together, and sets or reads the speed of its limbs, which are looked up afresh
 * on each call.
 */
#include "engine/anim/ragdoll.h"

#include <algorithm>

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace eng {

void Ragdoll::Switch(GameObject& root, bool active) {
    for (Rigidbody* rb : root.GetComponentsInChildren<Rigidbody>(true)) rb->SetIsKinematic(!active);
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->enabled() != active) c->SetEnabled(active);
}

void Ragdoll::SetRagdoll(bool on) {
    on_ = on;
    Switch(gameObject(), on);
    if (auto* player = GetComponent<AnimationPlayer>()) player->SetEnabled(!on);
}

// Kinematic bodies are skipped, so SetRagdoll(true) has to come first; while the limbs are still
// kinematic this changes nothing.
void Ragdoll::Throw(const Vector3& velocity) {
    for (Rigidbody* rb : limbs())
        if (!rb->isKinematic()) rb->SetVelocity(velocity);
}

// The result is 0 for a figure without rigid bodies.
float Ragdoll::maxLimbSpeed() const {
    float top = 0;
    for (Rigidbody* rb : limbs()) top = std::max(top, rb->velocity().magnitude());
    return top;
}

std::vector<Rigidbody*> Ragdoll::limbs() const {
    return gameObject().GetComponentsInChildren<Rigidbody>(true);
}

std::vector<Joint*> Ragdoll::joints() const {
    return gameObject().GetComponentsInChildren<Joint>(true);
}

}  // namespace eng
