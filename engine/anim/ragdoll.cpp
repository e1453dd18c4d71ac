#include "engine/anim/ragdoll.h"

#include <algorithm>

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_access.h"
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

// The limbs of one figure pass through each other (the joints keep them apart): fewer pairs
// for the solver, and no limb caught inside another at the moment the ragdoll starts.
void Ragdoll::IgnoreOwnLimbs() {
    std::vector<Rigidbody*> rbs = limbs();
    std::vector<uint64_t> gens;
    for (Rigidbody* rb : rbs) gens.push_back(PhysicsAccess::BodyGeneration(*rb));
    if (gens == ignoredGenerations_) return;
    for (size_t i = 0; i < rbs.size(); ++i)
        for (size_t j = i + 1; j < rbs.size(); ++j)
            PhysicsAccess::IgnoreCollision(*rbs[i], *rbs[j]);
    // A body lying still goes to sleep sooner than the default asks: a fallen rider stops
    // costing solver work within a second or two of coming to rest.
    for (Rigidbody* rb : rbs) PhysicsAccess::SetSleepingThresholds(*rb, 0.6f, 1.0f);
    ignoredGenerations_ = gens;
}

void Ragdoll::Throw(const Vector3& velocity) {
    for (Rigidbody* rb : limbs())
        if (!rb->isKinematic()) rb->SetVelocity(velocity);
}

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
