/*
 * Answers a car crossing the line with a cheer at once and a timed routine for the confetti. The
 * routine waits one second, shows the effect for two, and plays the confetti sound at both ends.
 */
#include "game/stunt/finaltriger.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void finaltriger::Start() {
    Maincam = world().FindWithTag("MainCamera");
}

void finaltriger::TriggerEntered(eng::GameObject& other) {
    // The car's collider sits on a child of the tagged car, hence the parents too.
    if (other.tag != "PlayerCollider" && !PlayerEntering(other)) return;
    if (confittisnd) confittisnd->Play();
    Maincam = world().FindWithTag("MainCamera");
    StartCoroutine(Celebrate());
}

void finaltriger::PlayConfetti() {
    if (confittisnd && Confetti) confittisnd->PlayOneShot(Confetti);
}

eng::Routine finaltriger::Celebrate() {
    co_await eng::WaitForSecondsRealtime{1};
    // Looked up anew at each use, because the camera or its first child may be gone after a wait.
    auto effect = [this]() -> eng::GameObject* {
        if (!Maincam || Maincam->transform().childCount() == 0) return nullptr;
        return &Maincam->transform().GetChild(0).gameObject();
    };
    if (auto* fx = effect()) fx->SetActive(true);
    PlayConfetti();
    co_await eng::WaitForSecondsRealtime{2};
    PlayConfetti();
    if (auto* fx = effect()) fx->SetActive(false);
}
