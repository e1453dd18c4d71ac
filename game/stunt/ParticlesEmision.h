#pragma once
// The water wake of a vehicle: shown while all four wheels are down and water lies ahead,
// growing with speed. Nothing of it is worked out while no frames are drawn.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace eng {
class ParticleSystem;
}

class ParticlesEmision : public eng::Component {
public:
    eng::Ref<eng::ParticleSystem> waveParticle;
    eng::Ref<eng::GameObject> rayOrigin;  // marker at the vehicle's front
    eng::Ref<eng::GameObject> car;        // own vehicle, at start
    bool grounded = false, canShowWaterSplash = false;

    static constexpr int kWaterLayer = 4;
    static constexpr float kRayLength = 10;  // metres

    void Start() override;
    void Update() override;
    // Wake particle size for a speed (km/h).
    static float WakeSize(float speed);
};
