#pragma once
// Shows the app-open advert when the game comes back to the foreground and, from the second
// qualifying resume on, runs a short warm-up behind a loading panel with the game frozen.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class WarmHotStartManager : public eng::Component {
public:
    eng::Ref<eng::GameObject> loadingPanel;
    float resumeDelay = 0.8f;  // seconds of real time after the warm-up
    bool enableDebugLogs = false;
    bool firstFocus = true;  // no warm-up has been considered yet
    bool isRunning = false;  // the warm-up routine is running

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

    eng::Routine HandleWarmStart();
    eng::Routine BackgroundWarmupsSafe();
};
