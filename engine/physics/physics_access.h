#pragma once
// The door the driving kits (and the physics benchmark) use into the Bullet world behind the
// physics module. Only engine/physics and engine/kits sources use it; the Bullet types are
// declared, never defined, here, so including it brings in no Bullet header.

#include <cstdint>

#include "engine/core/math.h"

class btRigidBody;
class btDynamicsWorld;
class btActionInterface;
class btCollisionObject;
class btTypedConstraint;

namespace eng {

class PhysicsSystem;
class Rigidbody;
class Collider;

struct PhysicsAccess {
    static btDynamicsWorld* World(PhysicsSystem& system);
    // The body behind `rb` (built now if it was waiting for the next step), or nullptr.
    static btRigidBody* Body(Rigidbody& rb);
    static PhysicsSystem* SystemOf(Rigidbody& rb);
    // Bumped whenever `rb` leaves the world for good (disabled, destroyed): an action built
    // on the old body must be rebuilt.
    static uint64_t BodyGeneration(Rigidbody& rb);
    // Bumped whenever any body leaves the system: while it stays, every body there still is.
    static uint64_t Departures(const PhysicsSystem& system);

    // An action (a vehicle) stepped with the world while `rb` is in it. The system removes it
    // when the body goes; the owner removes it before deleting it.
    static void AddAction(Rigidbody& rb, btActionInterface* action);
    static void RemoveAction(PhysicsSystem& system, btActionInterface* action);

    // A joint between two bodies of the same system, stepped while both are in the world. The
    // system takes it out of the world when either body goes (the owner then sees a new
    // BodyGeneration and builds it again); the owner removes it before deleting it.
    static void AddConstraint(Rigidbody& a, Rigidbody& b, btTypedConstraint* constraint,
                              bool disableCollisionBetween);
    static void RemoveConstraint(PhysicsSystem& system, btTypedConstraint* constraint);

    // A wheel ray: the closest non-trigger collider that `self`'s layer collides with, `self`
    // excluded. Returns the hit object or nullptr; fraction along from→to.
    static const btCollisionObject* CastWheelRay(PhysicsSystem& system, const btRigidBody* self,
                                                 int layer, const Vector3& from, const Vector3& to,
                                                 Vector3* point, Vector3* normal, float* fraction);

    // Wheel rays cast while the vehicles step look only at what lies around their car,
    // gathered at its first ray of the step; the hits are those of the whole world. The counts
    // of rays cast that way and through the whole world; with the cross-check on, every ray of
    // the first kind is cast both ways and a differing hit counted (tests).
    struct WheelRayCounts {
        uint64_t nearby = 0, whole = 0, differing = 0;
    };
    static void CrossCheckWheelRays(PhysicsSystem& system, bool on);
    static WheelRayCounts WheelRays(PhysicsSystem& system);

    // Bodies at rest cost a step next to nothing: a step in which no body is awake skips
    // Bullet's collision, island and solver passes (switched off, it runs them all), and a
    // contact manifold between two objects at rest through a step is not read again. With
    // the cross-check on, every such manifold is read anyway and a differing reading counted
    // (tests).
    struct RestCounts {
        uint64_t restingSteps = 0, reusedManifolds = 0, differingManifolds = 0;
    };
    static void SkipWhileResting(PhysicsSystem& system, bool on);
    static void CrossCheckRestingContacts(PhysicsSystem& system, bool on);
    static RestCounts Resting(PhysicsSystem& system);

    // Steps the Bullet world alone, with no syncing and no contact reports (benchmarks).
    static void StepWorldOnly(PhysicsSystem& system, float dt);
    // Wall-clock seconds the system's fixed steps spent inside Bullet's own step, so a
    // benchmark can set the engine's whole frame loop against Bullet alone in the same run.
    static double BulletStepWallSeconds(PhysicsSystem& system);
};

}  // namespace eng
