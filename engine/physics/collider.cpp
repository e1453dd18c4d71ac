/*
 * Ties a collider's registration with the physics system to its enabled state. Disable, destroy
 * and destruction may follow one another, as Unregister clears system_ and the later calls then do
 * nothing.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"

namespace eng {

// Searches upward from its own object, skipping disabled bodies, so the nearest active one wins.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        for (auto* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem* system = engine().GetSystem<PhysicsSystem>();
    if (!system) {
        static bool warned = false;
        if (!warned)
            LogWarning("Collider on '" + gameObject().name +
                       "' but no physics system: it has no effect");
        warned = true;
        return;
    }
    system->Register(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Collider::OnDestroy() {
    if (system_) system_->Unregister(*this);
}

// Drops touching pairs without exit events, since the derived part is already gone.
Collider::~Collider() {
    if (system_) system_->Unregister(*this, false);
}

}  // namespace eng
