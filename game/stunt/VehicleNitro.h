#pragma once
// The nitro thruster of a vehicle: while on, it pushes the body along its forward axis until
// the body reaches `maxVelocity`, with after-burner flames and an optional sound. Pads switch
// it on for a set time; the nitro manager holds it on while the button is held.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/input/key_code.h"

namespace eng {
class ParticleSystem;
class AudioSource;
}  // namespace eng

class VehicleNitro : public eng::Component {
public:
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float forceValue = 10;                  // m/s² (Acceleration) or N·s per step (Impulse)
    float maxVelocity = 50;                 // m/s: thrust only below this body speed
    eng::KeyCode key = eng::KeyCode::N;     // kept setting
    eng::Ref<eng::GameObject> m_rigidBody;  // the object carrying the vehicle's body
    std::vector<eng::Ref<eng::ParticleSystem>> AfterBurnerEffects;
    eng::Ref<eng::ParticleSystem> flyparticlles;  // fly-view effect of the slow-motion zones
    eng::Ref<eng::GameObject> mainCam;
    bool NOS = false;
    eng::Ref<eng::AudioSource> nitroAudioSource;  // optional

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Thrust for `duration` seconds of game time, restarting any running timed boost.
    void ActivateNitro(float duration, float extraForceAmount, float maxVelocityToMaintain);
    void DisableNitro() { NOS = false; }
    void playFlyView(float timetodisable);
    void disableFlyView();
};
