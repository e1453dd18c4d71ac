#pragma once
// A standing hero waiting for its turn: each time it is shown it picks one of its four idle
// poses at random.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
}

class DummySuperheroAnimHandler : public eng::Component {
public:
    int Index = 1;
    eng::Ref<eng::AnimationPlayer> thisAnimator;  // looked up on the object when empty

    void OnEnable() override;
};
