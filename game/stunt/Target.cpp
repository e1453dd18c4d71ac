#include "game/stunt/Target.h"

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "game/core/GameManager.h"
#include "game/services/ScreenFader.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LevelAds.h"
#include "game/stunt/StuntPhysics.h"

void Target::Start() {
    instance = this;
    OnMessage("MuteVehicle", [this] { MuteVehicle(); });
}

void Target::TriggerEntered(eng::GameObject& other) {
    auto* vehicle = PlayerEntering(other);
    if (!vehicle) return;
    auto& gm = GameManager::Instance();
    // Once the level is won or lost the finish takes no more entries: a second collider of
    // the same vehicle, or a car rolling in after a loss, changes nothing.
    if (gm.GameStatus == "Complete" || gm.GameStatus == "Loose") return;
    if (gm.currentGameMode != GameMode::Monster_Truck) {
        // A goal before the level's last one: the objective pointer moves on and the car
        // drives on to the next goal (holding it here would end the level unfinished).
        if (gm.currentGameMode != GameMode::GT_STUNTS && gm.Objectives > 1) {
            if (Sparkls) Sparkls->SetActive(true);
            gm.TaskComplete();
            return;
        }
        Arrive(*vehicle, true);
        return;
    }
    // Only a truck delivers: the driver on foot walks through the targets.
    if (pointer < 0 || pointer > 3 || !StuntPhysics::Get().HasVehicle(*vehicle)) return;
    if (auto controller = KZT_GameController::instance;
        controller && !controller->TakeTruckAt(pointer, *vehicle))
        return;
    if (pointer == 3) {
        Arrive(*vehicle, false);
        return;
    }
    playerCar = vehicle;
    StartCoroutine(Deliver());
}

void Target::Arrive(eng::GameObject& vehicle, bool testAvailability) {
    if (Sparkls) {
        Sparkls->SetActive(true);
        for (auto* fx : Sparkls->GetComponentsInChildren<eng::ParticleSystem>(true)) {
            fx->gameObject().SetActive(true);
            fx->Play();
        }
    }
    auto& physics = StuntPhysics::Get();
    physics.SetCanControl(vehicle, false);
    // The level is won here, also while the double-reward offer runs before it completes.
    GameManager::Instance().GameStatus = "Complete";
    auto& ads = LevelAds::Get();
    bool offer = ads.RewardedInterstitialSwitch() &&
                 (!testAvailability || ads.IsRewardedInterstitialAvailble());
    if (offer && KZT_GameController::instance) {
        if (testAvailability) ads.ClearRewardedInterstitialFlag();
        KZT_GameController::instance->winner();
    } else {
        GameManager::Instance().TaskComplete();
    }
    playerCar = &vehicle;
    Brake(vehicle);
    Invoke("MuteVehicle", 2);
}

void Target::Brake(eng::GameObject& vehicle) {
    auto& physics = StuntPhysics::Get();
    // Wheels straight: a car braked on full lock at speed slides off the road after the line.
    physics.HoldInputs(vehicle, 1, 0, 1);
    physics.SetDrag(vehicle, 1);
}

void Target::MuteVehicle() {
    if (!playerCar) return;
    for (auto* audio : playerCar->GetComponentsInChildren<eng::AudioSource>(true))
        audio->volume = 0;
}

eng::Routine Target::Deliver() {
    if (playerCar) Brake(*playerCar);
    co_await eng::WaitForSecondsRealtime{1};
    auto controller = KZT_GameController::instance;
    if (controller) controller->ShowAds("Gameplay");
    co_await eng::WaitForSecondsRealtime{1};
    auto back = [controller] {
        if (controller) controller->activescndtruck();
    };
    if (auto fader = ScreenFader::Instance)
        fader->FadeInOut(1, 0.25f, back, {});
    else
        back();
}
