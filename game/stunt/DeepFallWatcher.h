#pragma once
// Catches a vehicle that fell off the course where no fail zone lies: once it is
// `fallDepth` below its spawn, the revive offer opens (once per level, and only when a
// checkpoint can take the car back); otherwise the level is lost with reason 0.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class ReviveOfferWall;

class DeepFallWatcher : public eng::Component {
public:
    float fallDepth = 40;                   // metres below the spawn point
    eng::Ref<ReviveOfferWall> reviveOffer;  // optional
    bool offered = false;

    void Update() override;
};
