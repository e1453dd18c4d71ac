#pragma once
// A line across a lane-runner road patch: the car passing it has the road laid on ahead.

#include "engine/core/component.h"
#include "engine/core/handle.h"

class EnvironmentRegenerator;

class RoadPatchTrigger : public eng::Component {
public:
    eng::Ref<EnvironmentRegenerator> regenerator;

    void OnTriggerEnter(eng::Collider& other) override;
};
