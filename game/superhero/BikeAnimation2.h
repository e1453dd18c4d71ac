#pragma once
// The motorbike's rider: pins the rider's hands and feet to the bike's grips, watches the
// road ahead of the bike with a short ray, and on a head-on hit at speed throws the rider off
// as a ragdoll and tells the bike it crashed; after the rest it puts the rider back in the
// riding pose.
//
// Two faults of the original rider are mended: the rider is put back on the bike (its parent
// when the rider was made) before the riding pose is set, instead of being left detached near
// the world's origin; and once detached, the impact ray still ignores the bike's own parts.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class AnimationPlayer;
class AudioSource;
class GameObject;
class Motorbike;
class Rigidbody;
}  // namespace eng

// The grip points of the rider's hands and feet (each optional).
struct IKPointsClass {
    eng::Ref<eng::GameObject> rightHand;
    eng::Ref<eng::GameObject> leftHand;
    eng::Ref<eng::GameObject> rightFoot;
    eng::Ref<eng::GameObject> leftFoot;
};

class BikeAnimation2 : public eng::Component {
public:
    eng::Ref<eng::AnimationPlayer> animator;  // run-time: the rider's animation player
    bool ikActive = true;
    float RestTime = 5;  // seconds the rider stays a ragdoll after a crash
    IKPointsClass IKPoints;
    eng::Ref<eng::GameObject> myBike;      // carries the motorbike kit and a rigid body
    eng::Ref<eng::GameObject> player;      // the rider's root; its limbs carry the ragdoll
    eng::Ref<eng::GameObject> eventPoint;  // origin and orientation of the impact ray
    eng::Ref<eng::AudioSource> crashSound;
    bool isQuadBike = false;                 // the bike's controller and body are not looked up
    eng::Ref<eng::Rigidbody> bikeRigidbody;  // run-time
    eng::Ref<eng::Motorbike> BikeScript;     // run-time: gives grounded and speed, takes crash
    eng::Vector3 myPosition;                 // run-time: the riding pose, local to the parent
    eng::Quaternion myRotation;
    float timer = 0;                    // run-time: ragdoll seconds left
    float steer = 0, groundedTime = 0;  // not used
    float speed = 0;       // compared with -1 before the right-hand and right-foot goals are set
    bool grounded = true;  // not used

    // Every rigid body under the rider non-kinematic when `active`, kinematic otherwise;
    // every collider under it enabled exactly when `active`.
    void DisableRagdoll(bool active);

    void Awake() override;
    void Update() override;

private:
    void ApplyGripPoints();
    eng::Ref<eng::GameObject> myParent_;  // the rider's parent when made: where it rides
};

namespace eng {
struct FigureDesc;
class Figure;
class World;
}  // namespace eng

// Seats a new rider of look `rider` on `bike`: made under the bike's rider mount at scale 0.8,
// playing "ride", wired to the BikeAnimation2 on the bike (added when missing). Returns the
// rider (null when the bike has no mount) and the animation through `animation`.
eng::Figure* MountBikeRider(eng::World& world, eng::Motorbike& bike, const eng::FigureDesc& rider,
                            BikeAnimation2** animation = nullptr);
