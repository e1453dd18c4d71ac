#pragma once
// The flying vehicles' engine switch and read-outs: the engine button toggles `EngineOn`;
// the drone-flight kit flies only while it is on and reports its speed here every physics
// step; the altitude of the first helicopter is shown every frame.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/kits/drone_controller.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class DroneEngine : public eng::Component, public eng::DroneEngineLink {
public:
    std::vector<eng::Ref<eng::GameObject>> PlayerHelicopters;  // entry 0's height is shown
    eng::Ref<eng::Text> SpeedText;                             // optional
    eng::Ref<eng::Text> AltitudeText;                          // optional
    bool EngineOn = false;
    static DroneEngine* Instance;  // the most recently enabled engine

    void EngineToggle();
    // Shows `speed` (what the kit passes: m/s × 10) with "{00:00} KM/H".
    void UpdateSpeedText(float speed);

    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    // The drone-flight kit's side of the contract.
    bool IsEngineOn() const override { return EngineOn; }
    void ToggleEngineSwitch() override { EngineToggle(); }
    void ReportSpeed(float speed) override { UpdateSpeedText(speed); }
};

// "{00:00}": the value rounded to a whole number (halves away from zero), at least two digits.
std::string DroneReadout(double value);
