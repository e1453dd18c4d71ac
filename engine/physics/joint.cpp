#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
// A frame whose X axis is `axis` (Bullet's cone and hinge both turn about their frame's X /
// Z; the hinge frame is turned so its Z is the axis).
Quaternion AxisFrame(const Vector3& axis, bool hinge) {
    Vector3 a = axis.normalized();
    if (a == Vector3::zero()) a = Vector3::up();
    return Quaternion::FromToRotation(hinge ? Vector3::forward() : Vector3::right(), a);
}
}  // namespace

struct Joint::Impl {
    std::unique_ptr<btTypedConstraint> constraint;
    PhysicsSystem* system = nullptr;
    uint64_t genA = 0, genB = 0;
    uint64_t departures = 0;  // the system's count of bodies gone when both were last seen
    Ref<Rigidbody> bodyA, bodyB;
    // The pose of this object in the connected body's object when the joint woke.
    Vector3 restPosition;
    Quaternion restRotation;
    bool haveRest = false;
    bool warned = false;
};

Joint::Joint() : impl_(std::make_unique<Impl>()) {}

Joint::~Joint() {
    Teardown();
    Unregister();
}

void Joint::Awake() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    Rigidbody* other = connectedBody.get();
    if (!other) return;
    Transform& o = other->transform();
    impl_->restRotation = o.rotation().inverse() * transform().rotation();
    impl_->restPosition = o.InverseTransformPoint(transform().position());
    impl_->haveRest = true;
}

void Joint::OnEnable() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    if (PhysicsSystem* system = engine().GetSystem<PhysicsSystem>()) system->Register(*this);
}

void Joint::OnDisable() {
    Teardown();
    Unregister();
}

void Joint::OnDestroy() {
    Teardown();
    Unregister();
}

void Joint::Unregister() {
    if (system_) system_->Unregister(*this);
}

void Joint::Teardown() {
    if (!impl_) return;
    Impl& m = *impl_;
    if (m.constraint && m.system) PhysicsAccess::RemoveConstraint(*m.system, m.constraint.get());
    m.constraint.reset();
    m.system = nullptr;
}

bool Joint::built() const {
    return impl_ && impl_->constraint != nullptr;
}

bool Joint::Ensure() {
    Impl& m = *impl_;
    if (m.constraint) {
        // Every step of a built joint: while no body at all has left the system, its two are
        // still there, and it only needs the same connected body.
        if (m.system && PhysicsAccess::Departures(*m.system) == m.departures &&
            connectedBody.id() == m.bodyB.id())
            return true;
        // Some body went: the same two bodies, neither taken out of the world.
        Rigidbody* a = m.bodyA.get();
        Rigidbody* b = m.bodyB.get();
        if (a && b && b == connectedBody.get() && PhysicsAccess::BodyGeneration(*a) == m.genA &&
            PhysicsAccess::BodyGeneration(*b) == m.genB) {
            m.departures = PhysicsAccess::Departures(*m.system);
            return true;
        }
    }
    // Not both bodies in the world (one left it): the joint is out of the world too, and
    // says so, until it can be built again.
    Rigidbody* a = GetComponent<Rigidbody>();
    Rigidbody* b = connectedBody.get();
    if (!a || !b || a == b) {
        if (!m.warned)
            LogWarning("Joint on '" + gameObject().name + "' needs a Rigidbody and another one");
        m.warned = true;
        Teardown();
        return false;
    }
    btRigidBody* ba = PhysicsAccess::Body(*a);
    btRigidBody* bb = PhysicsAccess::Body(*b);
    if (!ba || !bb) {
        Teardown();
        return false;
    }
    uint64_t ga = PhysicsAccess::BodyGeneration(*a), gb = PhysicsAccess::BodyGeneration(*b);
    if (m.constraint && m.genA == ga && m.genB == gb && m.bodyA.get() == a && m.bodyB.get() == b)
        return true;
    Teardown();
    if (!m.haveRest) Awake();
    m.system = PhysicsAccess::SystemOf(*a);
    m.departures = PhysicsAccess::Departures(*m.system);
    m.genA = ga;
    m.genB = gb;
    m.bodyA = a;
    m.bodyB = b;

    const bool hinge = type == JointType::Hinge;
    const Quaternion frameRot = AxisFrame(axis, hinge);
    // In A's body space (the body's origin is the object's origin plus its centre of mass).
    // Local points are scaled (a figure placed at 0.8 scale); Bullet's frames are in metres.
    const Vector3 scaleA = transform().lossyScale(), scaleB = b->transform().lossyScale();
    btTransform frameA(ToBt(frameRot), ToBt(Vector3::Scale(anchor, scaleA) - a->centerOfMass()));
    // The same frame in B's body space, from the rest placing (so the joint starts relaxed
    // at the bind pose even when the figure has moved since).
    Vector3 anchorInB = m.restPosition + m.restRotation * anchor;
    btTransform frameB(ToBt(m.restRotation * frameRot),
                       ToBt(Vector3::Scale(anchorInB, scaleB) - b->centerOfMass()));
    if (hinge) {
        auto h = std::make_unique<btHingeConstraint>(*ba, *bb, frameA, frameB);
        h->setLimit(lowerLimit * kDeg2Rad, upperLimit * kDeg2Rad, 1.0f, 0.6f, 0.5f);
        m.constraint = std::move(h);
    } else {
        auto c = std::make_unique<btConeTwistConstraint>(*ba, *bb, frameA, frameB);
        float swing = std::max(swingLimit, 1.0f) * kDeg2Rad;
        c->setLimit(swing, swing, std::max(twistLimit, 1.0f) * kDeg2Rad, 0.9f, 0.3f, 1.0f);
        m.constraint = std::move(c);
    }
    PhysicsAccess::AddConstraint(*a, *b, m.constraint.get(), !collideConnected);
    return true;
}

Vector3 Joint::anchorWorld() const {
    return transform().TransformPoint(anchor);
}

Vector3 Joint::connectedAnchorWorld() const {
    Rigidbody* b = connectedBody.get();
    if (!b || !impl_ || !impl_->haveRest) return anchorWorld();
    return b->transform().TransformPoint(impl_->restPosition + impl_->restRotation * anchor);
}

}  // namespace eng
