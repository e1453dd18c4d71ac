/*
 * When the player enters, shows the indicator for a short time, plays the catch sound and passes
 * the respawn marker to the game controller's static store, so no controller reference is needed
 * here.
 */
#include "game/stunt/CheckPoint.h"

#include "engine/audio/audio_source.h"
#include "game/stunt/KZT_GameController.h"

void CheckPoint::Awake() {
    OnMessage("HideIndicator", [this] {
        if (checkpointIndicator) checkpointIndicator->SetActive(false);
    });
}

void CheckPoint::Start() {
    catchSoundFx = gameObject().GetComponent<eng::AudioSource>();
    if (checkpointIndicator) checkpointIndicator->SetActive(false);
}

void CheckPoint::TriggerEntered(eng::GameObject& other) {
    if (!PlayerEntering(other, playerTag)) return;
    if (checkpointIndicator) {
        checkpointIndicator->SetActive(true);
        // The delayed hide arrives through the handler registered in Awake under this same name.
        Invoke("HideIndicator", kIndicatorSeconds);
    }
    if (catchSoundFx) catchSoundFx->Play();
    KZT_GameController::SetLastSpawnPoint(playerSpawnPosition.get());
}
