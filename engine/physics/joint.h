#pragma once
// A joint from this object's body to a connected body: a ball joint whose swing is held in a
// cone and whose twist is limited (shoulders, hips, neck), or a hinge with a range (elbows,
// knees). The joint's rest is the two bodies' placing when the joint first woke (a figure
// is built in its bind pose, so the limits are round that pose).
//
//   auto* j = forearm->AddComponent<eng::Joint>();
//   j->connectedBody = upperArm;                 // the parent limb's Rigidbody
//   j->type = eng::JointType::Hinge;
//   j->anchor = {0, 0, 0};                       // the elbow, local to the forearm
//   j->axis = {1, 0, 0};                         // bends about its own X
//   j->lowerLimit = 0; j->upperLimit = 140;      // degrees

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class PhysicsSystem;
class Rigidbody;

enum class JointType { ConeTwist, Hinge };

class Joint : public Component {
public:
    // The other body (the parent limb); required. Read when the joint is built: once both
    // bodies are in the world after it is enabled, and again after a body leaves the world.
    Ref<Rigidbody> connectedBody;
    JointType type = JointType::ConeTwist;
    Vector3 anchor;                 // metres, local to this object: where the two turn about
    Vector3 axis{0, 1, 0};          // local: the twist axis (cone) or the hinge axis
    float swingLimit = 45;          // degrees either way off the twist axis (cone)
    float twistLimit = 30;          // degrees either way about the twist axis (cone)
    float lowerLimit = -90;         // degrees (hinge)
    float upperLimit = 90;          // degrees (hinge)
    bool collideConnected = false;  // whether the two bodies still collide with each other

    // Built in the world now (both bodies exist).
    bool built() const;
    // The anchor in world space as this body and as the connected body hold it: apart only
    // while the solver is still pulling them together.
    Vector3 anchorWorld() const;
    Vector3 connectedAnchorWorld() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Joint();
    ~Joint() override;

    struct Impl;

private:
    // The physics system keeps its enabled joints and builds or checks them before a step,
    // while one is not built yet or after a body left the world; a built joint whose bodies
    // stay costs no step anything.
    friend class PhysicsSystem;
    bool Ensure();
    void Teardown();
    void Unregister();
    std::unique_ptr<Impl> impl_;
    PhysicsSystem* system_ = nullptr;  // the system keeping it, while enabled
};

}  // namespace eng
