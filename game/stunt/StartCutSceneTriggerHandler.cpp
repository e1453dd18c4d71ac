/*
 * Ends the opening drive on contact with an object tagged "Crash" or "Finish" and then loads the
 * next scene. Trigger and collision callbacks both lead to Touched, which picks the ending and
 * starts its routine. A crash freezes the body at once, while a finish lets it roll on under drag
 * with the steering held. SkipCutScene takes the crash ending without a touch.
 */
#include "game/stunt/StartCutSceneTriggerHandler.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_manager.h"
#include "game/stunt/StuntPhysics.h"

void StartCutSceneTriggerHandler::Start() {
    isTriggered = false;
    controller = &gameObject();
}

void StartCutSceneTriggerHandler::OnTriggerEnter(eng::Collider& other) {
    Touched(other.gameObject());
}

void StartCutSceneTriggerHandler::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.gameObject) Touched(*collision.gameObject);
}

void StartCutSceneTriggerHandler::TakeInputAway() {
    if (controller) StuntPhysics::Get().SetCanControl(*controller, false);
}

void StartCutSceneTriggerHandler::Touched(eng::GameObject& other) {
    // The vehicle can meet several colliders; without this check a second contact would start
    // another loading routine.
    if (isTriggered) return;
    auto& physics = StuntPhysics::Get();
    if (other.tag == "Crash") {
        TakeInputAway();
        physics.FreezeAll(gameObject());
        isTriggered = true;
        other.SetActive(false);
        StartCoroutine(Loading());
    } else if (other.tag == "Finish") {
        TakeInputAway();
        if (controller) physics.SetSteerInput(*controller, 1);
        physics.SetDrag(gameObject(), 2.5f);
        isTriggered = true;
        StartCoroutine(Finish());
    }
}

void StartCutSceneTriggerHandler::SkipCutScene() {
    TakeInputAway();
    StuntPhysics::Get().FreezeAll(gameObject());
    StartCoroutine(Loading());
}

// The logo shows at once and the load starts 3 s later, behind the loading panel.
eng::Routine StartCutSceneTriggerHandler::Loading() {
    if (HUD) HUD->SetActive(false);
    if (Logo) Logo->SetActive(true);
    co_await eng::WaitForSeconds{kLogoWait};
    if (LoadingPanel) LoadingPanel->SetActive(true);
    engine().scenes().LoadSceneAsync("SplashScreen");
}

// The logo waits 3 s so the vehicle is seen rolling out first, and the load starts at 6 s.
eng::Routine StartCutSceneTriggerHandler::Finish() {
    if (HUD) HUD->SetActive(false);
    co_await eng::WaitForSeconds{kLogoWait};
    if (Logo) Logo->SetActive(true);
    co_await eng::WaitForSeconds{kLogoWait};
    if (LoadingPanel) LoadingPanel->SetActive(true);
    engine().scenes().LoadSceneAsync("SplashScreen");
}
