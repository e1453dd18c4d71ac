#pragma once
// "LoadingBtwScenes": the short loading screen between a mini-game and the menus. It lifts the
// pause, releases what the mini-game left behind and opens the main menu with its extra-modes
// panel in front, where the player left from.

#include "engine/core/component.h"
#include "engine/time/routine.h"

class LoadingBtwScenesHandler : public eng::Component {
public:
    static constexpr float kHold = 1.0f;  // seconds of real time the screen stays up

    void Start() override;

private:
    eng::Routine Load();
};
