/*
 * Runs the countdown as two chained coroutines. StartRoutine switches off the driving view and
 * canvases and finds the player; Shots then steps through the cameras with their texts and sounds,
 * and finally gives the view and controls back. This object is moved to the player's pose before
 * each shot, and cameraIndex carries the position in the camera list between NextCamera calls.
 */
#include "game/stunt/CountdownCameras.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/GameManager.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/StuntPhysics.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void CountdownCameras::Start() {
    if (!audiosource) audiosource = gameObject().GetComponent<eng::AudioSource>();
    StartCoroutine(StartRoutine());
}

void CountdownCameras::EnableDrivingCamera(bool on) {
    if (!playerCam) return;
    // Only the camera component is switched; the object holding it stays active.
    if (auto* cam = playerCam->GetComponentInChildren<eng::Camera>(true)) cam->SetEnabled(on);
}

// The pose is copied, not followed, so a moving vehicle is matched again only at the next call.
void CountdownCameras::PlaceAtPlayer() {
    if (!player) return;
    transform().SetPosition(player->transform().position());
    transform().SetRotation(player->transform().rotation());
}

void CountdownCameras::HideCameras() {
    for (auto& cam : _cameras) Show(cam, false);
}

void CountdownCameras::NextCamera() {
    PlaceAtPlayer();
    HideCameras();
    // Past the last camera nothing is shown, though the index still advances.
    if (static_cast<size_t>(cameraIndex) < _cameras.size())
        Show(_cameras[static_cast<size_t>(cameraIndex)], true);
    ++cameraIndex;
}

void CountdownCameras::Play(size_t i) {
    if (audiosource && i < countdownaAudios.size() && countdownaAudios[i])
        audiosource->PlayOneShot(countdownaAudios[i]);
}

eng::Routine CountdownCameras::StartRoutine() {
    co_await eng::WaitForSeconds{0.1f};
    EnableDrivingCamera(false);
    Show(canvasUi, false);
    Show(carcanvas, false);
    player = world().FindWithTag("Player");
    PlaceAtPlayer();
    StartCoroutine(Shots());
}

eng::Routine CountdownCameras::Shots() {
    PlaceAtPlayer();
    // Text and clip share the camera's index. With three cameras and four texts, items 0 to 2 take
    // 7.5 s in all and item 3 is left for "go".
    for (size_t i = 0; i < _cameras.size(); ++i) {
        NextCamera();
        if (i < countdownTexts.size()) Show(countdownTexts[i], true);
        Play(i);
        co_await eng::WaitForSeconds{kShot};
        if (i < countdownTexts.size()) Show(countdownTexts[i], false);
    }
    HideCameras();
    co_await eng::WaitForSeconds{0.1f};
    if (!countdownaAudios.empty()) Play(countdownaAudios.size() - 1);
    if (!countdownTexts.empty()) Show(countdownTexts.back(), true);
    EnableDrivingCamera(true);
    // In this mode the controller's own control object is shown, and neither the car canvas nor
    // the motor start applies.
    if (GameManager::Instance().currentGameMode == GameMode::Monster_Truck) {
        if (auto c = KZT_GameController::instance) Show(c->humanplayer_controller, true);
    } else {
        Show(carcanvas, true);
        auto& physics = StuntPhysics::Get();
        if (player && !physics.MotorRunning(*player)) physics.StartMotor(*player);
    }
    Show(canvasUi, true);
    // The player already has the controls while "go" stays up for two more seconds.
    co_await eng::WaitForSeconds{2};
    for (auto& t : countdownTexts) Show(t, false);
}
