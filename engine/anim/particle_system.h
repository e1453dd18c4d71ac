#pragma once
// A particle effect on an object (confetti, pickup sparkles, exhaust, water wake): particles
// leave the object from a cone or a sphere, fly under gravity, and age out. It simulates in
// the Animate phase in world space; the renderer draws `particles()` as camera-facing quads.

#include <cstdint>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct Particle {
    Vector3 position;  // world, metres
    Vector3 velocity;  // metres per second
    float size = 1;    // metres across
    Color color;
    float age = 0;       // seconds lived
    float lifetime = 1;  // seconds it lives
};

enum class ParticleShape {
    Cone,    // out of a disc of `radius` along the object's forward axis, spread by `coneAngle`
    Sphere,  // out of a ball of `radius`, in every direction
};

class ParticleSystem : public Component, public Animated {
public:
    float duration = 5;       // seconds of emission per run
    bool loop = true;         // runs again after `duration`
    bool playOnAwake = true;  // plays each time it is enabled
    bool unscaled = false;    // true: real time

    float startLifetime = 1.5f;  // seconds
    float startSpeed = 4;        // metres per second
    float startSize = 0.3f;      // metres
    Color startColor = Color::white();
    // Colour and size a particle ends its life with (the start colour faded out by default).
    Color endColor = Color(1, 1, 1, 0);
    float endSize = 0.3f;  // metres
    bool colorOverLifetime = true;
    bool sizeOverLifetime = false;

    float emissionRate = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at once when a run starts
    int maxParticles = 500;
    float gravity = 0;  // multiples of 9.81 m/s² downward
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25;  // degrees off the axis
    float radius = 0.5f;   // metres

    void Play();
    // Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now (within maxParticles).
    void Emit(int count);
    // Emitting (Play called, not stopped, run not over).
    bool isPlaying() const { return playing_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float runTime() const { return runTime_; }  // seconds into the current run
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    // A hidden effect ends at once: shown again, it starts afresh (with its burst).
    void OnDisable() override;
    void OnDestroy() override;
    ~ParticleSystem() override;

    // The enabled effects of every world, in enable order: the renderer draws these without
    // searching the objects each frame.
    static const std::vector<ParticleSystem*>& Enabled();
    void AnimateStep(float gameDt, float realDt) override;
    // Moves the effect on by `dt` seconds (the frame calls it through AnimateStep).
    void Simulate(float dt);

private:
    float Random01();
    void Register();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float runTime_ = 0;
    double emitDebt_ = 0;         // fractional particles owed by the emission rate
    uint32_t rng_ = 0x9e3779b9u;  // own sequence: effects never disturb the game's random numbers
};

}  // namespace eng
