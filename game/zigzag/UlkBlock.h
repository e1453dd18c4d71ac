#pragma once
// A touch block on a zigzag road piece or pickup: when the car touches it, it sends each of
// its touch functions to the object found by that function's tag (an edge sends "Die" to the
// car, a pickup "ChangeScore" to the controller), plays its hit animation and sound, and after
// its last touch creates its removal effect.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "game/stunt/StuntTrigger.h"

struct TouchFunction {
    std::string functionName = "ChangeScore";
    std::string targetTag = "GameController";
    float functionParameter = 100;
};

class UlkBlock : public StuntTrigger {
public:
    std::string touchTargetTag = "Player";
    std::vector<TouchFunction> touchFunctions;
    int removeAfterTouches = 0;  // touches until the removal effect; 0: never
    bool isRemovable = false;    // set at start when removeAfterTouches is above 0
    std::string hitAnimation;    // state of the block's animation player played on a touch
    eng::AudioClipPtr soundHit;
    std::string soundSourceTag = "GameController";
    eng::Template deathEffect;  // created at the block when its touches run out

    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;
};
