/*
 * Drives a vehicle's wake from three readings per drawn frame: a ray for water ahead, the speed
 * for particle size and the wheels for contact. The wake starts with four wheels down and water
 * hit, and stops only when no wheel is down; in between, the last state stands.
 */
#include "game/stunt/ParticlesEmision.h"

#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/core/transform.h"
#include "engine/render/render_settings.h"
#include "game/stunt/StuntPhysics.h"

float ParticlesEmision::WakeSize(float speed) {
    // Runs from 0.2 at rest to 1.7 at 15 km/h and above; 10 km/h gives 1 + 0.2 = 1.2.
    return std::clamp(speed / 10, 0.0f, 1.5f) + 0.2f;
}

void ParticlesEmision::Start() {
    car = &gameObject();
    if (waveParticle) waveParticle->startSize = WakeSize(0);
}

void ParticlesEmision::Update() {
    // The wake is only ever seen: with no frames drawn its ray and the wheel readings are
    // left out (it picks up again on the first drawn frame).
    if (!eng::FramesDrawn()) return;
    auto& physics = StuntPhysics::Get();
    auto& vehicle = car ? *car : gameObject();
    if (rayOrigin) {
        auto& o = rayOrigin->transform();
        auto hit = physics.Raycast(o.position(), o.forward(), kRayLength, ~0);
        // The mask ~0 admits every layer, so a hit on something other than water clears the flag.
        canShowWaterSplash = hit && hit->object && hit->object->layer() == kWaterLayer;
    }
    // While the vehicle is not driving forward, the last size is kept.
    if (waveParticle && physics.DrivesForward(vehicle))
        waveParticle->startSize = WakeSize(physics.SpeedKmh(vehicle));
    auto wheels = physics.Wheels(vehicle);
    int down = static_cast<int>(std::count_if(wheels.begin(), wheels.end(),
                                              [](const StuntWheel& w) { return w.grounded; }));
    if (down == 0) {
        grounded = false;
        if (waveParticle) waveParticle->gameObject().SetActive(false);
    } else if (down == 4 && canShowWaterSplash) {
        if (waveParticle) {
            waveParticle->gameObject().SetActive(true);
            // The check keeps a running wake from being started again every frame.
            if (!waveParticle->isPlaying()) waveParticle->Play();
        }
        grounded = true;
    }
}
