/*
 * Spawns an effect's particles and moves, fades and removes them in world space. Enabling an
 * effect lists it for the renderer and registers it with the TweenSystem, whose step reaches
 * Simulate through AnimateStep. Simulate moves the live particles first and then, while a run is
 * on, emits new ones from the object's current transform. Particles already out no longer follow
 * the object.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;  // m/s²

std::vector<ParticleSystem*>& EnabledList() {
    static std::vector<ParticleSystem*> list;
    return list;
}

// Does nothing when the effect is not listed, so OnDisable and the destructor can both call it.
void Unlist(ParticleSystem* ps) {
    auto& l = EnabledList();
    if (auto it = std::find(l.begin(), l.end(), ps); it != l.end()) l.erase(it);
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
    return EnabledList();
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same effect every run.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Register() {
    if (auto* sys = TweenSystem::Of(engine()))
        sys->Register(*this, *this, TweenSystem::Order::Particles);
}

void ParticleSystem::Play() {
    Register();
    // A call during a run neither restarts it nor repeats the burst.
    if (playing_) return;
    playing_ = true;
    runTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
    auto& l = EnabledList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    Register();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Unlist(this);
    Stop(true);
}

ParticleSystem::~ParticleSystem() {
    Unlist(this);
}

void ParticleSystem::OnDestroy() {
    if (auto* sys = engine().GetSystem<TweenSystem>()) sys->Unregister(*this);
}

void ParticleSystem::Emit(int count) {
    const Transform& tr = transform();
    const Vector3 origin = tr.position();
    const Vector3 axis = tr.forward(), side = tr.right(), up = tr.up();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vector3 dir, offset;
        if (shape == ParticleShape::Sphere) {
            // A uniform direction: z uniform in -1..1, angle uniform around it.
            const float z = Random01() * 2 - 1, a = Random01() * 2 * kPi;
            const float rxy = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {rxy * std::cos(a), rxy * std::sin(a), z};
            // Volume grows with the cube of the distance, so the cube root fills the ball evenly
            // instead of crowding the centre.
            offset = dir * (radius * std::cbrt(Random01()));
        } else {
            // The square root does the same for the disc's area: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the disc.
            const float a = Random01() * 2 * kPi, r = radius * std::sqrt(Random01());
            const float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDeg2Rad);
            const Vector3 radial = side * std::cos(a) + up * std::sin(a);
            offset = radial * r;
            // Particles from the rim lean out the most, as out of a nozzle.
            const float lean = radius > 0 ? spread * (r / radius) : spread * Random01();
            dir = (axis + radial * lean).normalized();
        }
        p.position = origin + offset;
        p.velocity = dir * startSpeed;
        p.size = startSize;
        p.color = startColor;
        // The floor keeps the division by lifetime in Simulate away from zero.
        p.lifetime = std::max(0.01f, startLifetime);
        particles_.push_back(p);
    }
}

void ParticleSystem::AnimateStep(float gameDt, float realDt) {
    Simulate(unscaled ? realDt : gameDt);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 g = Vector3::down() * (gravity * kGravity);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        if (colorOverLifetime) p.color = Color::Lerp(startColor, endColor, f);
        if (sizeOverLifetime) p.size = startSize + (endSize - startSize) * f;
    }
    // Removing the dead before emitting frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    float emitFor = dt;
    runTime_ += dt;
    if (runTime_ >= duration) {
        if (loop && duration > 0) {
            runTime_ = std::fmod(runTime_, duration);
            Emit(burstCount);
        } else {
            // Only the part of the step before the run's end emits: with duration 5, a 0.3 s step
            // from 4.9 emits for 0.1 s.
            emitFor -= runTime_ - duration;
            playing_ = false;
        }
    }
    emitDebt_ += std::max(0.0f, emissionRate) * std::max(0.0f, emitFor);
    // Whole particles leave and the fraction carries over: at 10 per second and 0.016 s steps, the
    // first comes on the seventh step (1.12), leaving 0.12.
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
}

}  // namespace eng
