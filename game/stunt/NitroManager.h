#pragma once
// The nitro tank of a gameplay scene: the button (or the N key) fires the player's thruster
// while the tank lasts; the tank refills while not firing. The gauge shows the tank and a
// glow travels along its edge while firing. The tank starts full with each level.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/input/key_code.h"

namespace eng {
class Image;
class Button;
}  // namespace eng
class VehicleNitro;

class NitroManager : public eng::Component {
public:
    static inline eng::Ref<NitroManager> Instance;  // the first manager created

    eng::KeyCode key = eng::KeyCode::N;
    float maxNitroAmount = 100;
    float currentNitroAmount = 100;
    float decreaseSpeed = 5;  // units per second while firing
    bool autoRefill = true;
    float refillSpeed = 2;                 // units per second while not firing
    eng::Ref<eng::GameObject> car_camera;  // the kit's vehicle camera
    float minFov = 50;                     // kept setting, degrees
    float maxFov = 70;                     // degrees while firing
    eng::Ref<eng::Image> nitroFillBar;
    eng::Ref<eng::GameObject> nitroFillBarFlare;  // optional
    eng::Ref<eng::Button> nitroTriggerBtn;
    bool usingNitro = false;
    eng::Ref<eng::GameObject> player, playerRb;
    eng::Ref<VehicleNitro> playerNitro;

    static constexpr float kFlareTravel = 632;  // gauge length, canvas units

    void Awake() override;
    void Update() override;

    void FindPlayer();
    void UseNitro();
    void DisableNitro();
    void AddNitroAmount(float amt);
};
