/*
 * Launches the player's car when it enters the trigger: the car is put at the launch pose, its
 * PlayerControl is switched off, and it gets a forward velocity, booster time and the Jump flag.
 */
#include "game/minigames/RampTruckTrigger.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/PlayerControl.h"

void RampTruckTrigger::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& car = other.gameObject();
    if (!car.CompareTag("Player")) return;
    GameplayController* c = GameplayController::Instance.get();
    if (c && c->audiosource && c->TruckJump) c->audiosource->PlayOneShot(c->TruckJump);
    _playercar = &car;
    _rb = car.GetComponent<eng::Rigidbody>();
    eng::Transform& t = car.transform();
    if (_CarPosition)
        t.SetPositionAndRotation(_CarPosition->transform().position(),
                                 _CarPosition->transform().rotation());
    if (auto* control = car.GetComponent<PlayerControl>()) control->SetEnabled(false);
    // A single shift in position, not a velocity: at 60 frames per second it lifts the car by
    // about 3.3 units.
    t.SetPosition(t.position() + t.up() * (kLift * eng::Time::deltaTime()));
    if (_rb) _rb->SetVelocity({0, 0, Speed});
    if (c) {
        c->AddBoosterLifeTime(1);
        // While Jump is set, PlayerControl's collision code charges nothing for traffic.
        c->Jump = true;
    }
}
