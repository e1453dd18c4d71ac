#pragma once
// The physics module of the frame: one Bullet world per engine. Every fixed step (0.02 s of
// game time) it takes in bodies and colliders that were added, changed or moved by code,
// steps the world once, writes the moving bodies' poses back to their transforms, and then
// reports trigger and collision contacts that began or ended, after the step, so no game
// callback runs while the world is stepping.
//
//   engine.AddSystem<eng::PhysicsSystem>();

#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(Engine& engine, float dt) override;
    void Shutdown(Engine& engine) override;

    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance, int layerMask,
                                      QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Bit b of row a: layer a collides with layer b.
    int CollisionMask(int layer) const;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    int stepCount() const;  // physics steps taken so far

    struct Impl;

private:
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;
    friend struct PhysicsAccess;

    void Register(Collider& c);
    // Reports the exits of the pairs it was in, unless it is being torn down.
    void Unregister(Collider& c, bool reportExits = true);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void Register(Joint& j);
    void Unregister(Joint& j);
    // Builds what was added or changed since the last step (before queries and body access).
    void Flush();

    std::unique_ptr<Impl> impl_;
    bool adopted_ = false;  // bodies and colliders enabled before the system was added
};

}  // namespace eng
