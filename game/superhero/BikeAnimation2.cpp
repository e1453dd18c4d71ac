/*
 * Switches a motorbike rider between two states with one countdown. While the timer is at zero,
 * Update puts the rider back in the stored riding pose every frame; a hard hit detaches it, turns
 * the ragdoll on and sets the timer to RestTime. Awake records the pose and parent that the return
 * depends on, so it must run after the rider has been seated. MountBikeRider does that wiring and
 * then calls Awake itself.
 */
#include "game/superhero/BikeAnimation2.h"

#include <algorithm>

#include "engine/anim/animation_player.h"
#include "engine/anim/figure.h"
#include "engine/anim/figure_ik.h"
#include "engine/anim/ragdoll.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/motorbike.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/core/GameManager.h"

// Despite the name, true turns the ragdoll on and false turns it off.
void BikeAnimation2::DisableRagdoll(bool active) {
    if (eng::GameObject* p = player.get()) eng::Ragdoll::Switch(*p, active);
}

void BikeAnimation2::Awake() {
    eng::GameObject* bike = myBike.get();
    if (!isQuadBike && bike) BikeScript = bike->GetComponent<eng::Motorbike>();
    if (eng::GameObject* p = player.get()) {
        animator = p->GetComponent<eng::AnimationPlayer>();
        // Taken relative to the parent, so the pose stays right wherever the bike has moved by the
        // time the rider returns.
        myPosition = p->transform().localPosition();
        myRotation = p->transform().localRotation();
        if (eng::Transform* parent = p->transform().parent())
            myParent_ = eng::Ref<eng::GameObject>(&parent->gameObject());
    }
    // The ragdoll starts on; the first Update that finds the timer at zero turns it off.
    DisableRagdoll(true);
    if (!isQuadBike && bike) bikeRigidbody = bike->GetComponent<eng::Rigidbody>();
}

void BikeAnimation2::ApplyGripPoints() {
    eng::AnimationPlayer* anim = animator.get();
    eng::GameObject* p = player.get();
    // Update disables the animation player in a crash, which also stops the hands and feet being
    // pulled to the bike while the rider lies on the ground.
    if (!anim || !anim->enabled() || !p) return;
    auto* ik = p->GetComponent<eng::FigureIK>();
    if (!ik) return;
    using eng::IKGoal;
    if (!ikActive) {
        ik->SetIKPositionWeight(IKGoal::RightHand, 0);
        ik->SetIKRotationWeight(IKGoal::RightHand, 0);
        return;
    }
    for (IKGoal g : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
        ik->SetIKPositionWeight(g, 1);
        ik->SetIKRotationWeight(g, 1);
    }
    auto goal = [&](IKGoal g, eng::GameObject* point) {
        // A missing grip point leaves that limb's goal as it was.
        if (!point) return;
        ik->SetIKPosition(g, point->transform().position());
        ik->SetIKRotation(g, point->transform().rotation());
    };
    goal(IKGoal::LeftHand, IKPoints.leftHand.get());
    if (speed > -1) {
        goal(IKGoal::RightHand, IKPoints.rightHand.get());
        goal(IKGoal::RightFoot, IKPoints.rightFoot.get());
    }
}

void BikeAnimation2::Update() {
    ApplyGripPoints();
    timer = std::max(0.0f, timer - engine().clock().deltaTime());

    eng::Motorbike* bike = BikeScript.get();
    eng::GameObject* ev = eventPoint.get();
    eng::GameObject* p = player.get();
    if (ev && p) {
        eng::Transform& et = ev->transform();
        // On the ground the ray goes straight ahead; in the air, or without a bike script, it dips
        // by 0.25 per unit forward, about 14 degrees, to meet the surface the bike is coming down
        // on.
        eng::Vector3 dir = bike && bike->grounded
                               ? et.forward()
                               : et.TransformDirection(eng::Vector3(0, -0.25f, 1));
        GameManager::CustomDebugLog("Hitting");
        // Level triggers (checkpoints, finish volumes) are no walls.
        auto hit =
            eng::Physics::Raycast(et.position(), dir, 1, eng::LayerMask::kDefaultRaycastLayers,
                                  eng::QueryTriggerInteraction::Ignore);
        if (hit && bike && bike->speed > 600) {
            eng::Transform& hitRoot = hit->transform()->root();
            // A seated rider shares the bike's root, but a thrown one is its own root, so both
            // roots are compared.
            const bool ownRig = &hitRoot == &p->transform().root();
            eng::GameObject* b = myBike.get();
            const bool ownBike = b && &hitRoot == &b->transform().root();
            if (!ownRig && !ownBike) {
                // Only a rider still attached is thrown off with a sound. A further hit during the
                // rest skips this part but starts the timer again.
                if (p->transform().parent()) {
                    if (eng::AudioSource* s = crashSound.get()) s->Play();
                    p->transform().SetParent(nullptr, true);
                }
                DisableRagdoll(true);
                if (eng::AnimationPlayer* a = animator.get()) a->SetEnabled(false);
                bike->crash = true;
                timer = RestTime;
            }
        }
    }
    // The timer was set above in a crash frame, so with a positive RestTime this block waits until
    // the rest is over.
    if (timer <= 0 && p) {
        if (eng::AnimationPlayer* a = animator.get()) a->SetEnabled(true);
        DisableRagdoll(false);
        eng::GameObject* parent = myParent_.get();
        // The parent must be restored before the pose, since the stored position and rotation are
        // local to it.
        if (parent && p->transform().parent() != &parent->transform())
            p->transform().SetParent(&parent->transform(), false);
        p->transform().SetLocalPosition(myPosition);
        p->transform().SetLocalRotation(myRotation);
    }
}

eng::Figure* MountBikeRider(eng::World& w, eng::Motorbike& bike, const eng::FigureDesc& look,
                            BikeAnimation2** animation) {
    // Cleared first, so the caller gets null and not an old pointer when the bike has no mount.
    if (animation) *animation = nullptr;
    eng::Transform* mount = bike.riderMount();
    if (!mount) return nullptr;
    eng::FigureDesc d = look;
    d.layer = bike.gameObject().layer();
    eng::Figure* rider = eng::MakeFigure(w, d, mount);
    rider->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    rider->animation()->defaultState = "ride";
    rider->animation()->Play("ride");
    auto* anim = bike.gameObject().GetComponent<BikeAnimation2>();
    if (!anim) anim = bike.gameObject().AddComponent<BikeAnimation2>();
    auto obj = [](eng::Transform* t) {
        return eng::Ref<eng::GameObject>(t ? &t->gameObject() : nullptr);
    };
    // The argument picks the side: true is left, false is right.
    anim->IKPoints.leftHand = obj(bike.grip(true));
    anim->IKPoints.rightHand = obj(bike.grip(false));
    anim->IKPoints.leftFoot = obj(bike.footPeg(true));
    anim->IKPoints.rightFoot = obj(bike.footPeg(false));
    anim->myBike = eng::Ref<eng::GameObject>(&bike.gameObject());
    anim->player = eng::Ref<eng::GameObject>(&rider->gameObject());
    anim->eventPoint = obj(bike.eventPoint());
    // A bike that gets another rider keeps its sound source instead of gaining a second one.
    if (!anim->crashSound) {
        auto* sound = bike.gameObject().AddComponent<eng::AudioSource>();
        sound->clip = eng::clips::Impact();
        anim->crashSound = sound;
    }
    anim->Awake();  // the rider is new: take its riding pose and rig again
    if (animation) *animation = anim;
    return rider;
}
