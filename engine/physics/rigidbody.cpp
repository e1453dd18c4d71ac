/*
 * Keeps a body's settings in plain fields and carries them over to a Bullet body that the physics
 * system builds and owns. A setter stores its value first, then either writes it straight to the
 * live body or calls Changed() so the system updates it. Velocity, force and move calls go through
 * Touch(), which has the system build a body still waiting for the next step. With no system or no
 * body, the fields hold what was set and forces are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"

namespace eng {

PhysicsSystem* PhysicsAccess::SystemOf(Rigidbody& rb) {
    return rb.system_;
}

void Rigidbody::OnEnable() {
    PhysicsSystem* system = engine().GetSystem<PhysicsSystem>();
    if (!system) {
        // One flag for the whole program: the first such body is named in the log and later ones
        // stay quiet.
        static bool warned = false;
        if (!warned)
            LogWarning("Rigidbody on '" + gameObject().name +
                       "' but no physics system: it has no effect");
        warned = true;
        return;
    }
    system->Register(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (system_) system_->Unregister(*this);
}

// Repeats the check of OnDisable and OnDestroy, so the system is told even when the object dies
// while still registered. A body that never registered passes through.
Rigidbody::~Rigidbody() {
    if (system_) system_->Unregister(*this);
}

// Before registration there is nothing to update; the fields already hold the new value.
void Rigidbody::Changed() {
    if (system_) system_->BodyChanged(*this);
}

// Makes sure the Bullet body exists (a body set up right after creation, before any step).
void Rigidbody::Touch() const {
    // Flushes only for a registered body without a Bullet one. Callers test body_ again
    // afterwards, since an unregistered body still has none.
    if (system_ && !body_) system_->Flush();
}

void Rigidbody::SetMass(float kg) {
    // Written as a negation so that NaN is refused too: a plain kg <= 0 would let it through.
    if (!(kg > 0)) {
        LogWarning("Rigidbody mass must be positive; kept at " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    Changed();
}

void Rigidbody::SetDrag(float perSecond) {
    // Negative drag would speed the body up, so it is raised to 0. The value is only stored, with
    // no call to Changed().
    drag_ = std::max(0.0f, perSecond);
}
void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // A body that stops being kinematic starts at rest; one that becomes kinematic stops.
    isKinematic_ = kinematic;
    // velocity() reads the body when there is one and the field otherwise, so both copies are
    // cleared.
    velocity_ = angularVelocity_ = Vector3::zero();
    if (body_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    Changed();
}

void Rigidbody::SetSleepThresholds(float linear, float angular, float delay) {
    sleepLinear_ = std::max(0.0f, linear);
    sleepAngular_ = std::max(0.0f, angular);
    // The delay is at least one fixed step of 0.02 s. Bullet's call below takes only the two
    // speeds, so the delay stays in this class.
    sleepDelay_ = std::max(0.02f, delay);
    if (body_) body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

void Rigidbody::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    if (body_) body_->setFriction(friction_);
}

void Rigidbody::SetRollingFriction(float friction) {
    rollingFriction_ = std::max(0.0f, friction);
    if (body_) {
        body_->setRollingFriction(rollingFriction_);
        body_->setSpinningFriction(rollingFriction_);
    }
}

void Rigidbody::SetCollisionFamily(uint32_t family) {
    if (family == collisionFamily_) return;
    collisionFamily_ = family;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    Changed();
}

void Rigidbody::SetConstraints(int c) {
    if (c == constraints_) return;
    constraints_ = c;
    Changed();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    // The live body's value wins: the solver changes it, while the field keeps what was last set.
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored before Touch(), so the value is already in place if the flush builds the body. On a
    // kinematic body only the field changes.
    velocity_ = v;
    Touch();
    if (body_ && !isKinematic_) {
        body_->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so a new speed must wake it; setting zero lets it
        // sleep on.
        if (v.sqrMagnitude() > 0) body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    Touch();
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) body_->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    // A pending MovePosition target is reported at once, ahead of the transform.
    return movePosition_ ? *movePosition_ : transform().position();
}
Quaternion Rigidbody::rotation() const {
    return moveRotation_ ? *moveRotation_ : transform().rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    Touch();
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // The solver divides by mass, so multiplying here cancels it: 3 m/s² on 2 kg is
            // applied as 6 N, which gives 3 m/s² again. VelocityChange does the same with an
            // impulse.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // Uses rotation(), so a pending MoveRotation already turns the force.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    Touch();
    if (!body_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia, as a spin change would need.
            btVector3 inertia = body_->getLocalInertia();
            // The inertia is stored per body axis, so the torque is turned into the body's frame
            // (the transpose undoes the rotation), scaled there and turned back. With an inertia
            // of 4 about an axis, 3 rad/s² becomes a torque of 12.
            btMatrix3x3 basis = body_->getWorldTransform().getBasis();
            btVector3 local = basis.transpose() * t;
            local = btVector3(local.x() * inertia.x(), local.y() * inertia.y(),
                              local.z() * inertia.z());
            if (mode == ForceMode::Acceleration)
                body_->applyTorque(basis * local);
            else
                body_->applyTorqueImpulse(basis * local);
            break;
        }
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    Touch();
    if (!body_ || isKinematic_) return;
    // Bullet wants the lever arm from the centre of mass, in world axes, not the world point.
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    Touch();
    if (!body_ || isKinematic_) return;
    Vector3 centre = FromBt(body_->getCenterOfMassPosition());
    // The blast is lowered rather than the push tilted, so distance and falloff change as well.
    // Force 100, radius 10, a body 3 m to the side and a modifier of 4: the distance is 5, the
    // falloff 0.5, and the push is 30 sideways and 40 up.
    Vector3 origin = position - Vector3::up() * upwardsModifier;
    Vector3 d = centre - origin;
    float dist = d.magnitude();
    if (radius > 0 && dist > radius) return;
    // A radius of 0 or less means no limit and no fading.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // At the very centre there is no direction to normalise, so the push goes straight up.
    Vector3 dir = dist > 1e-5f ? d / dist : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    movePosition_ = p;
    Touch();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = q;
    Touch();
}

bool Rigidbody::IsSleeping() const {
    // A kinematic body, or one not built yet, counts as awake.
    return body_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::Sleep() {
    if (body_ && !isKinematic_) {
        // Cleared first, so a later wake-up does not resume the old motion.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace eng
