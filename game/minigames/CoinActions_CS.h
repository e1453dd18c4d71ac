#pragma once
// A lane-runner coin that a magnet pulls: inside a volume tagged "Magnet" it is pushed towards
// that object every physics step (away from it with magnetDirection -1).

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Rigidbody;
class Transform;
}  // namespace eng

class CoinActions_CS : public eng::Component {
public:
    float magnetStrength = 5;
    float distanceStretch = 10;
    int magnetDirection = 1;          // +1 attract, -1 repel
    bool looseMagnet = true;          // leaving the volume ends the pull
    eng::Transform* trans = nullptr;  // own transform (this call only; set at start)
    eng::Ref<eng::Rigidbody> thisRd;
    eng::Ref<eng::GameObject> magnetTrans;
    bool magnetInZone = false;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
