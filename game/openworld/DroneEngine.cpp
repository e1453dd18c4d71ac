/*
 * Holds the engine switch and fills the speed and altitude texts. The flight kit reaches it
 * through DroneEngineLink, where OnEnable registers it, while Update reads the altitude itself.
 */
#include "game/openworld/DroneEngine.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

DroneEngine* DroneEngine::Instance = nullptr;

std::string DroneReadout(double value) {
    long long v = std::llround(value);
    char buf[32];
    // The sign is written apart from the padded digits, so -5 reads "-05"; padding the signed
    // number would give "-5".
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return buf;
}

void DroneEngine::OnEnable() {
    Instance = this;
    eng::DroneEngineLink::SetCurrent(this);
}

void DroneEngine::OnDestroy() {
    // A later engine may have taken Instance over, and it must not be cleared then.
    if (Instance == this) Instance = nullptr;
    eng::DroneEngineLink::Forget(this);
}

void DroneEngine::EngineToggle() {
    EngineOn = !EngineOn;
}

void DroneEngine::UpdateSpeedText(float speed) {
    if (eng::Text* t = SpeedText.get()) t->text = DroneReadout(speed) + " KM/H";
}

void DroneEngine::Update() {
    if (AltitudeText && !PlayerHelicopters.empty())
        if (eng::GameObject* h = PlayerHelicopters.front().get())
            AltitudeText->text = DroneReadout(h->transform().position().y) + " Altitude";
}
