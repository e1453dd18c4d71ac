#pragma once
// Sets its animation player's playback speed once, when it starts.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
}

class AnimatorSpeedController : public eng::Component {
public:
    float speed = 1;                          // 1 = authored speed
    eng::Ref<eng::AnimationPlayer> animator;  // own player when unset

    void Start() override;
};
