/*
 * Boosts a body by overwriting its velocity each frame until a delayed StopNitro, or by one
 * impulse. ActivateNitro records the speed and the increase that Update reads while the activated
 * flag is set.
 */
#include "game/stunt/PlayerNitro.h"

#include "engine/core/transform.h"
#include "game/core/GameManager.h"
#include "game/stunt/StuntPhysics.h"

void PlayerNitro::Awake() {
    OnMessage("StopNitro", [this] { StopNitro(); });
}

void PlayerNitro::ActivateNitro(float durationInSeconds, float increase) {
    for (auto& p : nitroParticles)
        if (p) p->SetActive(true);
    // A reading of 20 m/s with an increase of 10 is held at 30 m/s.
    velocityBeforeNitro = StuntPhysics::Get().BodySpeed(thisRb ? *thisRb : gameObject());
    GameManager::CustomDebugLog("Velocity Before " + std::to_string(velocityBeforeNitro));
    increaseInVelocity = increase;
    activated = true;
    // A stop still pending from an earlier boost would end this one early.
    CancelInvoke("StopNitro");
    Invoke("StopNitro", durationInSeconds);
}

void PlayerNitro::Update() {
    if (!activated) return;
    auto& body = thisRb ? *thisRb : gameObject();
    // This replaces the whole velocity, sideways and vertical parts included.
    StuntPhysics::Get().SetVelocity(
        body, body.transform().forward() * (velocityBeforeNitro + increaseInVelocity));
}

// Scaling by mass makes the speed change independent of it: 1000 kg times 5 is 5000 N·s, which
// adds 5 m/s.
void PlayerNitro::ApplyInstantForce(float fAmount) {
    auto& body = thisRb ? *thisRb : gameObject();
    auto& physics = StuntPhysics::Get();
    // Forward in the body's own frame is its world forward axis.
    physics.AddForce(body, body.transform().forward() * (physics.Mass(body) * fAmount),
                     StuntForce::Impulse);
}
