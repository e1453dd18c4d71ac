#pragma once
// A platform whose animation carries the vehicle: the first vehicle-layer collider that
// enters becomes its child and starts the animation; leaving releases it. It carries one
// object per level.

#include "engine/core/handle.h"
#include "game/stunt/StuntTrigger.h"

namespace eng {
class AnimationPlayer;
}

class MovingPlatform : public StuntTrigger {
public:
    eng::Ref<eng::GameObject> objectCatched;
    eng::Ref<eng::AnimationPlayer> _animator;  // of the platform or its parents, at start

    static constexpr int kVehicleLayer = 8;

    void Start() override;
    void TriggerEntered(eng::GameObject& other) override;
    void TriggerExited(eng::GameObject& other) override;

private:
    static eng::GameObject& CaughtObject(eng::GameObject& other);
};
