#pragma once
// Keeps an object's rotation as it was at start whatever its parent does (a shadow or a
// label under a turning car).

#include "engine/core/component.h"
#include "engine/core/math.h"

class UlkLockRotation : public eng::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Quaternion rotation_;
};
