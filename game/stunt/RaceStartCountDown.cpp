/*
 * Runs the start lights as a coroutine that steps through camera shots, lamps, numbers and sounds,
 * then calls a completion callback. Outside multiplayer, Start launches it with a callback that
 * starts the level clock and hands control to the vehicle or the walking driver. The routine keeps
 * its own time with waits and does not wait for the fader or the delayed clean-up.
 */
#include "game/stunt/RaceStartCountDown.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/services/ScreenFader.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/StuntPhysics.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void RaceStartCountDown::Awake() {
    // The clean-up after "GO!" is started by these names, so they must match the Invoke calls in
    // CountDown.
    OnMessage("DisableLights", [this] { DisableLights(); });
    OnMessage("DisableCountdownImages", [this] { DisableCountdownImages(); });
}

void RaceStartCountDown::Start() {
    thisAudioSource = gameObject().GetComponent<eng::AudioSource>();
    gameController = KZT_GameController::instance ? KZT_GameController::instance.get()
                                                  : world().FindObjectOfType<KZT_GameController>();
    if (countDownText) countDownText->text.clear();
    // In multiplayer the lights are hidden and neither the clock nor the vehicle is started from
    // here.
    if (GameManager::Instance().currentGameMode == GameMode::MULTIPLAYER) {
        DisableLights();
        return;
    }
    StartCountDown([this] {
        // The clock starts in every mode that counts down, before the choice between walker and
        // vehicle.
        if (auto c = KZT_GameController::instance) c->StartLevelClock();
        // The monster-truck driver starts on foot: "GO!" brings up the walk controls, as the
        // fly-around countdown does.
        if (GameManager::Instance().currentGameMode == GameMode::Monster_Truck) {
            if (auto c = KZT_GameController::instance) Show(c->humanplayer_controller, true);
            return;
        }
        if (auto* vehicle = PlayerVehicle()) StuntPhysics::Get().SetCanControl(*vehicle, true);
    });
}

void RaceStartCountDown::StartCountDown(std::function<void()> OnComplete) {
    // The callback is moved into the coroutine's own parameter, so it outlives this call while the
    // countdown waits.
    StartCoroutine(CountDown(std::move(OnComplete)));
}

eng::GameObject* RaceStartCountDown::PlayerVehicle() {
    // The tag search serves only while no vehicle is registered as active.
    if (auto* active = StuntPhysics::Get().ActivePlayerVehicle()) return active;
    return world().FindWithTag("Player");
}

void RaceStartCountDown::MoveToPlayer() {
    auto* vehicle = PlayerVehicle();
    if (countdownCamsContainer && vehicle)
        countdownCamsContainer->transform().SetPosition(vehicle->transform().position());
}

void RaceStartCountDown::DisableLights() {
    Show(redLight, false);
    Show(yellowLight, false);
    Show(greenLight, false);
    // The text's whole object goes with the lights, so a later Say would change a hidden text.
    if (countDownText) countDownText->gameObject().SetActive(false);
}

void RaceStartCountDown::DisableCountdownImages() {
    Show(threeImage, false);
    Show(twoImage, false);
    Show(oneImage, false);
    Show(goImage, false);
}

void RaceStartCountDown::DisableAllCountdownCameras() {
    Show(cam1, false);
    Show(cam2, false);
    Show(cam3, false);
}

void RaceStartCountDown::ShowOnly(const eng::Ref<eng::GameObject>& image) {
    // Clearing all four images first leaves one on screen, whichever was there before.
    DisableCountdownImages();
    Show(image, true);
}

void RaceStartCountDown::Say(const char* text, const eng::AudioClipPtr& sfx) {
    if (countDownText) countDownText->text = text;
    if (thisAudioSource && sfx) thisAudioSource->PlayOneShot(sfx);
}

// Nothing here puts a lamp out, so the lights add up: red, then red and yellow, then all three. A
// light without children is passed over.
void RaceStartCountDown::Lamp(const eng::Ref<eng::GameObject>& light) {
    if (light && light->transform().childCount() > 0)
        light->transform().GetChild(0).gameObject().SetActive(true);
}

void RaceStartCountDown::Cut(std::function<void()> action) {
    if (auto fader = ScreenFader::Instance)
        fader->FadeInOut(1, 0, std::move(action), {});
    else
        action();
}

// Each number takes kShot + kFade = 3.5 s, so "2" comes at 3.5 s, "1" at 7 s and "GO!" at 10.5 s.
eng::Routine RaceStartCountDown::CountDown(std::function<void()> onComplete) {
    MoveToPlayer();
    if (auto fader = ScreenFader::Instance) fader->DoFade(1, 0, 1, {}, true);
    DisableAllCountdownCameras();
    Show(cam1, true);
    Show(redLight, true);
    Show(yellowLight, true);
    Show(greenLight, true);
    DisableCountdownImages();
    Lamp(redLight);
    Say("3", threeSfx);
    Show(threeImage, true);
    co_await eng::WaitForSeconds{kShot};
    Cut([this] {
        // The cameras are placed again, since the vehicle may have moved or been registered after
        // the first call.
        MoveToPlayer();
        DisableAllCountdownCameras();
        Show(cam2, true);
    });
    co_await eng::WaitForSeconds{kFade};
    Lamp(yellowLight);
    Say("2", twoSfx);
    ShowOnly(twoImage);
    co_await eng::WaitForSeconds{kShot};
    Cut([this] {
        DisableAllCountdownCameras();
        Show(cam3, true);
    });
    co_await eng::WaitForSeconds{kFade};
    Lamp(greenLight);
    Say("1", oneSfx);
    ShowOnly(oneImage);
    co_await eng::WaitForSeconds{kShot};
    // All three countdown cameras are off before "GO!", so none of them holds the view when
    // control is handed over.
    Cut([this] { DisableAllCountdownCameras(); });
    co_await eng::WaitForSeconds{kFade};
    Say("GO!", goSfx);
    ShowOnly(goImage);
    // The lights go 1 s after "GO!" and the images after 1.5 s; neither holds up the callback
    // below.
    Invoke("DisableLights", 1);
    Invoke("DisableCountdownImages", 1.5f);
    // Calling an empty std::function throws, so this check lets a caller pass none.
    if (onComplete) onComplete();
}
