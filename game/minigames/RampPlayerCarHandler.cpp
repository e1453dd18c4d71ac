/*
 * Rolls a queued car forward while the shared Moving flag is set, and turns contact between two
 * cars into a crash. Moving and Destroyed are static, so a single car's crash halts the whole
 * queue and RampConveyor as well.
 */
#include "game/minigames/RampPlayerCarHandler.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gen2/GameManagernew.h"
#include "game/minigames/ClearTheLotHandler.h"

void RampPlayerCarHandler::Awake() {
    // Static flags outlive the components, so they are cleared here for a replayed level.
    Moving = false;
    Destroyed = false;
    rigid = gameObject().GetComponent<eng::Rigidbody>();
}

void RampPlayerCarHandler::Update() {
    if (Destroyed || !Moving || isMovingOnRamp) return;
    transform().SetPosition(transform().position() +
                            transform().forward() * (MoveSpeed * eng::Time::deltaTime()));
}

void RampPlayerCarHandler::OnTriggerEnter(eng::Collider& other) {
    if (GameManagernew::Instance().ClearTheLOT_Completed) return;
    eng::GameObject& go = other.gameObject();
    if (!go.CompareTag("InRamp") && !go.CompareTag("RampCar")) return;
    // Both cars may report the same contact; crashed_ makes the second Destroy on either of them
    // do nothing.
    if (auto* car = go.GetComponentInParent<RampPlayerCarHandler>(); car && car != this)
        car->Destroy();
    Destroy();
}

void RampPlayerCarHandler::Destroy() {
    if (crashed_) return;
    crashed_ = true;
    ClearTheLotHandler::TapInput = false;
    Destroyed = true;
    // The body must be solid and non-kinematic before the explosion force below, since a kinematic
    // body ignores forces.
    if (auto* box = gameObject().GetComponent<eng::BoxCollider>()) box->isTrigger = false;
    if (rigid) {
        rigid->SetUseGravity(true);
        rigid->SetIsKinematic(false);
    }
    auto* handler = ClearTheLotHandler::Instance.get();
    if (handler) handler->PlayCarCrashSound();
    if (ExplosionEffect) ExplosionEffect->SetActive(true);
    if (rigid) rigid->AddExplosionForce(kExplosionForce, transform().position(), kExplosionRadius);
    if (handler) handler->LevelFailed();
}
