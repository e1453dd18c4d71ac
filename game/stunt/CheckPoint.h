#pragma once
// A checkpoint: driving through it stores its marker as the respawn point for falls.

#include <string>

#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

namespace eng {
class AudioSource;
}

class CheckPoint : public StuntTrigger {
public:
    std::string playerTag = "Player";
    eng::Ref<eng::GameObject> playerSpawnPosition;  // respawn pose
    eng::Ref<eng::GameObject> checkpointIndicator;  // optional
    eng::Ref<eng::AudioSource> catchSoundFx;        // own sound player, at start

    static constexpr float kIndicatorSeconds = 1.5f;  // game time

    void Awake() override;
    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;
};
