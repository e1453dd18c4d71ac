#pragma once
// The sun: a directional light shining along its object's forward axis.

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class Light : public Component {
public:
    Color color = Color::FromBytes(255, 244, 214);
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace eng
