#pragma once
// Buttons of the framework's demo scene: each forwards to the game state.

#include "engine/core/component.h"

class KZTDemo : public eng::Component {
public:
    void TaskComplete();
    void GameLoose(int index);
    void PauseTimer();
    void ResumeTimer();
};
