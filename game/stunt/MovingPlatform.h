#pragma once
// A platform whose animation carries the vehicle: the first vehicle-layer collider that
// enters becomes its child and starts the animation; leaving releases it. It carries one
// object at a time and is free again once that object has left it, so a car put back before
// the platform (a reset, a checkpoint after a fall) can ride it again.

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

    // Lets the carried object go (off the deck, unless another platform has taken it over)
    // and frees the platform for the next ride.
    void Release();

private:
    static eng::GameObject& CaughtObject(eng::GameObject& other);
};
