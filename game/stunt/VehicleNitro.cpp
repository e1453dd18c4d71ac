/*
 * Runs a boost from the NOS flag, which FixedUpdate reads each physics step to push the body or
 * shut the effects down. ActivateNitro sets the flag and books its end by a delayed message; the
 * fly-view effect has its own timer and does not touch the thrust.
 */
#include "game/stunt/VehicleNitro.h"

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/stunt/StuntPhysics.h"

void VehicleNitro::Awake() {
    // Invoke names its target by text, so these names must match the ones used below.
    OnMessage("DisableNitro", [this] { DisableNitro(); });
    OnMessage("disableFlyView", [this] { disableFlyView(); });
}

void VehicleNitro::Start() {
    m_rigidBody = &gameObject();
    mainCam = world().FindWithTag("MainCamera");
}

void VehicleNitro::FixedUpdate() {
    auto& physics = StuntPhysics::Get();
    if (NOS) {
        auto& body = m_rigidBody ? *m_rigidBody : gameObject();
        if (physics.BodySpeed(body) < maxVelocity) {
            physics.AddForce(
                body, body.transform().forward() * forceValue,
                mode == Mode::Acceleration ? StuntForce::Acceleration : StuntForce::Impulse);
            for (auto& fx : AfterBurnerEffects) {
                if (!fx) continue;
                fx->gameObject().SetActive(true);
                if (!fx->isPlaying()) fx->Play();
            }
        } else {
            // Reaching the limit ends the boost instead of pausing it: the next step stops flames
            // and sound, and a later drop in speed does not bring the thrust back.
            NOS = false;
        }
        if (nitroAudioSource && !nitroAudioSource->isPlaying()) nitroAudioSource->Play();
        return;
    }
    for (auto& fx : AfterBurnerEffects) {
        if (!fx) continue;
        fx->Stop();
        fx->gameObject().SetActive(false);
    }
    if (nitroAudioSource && nitroAudioSource->isPlaying()) {
        nitroAudioSource->loop = false;
        nitroAudioSource->Stop();
    }
}

void VehicleNitro::ActivateNitro(float duration, float extraForceAmount,
                                 float maxVelocityToMaintain) {
    NOS = true;
    forceValue = extraForceAmount;
    maxVelocity = maxVelocityToMaintain;
    // Without this, the end booked by an earlier boost would cut the new one short.
    CancelInvoke("DisableNitro");
    Invoke("DisableNitro", duration);
}

void VehicleNitro::playFlyView(float timetodisable) {
    if (flyparticlles) {
        flyparticlles->gameObject().SetActive(true);
        flyparticlles->Play();
    }
    Invoke("disableFlyView", timetodisable);
}

void VehicleNitro::disableFlyView() {
    if (!flyparticlles) return;
    flyparticlles->Stop();
    flyparticlles->gameObject().SetActive(false);
}
