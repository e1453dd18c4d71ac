#pragma once
// What the game state needs from a stunt level's controller. The level controller derives
// from this, so GameManager reaches it by type or through the "GameController" tag without
// knowing the rest of it.

#include "engine/core/component.h"

class ILevelController : public eng::Component {
public:
    // Asked after each finished objective (0) and when the level is lost (the game-over
    // reason); the controller decides from GameManager::Objectives whether the level is done.
    virtual void OnLevelCheck(int reasonIndex) = 0;

    bool TimerPaused = false;  // the level clock does not count while true
};
