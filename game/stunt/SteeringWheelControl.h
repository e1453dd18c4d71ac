#pragma once
// The on-screen steering wheel: dragging across it steers (left edge -1, right edge +1) and
// turns the wheel's picture; let go, it springs back to the centre.

#include "engine/ui/pointer_handler.h"
#include "engine/ui/selectable.h"

class SteeringWheelControl : public eng::Selectable {
public:
    float maxTurn = 120;    // degrees the picture turns at full lock
    float returnSpeed = 4;  // full locks per second back to the centre once released
    float steer = 0;        // -1 .. 1
    bool held = false;

    void OnDrag(eng::Vector2 screenPoint, const eng::UiRect& screenRect) override;
    void Release() { held = false; }
    void Update() override;
};

// Tells the wheel when the finger or mouse lets go (on the wheel's own object).
class SteeringWheelGrip : public eng::PointerHandler {
public:
    void OnPointerUp(eng::Vector2) override;
};
