#pragma once
// A boost that holds the body at its speed before the boost plus `increaseInVelocity`, along
// its forward axis, for a set time.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class PlayerNitro : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> nitroParticles;
    float increaseInVelocity = 10;     // m/s over the speed before the boost
    eng::Ref<eng::GameObject> thisRb;  // own body, at start
    float velocityBeforeNitro = 0;     // m/s
    bool activated = false;

    void Awake() override;
    void Start() override { thisRb = &gameObject(); }
    void Update() override;

    void ActivateNitro(float durationInSeconds, float increase);
    void StopNitro() { activated = false; }
    void ApplyInstantForce(float fAmount);
};
