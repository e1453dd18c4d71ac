#pragma once
// A soft dark disc on the ground under a vehicle: the shadow the game draws instead of
// shadow maps. The render system finds the ground under the object by a ray down through the
// physics world (or its own ground probe, when set); without physics the disc lies
// `fallbackHeight` below the object.

#include "engine/core/component.h"

namespace eng {

class BlobShadow : public Component {
public:
    float radius = 1.6f;          // metres
    float opacity = 0.55f;        // at the centre, fading to the rim
    float maxDistance = 8.0f;     // no shadow when the ground is further below
    float fallbackHeight = 0.5f;  // metres below the object without a ground probe

    void OnEnable() override;
    void OnDisable() override;
    ~BlobShadow() override;
};

}  // namespace eng
