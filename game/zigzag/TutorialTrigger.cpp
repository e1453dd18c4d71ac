#include "game/zigzag/TutorialTrigger.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/zigzag/UlkGameController.h"

void TutorialTrigger::Awake() {
    instance = this;
    OnMessage("Freeze", [this] { Freeze(); });
}

void TutorialTrigger::Start() {
    const int tut = engine().settings().GetInt("Tut");
    if ((tut == 1 || tut == 2) && Trigger1) Trigger1->SetActive(false);
}

void TutorialTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto& store = engine().settings();
    if (store.GetInt("Tut") != 0) return;
    if (firstMessage) firstMessage->SetActive(true);
    // A delayed call, not a routine: it runs even when the hint's trigger is put away.
    Invoke("Freeze", kFreezeDelay);
    store.SetInt("Tut", 1);
    store.Save();
    if (auto* c = UlkGameController::instance.get(); c && c->gameCanvas)
        c->gameCanvas->SetActive(true);
}

void TutorialTrigger::Freeze() {
    // Only while the hint is still up: a tap in the moment before already answered it.
    if (firstMessage && !firstMessage->activeSelf()) return;
    eng::Time::SetTimeScale(0);
}

void TutorialTrigger::MessageRight() {
    if (firstMessage) firstMessage->SetActive(false);
    eng::Time::SetTimeScale(1);
    if (Trigger1) Trigger1->SetActive(false);
}
