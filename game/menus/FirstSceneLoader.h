#pragma once
// The first scene's only job: two seconds after start-up, open build index 1 (the consent
// scene), replacing the first scene.

#include "engine/core/component.h"

class FirstSceneLoader : public eng::Component {
public:
    static constexpr float kDelay = 2.0f;  // seconds of game time

    void Awake() override;
    void delayedLoad();
};
