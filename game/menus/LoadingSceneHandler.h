#pragma once
// The transit scene between two gameplay visits: waits, releases memory and opens the scene
// the caller named in SceneToLoad (written just before "LoadingScene" is opened).

#include <string>

#include "engine/core/component.h"
#include "engine/time/routine.h"

class LoadingSceneHandler : public eng::Component {
public:
    static inline std::string SceneToLoad;  // shared by the whole run; never cleared

    void Start() override;
    eng::Routine LoadGameplay();
};
