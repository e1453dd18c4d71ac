#pragma once
// A component that wants raw presses on its widget (an on-screen driving button that must
// know when a finger goes down and comes up, not only clicks).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class PointerHandler : public Component {
public:
    virtual void OnPointerDown(Vector2 screenPoint) {}
    virtual void OnPointerUp(Vector2 screenPoint) {}
};

}  // namespace eng
