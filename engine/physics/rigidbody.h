#pragma once
// A body moved by the physics step: its colliders (on its object and the children without a
// body of their own) make one rigid shape. Dynamic bodies write their pose back to the
// transform after every step; kinematic ones follow their transform or MovePosition.

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;

namespace eng {

class PhysicsSystem;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // m/s², whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Axes frozen by the solver (bit flags, world axes).
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float kg);

    // Linear drag: the velocity loses drag × dt of itself every step (1 stops a car in a
    // few seconds). Angular drag likewise for the spin.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int rigidbodyConstraints);

    // Local offset of the centre of mass from the object's origin (a car keeps it low).
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);

    Vector3 velocity() const;  // m/s, world space
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // rad/s, world space
    void SetAngularVelocity(const Vector3& w);
    float speed() const { return velocity().magnitude(); }  // m/s

    // The body's pose as the physics sees it (the transform's, between steps).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A push away from `position`, fading linearly to nothing at `radius` (metres); bodies
    // further away are untouched. `upwardsModifier` lifts the apparent centre (metres).
    void AddExplosionForce(float force, const Vector3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Moves the body to a pose at the next step. A kinematic body gets the velocity that
    // move needs, so what rests on it is carried along; a dynamic body is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    // A body slower than `linear` m/s and `angular` rad/s for `delay` seconds falls asleep
    // (it costs no contact or solver work until something wakes it). By default 0.8 m/s,
    // 1 rad/s and 2 s.
    void SetSleepThresholds(float linear, float angular, float delay);
    float sleepDelay() const { return sleepDelay_; }

    // Sliding friction of the body's surfaces, 0.6 by default (as level geometry's); a
    // contact's friction is the product of its two sides'.
    float friction() const { return friction_; }
    void SetFriction(float friction);

    // Resistance to rolling and spinning on what the body rests on (a share of the sliding
    // friction, 0 by default): a limb's capsule on the ground stops turning instead of
    // rocking on and on. Only meaningful for round shapes, which roll without it.
    float rollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float friction);

    // Bodies of one non-zero family never touch each other (the limbs of one ragdoll, held
    // apart by their joints): their pairs are dropped before any contact test. 0: none.
    uint32_t collisionFamily() const { return collisionFamily_; }
    void SetCollisionFamily(uint32_t family);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsAccess;
    void Changed();  // mass, kinematic, gravity or constraints: the system updates the body
    void Touch() const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = kConstraintsNone;
    Vector3 centerOfMass_;
    float sleepLinear_ = 0.8f, sleepAngular_ = 1.0f, sleepDelay_ = 2.0f;
    float friction_ = 0.6f;
    float rollingFriction_ = 0;
    uint32_t collisionFamily_ = 0;
    // Held until the body exists in the world (set right after creation, say).
    Vector3 velocity_, angularVelocity_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;

    PhysicsSystem* system_ = nullptr;
    btRigidBody* body_ = nullptr;  // owned by the system while registered
    uint64_t generation_ = 0;      // of its registration; see PhysicsAccess::BodyGeneration
};

}  // namespace eng
