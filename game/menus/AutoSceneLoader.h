#pragma once
// Opens a named scene a while after the scene starts. The consent scene uses it to end in
// the splash until the consent components are placed there.

#include <string>

#include "engine/core/component.h"
#include "engine/time/routine.h"

class AutoSceneLoader : public eng::Component {
public:
    std::string sceneName = "SplashScreen";
    float delay = 0.5f;  // seconds of real time

    void Start() override;

private:
    eng::Routine Load();
};
