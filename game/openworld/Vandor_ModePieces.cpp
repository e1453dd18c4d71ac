/*
 * Turns contacts of the player's body into mode changes that happen while the screen is covered. A
 * trigger callback filters the collider through IsPlayerBody, blocks repeat contacts and hands
 * Faded a callback, which reaches the shared Vandor_ModeHandler in the middle of the fade.
 * Afterwards a volume is rearmed by a timer, switched off or destroyed. When the run has no fader,
 * the action happens inside the trigger callback itself.
 */
#include "game/openworld/Vandor_ModePieces.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/text_format.h"
#include "game/core/GameManager.h"
#include "game/openworld/DroneEngine.h"
#include "game/openworld/Vandor_ModeHandler.h"
#include "game/services/ScreenFader.h"

namespace {

// Covers the screen over `duration`, holds `delay`, runs `action`, reveals; at once when the
// run has no fader.
void Faded(float duration, float delay, std::function<void()> action,
           std::function<void()> onEnd = {}) {
    if (ScreenFader* fader = ScreenFader::Instance.get()) {
        fader->FadeInOut(duration, delay, std::move(action), std::move(onEnd));
        return;
    }
    action();
    if (onEnd) onEnd();
}

// The handler is looked up when the callback runs, not when the fade starts, so if it is gone by
// then nothing is called.
std::function<void()> OnHandler(void (Vandor_ModeHandler::*f)()) {
    return [f] {
        if (Vandor_ModeHandler* h = Vandor_ModeHandler::Instance.get()) (h->*f)();
    };
}

}  // namespace

eng::GameObject& EnteringBody(eng::Collider& other) {
    if (eng::Rigidbody* body = other.attachedRigidbody()) return body->gameObject();
    return other.transform().root().gameObject();
}

// The tag may sit on the collider or on its body, so an untagged child collider of a tagged
// vehicle still counts.
bool IsPlayerBody(eng::Collider& other) {
    return other.gameObject().CompareTag("Player") || EnteringBody(other).CompareTag("Player");
}

void Vandor_Checkpoint::OnTriggerEnter(eng::Collider& other) {
    if (!gameObject().activeSelf() || !IsPlayerBody(other)) return;
    Faded(1, 0.2f, OnHandler(&Vandor_ModeHandler::CheckpointEnterAction));
    gameObject().SetActive(false);
}

// Does not test isEntered itself: callers must do that first, or a second fade and a second timer
// would start.
void RearmedVolume::Enter(void (Vandor_ModeHandler::*action)(), float rearmSeconds) {
    isEntered = true;
    Faded(1, 0.2f, OnHandler(action));
    // The timer runs beside the fade. The finish acts about 0.7 s after contact (0.5 s to cover,
    // 0.2 s held) but ignores further contacts for 10 s.
    StartCoroutine(Rearm(rearmSeconds));
}

eng::Routine RearmedVolume::Rearm(float seconds) {
    co_await eng::WaitForSeconds{seconds};
    isEntered = false;
}

void Vandor_ModeFinishHandler::OnTriggerEnter(eng::Collider& other) {
    if (isEntered || !IsPlayerBody(other)) return;
    Enter(&Vandor_ModeHandler::ResetAllMode, kRearm);
}

// A boat is at home on the water; anything else that falls in goes back to its checkpoint.
void Vandor_WaterResetter::OnTriggerEnter(eng::Collider& other) {
    if (isEntered || !IsPlayerBody(other)) return;
    if (EnteringBody(other).name.find("Boat") != std::string::npos ||
        other.gameObject().name.find("Boat") != std::string::npos)
        return;
    Enter(&Vandor_ModeHandler::ResetVehicle, kRearm);
}

void VehicleEnterIndex::OnTriggerEnter(eng::Collider& other) {
    if (isEntered || !IsPlayerBody(other)) return;
    isEntered = true;
    // The callback runs about 1 s later (0.5 s to cover, 0.5 s held), when this volume may already
    // be destroyed, so it holds a handle to test instead of a bare this.
    eng::Ref<VehicleEnterIndex> self(this);
    Faded(1, 0.5f, [self] {
        if (!self) return;
        // Another entry taken in the meantime hid this one: it stays for a later round.
        if (!self->gameObject().activeInHierarchy()) {
            self->isEntered = false;
            return;
        }
        if (Vandor_ModeHandler* h = Vandor_ModeHandler::Instance.get())
            h->EnableCheckpointVehicleWithIndex(self->index);
        self->world().Destroy(&self->gameObject());
        self->isEntered = false;
    });
}

// The position stops updating once the engine is off, so an impact after that logs the last
// powered position, not the point of impact.
void HelicopterDestroyHandler::FixedUpdate() {
    if (DroneEngine::Instance && DroneEngine::Instance->EngineOn)
        lastPosition = transform().position();
}

void HelicopterDestroyHandler::OnCollisionEnter(const eng::Collision& collision) {
    GameManager::CustomDebugLog(
        gameObject().name + " hit " +
        (collision.gameObject ? collision.gameObject->name : std::string("the ground")) +
        " near (" + eng::FormatFixed(lastPosition.x, 1) + ", " +
        eng::FormatFixed(lastPosition.y, 1) + ", " + eng::FormatFixed(lastPosition.z, 1) + ")");
}
