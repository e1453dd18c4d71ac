#pragma once
// What the second-generation game state needs from its level controller. The
// second-generation controller derives from this; GameManagernew finds it on the object
// tagged "GameController".

#include "engine/core/component.h"

class ILevelControllernew : public eng::Component {
public:
    // 0 after a finished objective, the game-over reason when the level is lost.
    virtual void OnLevelCheck(int reasonIndex) = 0;
    virtual void SwitchPlayer(int index, bool active) = 0;

    bool TimerPaused = false;  // the level clock does not count while true
};
