#pragma once
// Keeps a vehicle model's axles between their wheel hubs as the suspension moves.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class AxcelAdjuster : public eng::Component {
public:
    eng::Ref<eng::GameObject> frontAxcel, rearAxcel;
    eng::Ref<eng::GameObject> frontLeftAxcelJoint, frontRightAxcelJoint;
    eng::Ref<eng::GameObject> rearLeftAxcelJoint, rearRightAxcelJoint;

    void Update() override;
};
