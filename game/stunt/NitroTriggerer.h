#pragma once
// A nitro pad: driving over it gives the player's vehicle a timed boost (1.5 s of thrust 70,
// kept below speed 50 by default); a second pad within that time restarts the boost.

#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

namespace eng {
class AudioSource;
}

class NitroTriggerer : public StuntTrigger {
public:
    eng::Ref<eng::GameObject> playerCar;  // kept
    float forceAmount = 70;               // m/s² of thrust
    float durationOfNitro = 1.5f;         // seconds of game time
    eng::Ref<eng::AudioSource> thisAudioSource;

    static constexpr float kMaxVelocity = 50;  // m/s

    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;
    void TriggerExited(eng::GameObject& other) override;

private:
    void ShowPad(bool on);
};
