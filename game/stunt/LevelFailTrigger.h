#pragma once
// A fall or crash zone: loses the level, or in free mode puts the car back at the last
// checkpoint (or the spawn). A vehicle bouncing in it counts once per half second.

#include "game/stunt/StuntTrigger.h"

class LevelFailTrigger : public StuntTrigger {
public:
    bool playerTriggered = false;  // re-entry lock

    static constexpr float kRelockSeconds = 0.5f;  // game time

    void Awake() override;
    void TriggerEntered(eng::GameObject& other) override;
};
