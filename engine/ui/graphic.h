#pragma once
// Base of the visible widgets (Image, Text): a colour with alpha and whether the pointer can
// hit it. A disabled graphic, or one on an inactive object, is neither drawn nor hit.

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // false: clicks pass through to what lies below

    void SetAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }
};

}  // namespace eng
