#pragma once
// A pickup of a stunt level: a star (one more star on the win panel), nitro (fills the tank)
// or coins (counted in the level, not paid). Taken pickups come back after a while.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "game/stunt/StuntTrigger.h"

namespace eng {
class AudioSource;
}
class KZT_GameController;

enum class PickupType { Star = 0, Nitro = 1, Coin = 2 };

class Pickup : public StuntTrigger {
public:
    PickupType pickupType = PickupType::Star;
    std::string tagToCompareOnTriggerEnter = "Player";
    float pickupValue = 0;  // coins or nitro units
    bool destroyAfterUse = true;
    bool respawnAfterTime = true;
    float respawnDuration = 5;          // seconds of game time
    eng::Template pickupEffectToSpawn;  // optional
    eng::AudioClipPtr impactFx;
    std::vector<eng::AudioClipPtr> voiceOverFxClips;
    eng::Ref<eng::AudioSource> thisAudioSource;
    eng::Ref<KZT_GameController> gameController;

    static constexpr float kVoiceOverDelay = 0.2f;  // seconds of game time
    static constexpr float kEffectLifetime = 5;     // seconds

    void Awake() override;
    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;

private:
    void SetAvailable(bool on);
    void PlayVoiceOver();
};
