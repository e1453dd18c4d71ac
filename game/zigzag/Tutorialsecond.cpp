/*
 * Freezes the run on a message when the player enters the trigger at stage 1, storing stage 2 so
 * later entries do nothing; MessageLeft, called from the controller's TurnPlayer, closes it.
 */
#include "game/zigzag/Tutorialsecond.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/core/GameManager.h"

void Tutorialsecond::Awake() {
    instance = this;
    OnMessage("Freeze", [this] { Freeze(); });
}

void Tutorialsecond::Start() {
    if (engine().settings().GetInt("Tut") == 2 && trigger2) trigger2->SetActive(false);
}

void Tutorialsecond::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManager::CustomDebugLog("Hit");
    auto& store = engine().settings();
    if (store.GetInt("Tut") != 1) return;
    if (Message) Message->SetActive(true);
    Invoke("Freeze", kFreezeDelay);
    store.SetInt("Tut", 2);
    store.Save();
}

void Tutorialsecond::Freeze() {
    // A tap within the 0.1 s delay has already closed the message; freezing then would stop a
    // resumed run.
    if (Message && !Message->activeSelf()) return;
    eng::Time::SetTimeScale(0);
}

void Tutorialsecond::MessageLeft() {
    if (Message) Message->SetActive(false);
    eng::Time::SetTimeScale(1);
    if (trigger2) trigger2->SetActive(false);
}
