/*
 * Turns a player's entry into a timed boost: the pad sounds, hides its mesh and hands its
 * duration, thrust and speed cap to the vehicle's VehicleNitro. ShowPad touches the renderer
 * alone, so the exit that shows the pad again can still be reported.
 */
#include "game/stunt/NitroTriggerer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/VehicleNitro.h"

void NitroTriggerer::Start() {
    thisAudioSource = gameObject().GetComponent<eng::AudioSource>();
}

void NitroTriggerer::ShowPad(bool on) {
    if (auto* r = gameObject().GetComponent<eng::MeshRenderer>()) r->SetEnabled(on);
}

void NitroTriggerer::TriggerEntered(eng::GameObject& other) {
    auto* player = PlayerEntering(other);
    if (!player) return;
    if (thisAudioSource) thisAudioSource->Play();
    ShowPad(false);
    // The registered vehicle comes first; the object that entered stands in when none is
    // registered.
    auto* vehicle = StuntPhysics::Get().ActivePlayerVehicle();
    if (!vehicle) vehicle = player;
    playerCar = vehicle;
    if (auto* nitro = vehicle->GetComponent<VehicleNitro>())
        nitro->ActivateNitro(durationOfNitro, forceAmount, kMaxVelocity);
}

void NitroTriggerer::TriggerExited(eng::GameObject& other) {
    if (PlayerEntering(other)) ShowPad(true);
}
