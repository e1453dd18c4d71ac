/*
 * Pays out a pickup when the tagged player enters it: sound, delayed voice-over, the reward for
 * its type, an optional effect, then removal until the respawn. A taken pickup loses its colliders
 * and mesh while its object stays active, and the delayed Respawn message gives both back.
 */
#include "game/stunt/Pickup.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/NitroManager.h"
#include "game/stunt/StuntPhysics.h"

void Pickup::Awake() {
    // Invoke passes these same names later, so the strings must match those used below.
    OnMessage("PlayVoiceOver", [this] { PlayVoiceOver(); });
    OnMessage("Respawn", [this] { SetAvailable(true); });
}

void Pickup::Start() {
    thisAudioSource = gameObject().GetComponent<eng::AudioSource>();
    gameController = world().FindObjectOfType<KZT_GameController>();
}

void Pickup::TriggerEntered(eng::GameObject& other) {
    if (!PlayerEntering(other, tagToCompareOnTriggerEnter)) return;
    if (thisAudioSource && impactFx) thisAudioSource->PlayOneShot(impactFx);
    Invoke("PlayVoiceOver", kVoiceOverDelay);
    // Start may have found no controller, so the search is repeated here; without one, coins and
    // stars go uncounted.
    if (!gameController) gameController = world().FindObjectOfType<KZT_GameController>();
    switch (pickupType) {
        case PickupType::Coin:
            // The cast drops the fraction: a value of 2.9 counts as 2.
            if (gameController) gameController->OnCoinPicked(static_cast<int>(pickupValue));
            break;
        case PickupType::Nitro:
            if (auto nitro = NitroManager::Instance) nitro->AddNitroAmount(pickupValue);
            break;
        case PickupType::Star:
            if (gameController) gameController->OnStarCatched();
            break;
    }
    if (pickupEffectToSpawn) {
        auto* fx = world().Instantiate(pickupEffectToSpawn, transform().position(),
                                       eng::Quaternion::identity());
        world().Destroy(fx, kEffectLifetime);
    }
    // With destroyAfterUse off the pickup stays live and pays on each entry; with respawnAfterTime
    // off a taken one stays hidden.
    if (destroyAfterUse) {
        SetAvailable(false);
        if (respawnAfterTime) Invoke("Respawn", respawnDuration);
    }
}

void Pickup::SetAvailable(bool on) {
    StuntPhysics::Get().SetCollidersEnabled(gameObject(), on);
    if (auto* r = gameObject().GetComponent<eng::MeshRenderer>()) r->SetEnabled(on);
}

void Pickup::PlayVoiceOver() {
    // An empty list has no index to draw, so it is turned away first.
    if (voiceOverFxClips.empty() || !thisAudioSource) return;
    int i = engine().random().Range(0, static_cast<int>(voiceOverFxClips.size()));
    thisAudioSource->PlayOneShot(voiceOverFxClips[static_cast<size_t>(i)]);
}
