#pragma once
// Plays one animation state after a delay and then again at a fixed interval (an idle
// flourish on a menu object). Game time.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
}

class DelayedAnimatorLoop : public eng::Component {
public:
    std::string stateName;
    float startDelay = 1;                     // seconds before the first play
    float repeatInteval = 1;                  // seconds between plays; 0 or less plays once
    eng::Ref<eng::AnimationPlayer> thisAnim;  // own player when unset

    void Awake() override;
    void Start() override;

private:
    void PlayState();
};
