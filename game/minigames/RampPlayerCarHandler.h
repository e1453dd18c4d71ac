#pragma once
// A car of the clear-the-lot queue. While the queue rolls, every car that is not on the ramp
// moves along its own forward direction; two cars that touch both blow up and the level is
// lost.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

class RampPlayerCarHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> ExplosionEffect;
    float MoveSpeed = 6;  // units per second of game time
    bool isMovingOnRamp = false;
    eng::Ref<eng::Rigidbody> rigid;

    static inline bool Moving = false;     // the queue rolls
    static inline bool Destroyed = false;  // a crash has happened (the whole queue stops)
    bool isDestroyed = false;              // not used by the game

    static constexpr float kExplosionForce = 100;
    static constexpr float kExplosionRadius = 5;  // units

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // The crash of this car: it drops out of the queue as a loose body and the level fails.
    void Destroy();

private:
    bool crashed_ = false;  // one crash per car, however many contacts report it
};
