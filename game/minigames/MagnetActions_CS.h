#pragma once
// The lane runner's magnet: it glides towards newPosition (in its parent's space, the car's)
// and takes every coin it touches.

#include "engine/core/component.h"
#include "engine/core/math.h"

class MagnetActions_CS : public eng::Component {
public:
    eng::Vector3 newPosition;  // local position to glide to
    eng::Transform* trans = nullptr;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
