#pragma once
// The opening cut-scene's vehicle: crashing into the "Crash" wall or rolling through the
// "Finish" ends the drive, shows the logo and opens "SplashScreen". The player may skip.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

class StartCutSceneTriggerHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> Logo, HUD, LoadingPanel;
    bool isTriggered = false;
    eng::Ref<eng::GameObject> controller;  // own vehicle, at start

    static constexpr float kLogoWait = 3;  // seconds of game time

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    // The touched collider's object (tests and scripted drives call this directly).
    void Touched(eng::GameObject& other);
    void SkipCutScene();

private:
    eng::Routine Loading();
    eng::Routine Finish();
    void TakeInputAway();
};
