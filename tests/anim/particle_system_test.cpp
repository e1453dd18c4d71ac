/*
 * Checks how many particles an effect keeps alive, for how long, and where they start and head.
 * SetUp gives the effect round numbers, a burst of 5, a rate of 20 a second and a life of one
 * second, so expected counts can be worked out by hand. Play, Stop and Emit change the particle
 * list at once, while steady emission and ageing need the frames that Run plays.
 */
#include <cmath>

#include "anim/anim_fixture.h"
#include "engine/anim/particle_system.h"
#include "engine/core/transform.h"

using eng::ParticleSystem;
using eng::Vector3;

class ParticleTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        auto* go = world().Create("Confetti");
        // Inactive while the component is added, so playOnAwake is already off when activation
        // could start it.
        go->SetActive(false);
        fx = go->AddComponent<ParticleSystem>();
        fx->playOnAwake = false;
        fx->startLifetime = 1.0f;
        fx->emissionRate = 20;
        fx->burstCount = 5;
        go->SetActive(true);
    }
    size_t count() const { return fx->particles().size(); }
    ParticleSystem* fx = nullptr;
};

TEST_F(ParticleTest, EmitsABurstThenAtItsRateAndParticlesDie) {
    EXPECT_FALSE(fx->isPlaying());
    Run(0.5);
    EXPECT_EQ(count(), 0u);
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(count(), 5u);
    Run(0.5);
    // The burst gives 5 and the rate 20 x 0.5 s = 10; one either way allows for where the frames
    // fall.
    EXPECT_NEAR(static_cast<double>(count()), 5 + 10, 1);
    Run(1.0);  // the burst has died; the rate keeps about rate x lifetime alive
    EXPECT_NEAR(static_cast<double>(count()), 20, 1);
    for (const auto& p : fx->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleTest, StopEndsEmissionAndTheLastParticlesAgeOut) {
    struct Row {
        bool clear;
        size_t rightAfter;
    };
    for (const Row& r : {Row{false, 25}, Row{true, 0}}) {
        SCOPED_TRACE(r.clear);
        fx->Play();
        Run(1.0);
        const size_t before = count();
        fx->Stop(r.clear);
        EXPECT_FALSE(fx->isPlaying());
        EXPECT_EQ(count(), r.clear ? 0u : before);
        EXPECT_EQ(fx->IsAlive(), !r.clear);
        Run(0.5);
        EXPECT_LE(count(), before / 2 + 1);
        // By now 1.1 s have passed since the stop, more than the youngest particle's life, so the
        // next row starts empty.
        Run(0.6);
        EXPECT_EQ(count(), 0u);
        EXPECT_FALSE(fx->IsAlive());
    }
}

TEST_F(ParticleTest, RunWithoutLoopEndsAfterItsDuration) {
    fx->loop = false;
    fx->duration = 0.5f;
    fx->burstCount = 0;
    fx->Play();
    Run(0.6);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_NEAR(static_cast<double>(count()), 10, 1);
    Run(1.0);
    EXPECT_EQ(count(), 0u);
}

TEST_F(ParticleTest, GravityColourAndSizeFollowAge) {
    fx->emissionRate = 0;
    fx->burstCount = 1;
    // With no speed and no radius only gravity moves the particle: after 0.5 s it falls at about
    // 4.9 and has dropped about 1.23.
    fx->startSpeed = 0;
    fx->radius = 0;
    fx->gravity = 1;
    fx->startColor = eng::Color(1, 0, 0, 1);
    fx->endColor = eng::Color(1, 0, 0, 0);
    fx->sizeOverLifetime = true;
    fx->startSize = 1;
    fx->endSize = 3;
    fx->Play();
    Run(0.5);
    ASSERT_EQ(count(), 1u);
    const auto& p = fx->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81 * 0.5, 0.05);
    EXPECT_NEAR(p.position.y, -0.5 * 9.81 * 0.25, 0.1);
    EXPECT_NEAR(p.color.a, 0.5, 0.02);
    EXPECT_NEAR(p.size, 2, 0.05);
}

TEST_F(ParticleTest, ShapesAimTheParticles) {
    fx->emissionRate = 0;
    fx->maxParticles = 200;
    fx->transform().SetPosition({0, 5, 0});
    fx->transform().SetRotation(eng::Quaternion::Euler(-90, 0, 0));  // the cone opens upward
    fx->coneAngle = 30;
    fx->radius = 0.5f;
    fx->Emit(100);
    for (const auto& p : fx->particles()) {
        const Vector3 d = p.velocity.normalized();
        EXPECT_GE(d.y, std::cos(30.5f * eng::kDeg2Rad));
        EXPECT_NEAR(p.position.y, 5, 1e-4);
        EXPECT_LE(Vector3::Distance(p.position, {0, 5, 0}), 0.5f + 1e-4);
    }
    // Cone particles left in the list would be counted with the sphere's and skew the share that
    // heads down.
    fx->Clear();
    fx->shape = eng::ParticleShape::Sphere;
    fx->Emit(400);  // capped
    ASSERT_EQ(count(), 200u);
    int below = 0;
    for (const auto& p : fx->particles()) {
        below += p.velocity.y < 0;
        EXPECT_LE(Vector3::Distance(p.position, {0, 5, 0}), 0.5f + 1e-4);
    }
    // Evenly spread directions send about 100 of 200 down, with a random spread of about 7, so 40
    // either way is far beyond chance.
    EXPECT_GT(below, 60);
    EXPECT_LT(below, 140);
}

TEST_F(ParticleTest, HidingTheEffectEndsItAndShowingItPlaysAfresh) {
    fx->playOnAwake = true;
    fx->Play();
    Run(0.5);
    ASSERT_GT(count(), 5u);
    fx->gameObject().SetActive(false);
    EXPECT_EQ(count(), 0u);
    EXPECT_FALSE(fx->isPlaying());
    fx->gameObject().SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(count(), 5u);  // the burst again
}
