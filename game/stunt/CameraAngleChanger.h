#pragma once
// A slow-motion zone: the game slows to a fifth, the driving camera jumps to a random angle
// and the vehicle shows its fly-view effect; after `resetTime` of game time all is back.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

class CameraAngleChanger : public StuntTrigger {
public:
    eng::Ref<eng::GameObject> playerCamera;  // the kit's vehicle camera, at start
    std::vector<eng::Ref<eng::GameObject>> cameraPositionsToReach;  // pivot markers
    float resetTime = 2;                                            // seconds of game time
    float slowDownTimeScale = 0.2f;
    std::vector<eng::AudioClipPtr> voiceOvers;
    bool inAction = false;

    static constexpr float kVoiceOverDelay = 0.3f;  // seconds of game time

    void Awake() override;
    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;

private:
    void ResetCamera();
    void PlayVoiceOver();
};
