#pragma once
// A volume that sends the magnet entering it towards another place (magnetDirection, in the
// magnet's parent's space).

#include "engine/core/component.h"
#include "engine/core/math.h"

class MagnetChangeDir_CS : public eng::Component {
public:
    eng::Vector3 magnetDirection;

    void OnTriggerEnter(eng::Collider& other) override;
};
