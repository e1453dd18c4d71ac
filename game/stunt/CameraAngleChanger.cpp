/*
 * Runs one slow-motion shot per player entry. TriggerEntered slows the clock, moves the camera
 * pivot to a random marker and queues two delayed messages that Awake has bound to private
 * methods. ResetCamera then ends the shot, and inAction blocks new entries until it has run.
 */
#include "game/stunt/CameraAngleChanger.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/VehicleNitro.h"

// Invoke reaches these handlers by text, so the names must match those used in TriggerEntered.
void CameraAngleChanger::Awake() {
    OnMessage("ResetCamera", [this] { ResetCamera(); });
    OnMessage("PlayVoiceOver", [this] { PlayVoiceOver(); });
}

void CameraAngleChanger::Start() {
    auto* controller = KZT_GameController::instance
                           ? KZT_GameController::instance.get()
                           : world().FindObjectOfType<KZT_GameController>();
    if (controller) playerCamera = controller->carCam;
}

void CameraAngleChanger::TriggerEntered(eng::GameObject& other) {
    auto* player = PlayerEntering(other);
    if (!player || inAction) return;
    inAction = true;
    engine().clock().SetTimeScale(slowDownTimeScale);
    if (playerCamera && !cameraPositionsToReach.empty()) {
        int i = engine().random().Range(0, static_cast<int>(cameraPositionsToReach.size()));
        if (auto& marker = cameraPositionsToReach[static_cast<size_t>(i)])
            StuntPhysics::Get().SetPivot(*playerCamera, marker->transform().localPosition(),
                                         marker->transform().localRotation());
    }
    if (auto* nitro = player->GetComponent<VehicleNitro>()) nitro->playFlyView(resetTime);
    // Both delays count game time, which is slowed by now: at scale 0.2 the 2 s reset comes after
    // 10 real seconds and the 0.3 s voice after 1.5.
    Invoke("ResetCamera", resetTime);
    Invoke("PlayVoiceOver", kVoiceOverDelay);
}

void CameraAngleChanger::ResetCamera() {
    // The pivot returns to its neutral pose, so no earlier pose has to be remembered.
    if (playerCamera) StuntPhysics::Get().SetPivot(*playerCamera, {}, eng::Quaternion::identity());
    engine().clock().SetTimeScale(1);
    inAction = false;
}

void CameraAngleChanger::PlayVoiceOver() {
    auto* audio = gameObject().GetComponent<eng::AudioSource>();
    if (!audio || voiceOvers.empty()) return;
    int i = engine().random().Range(0, static_cast<int>(voiceOvers.size()));
    audio->PlayOneShot(voiceOvers[static_cast<size_t>(i)]);
}
