#pragma once
// An on-screen stick: dragging inside its widget gives a direction, -1..1 on each axis (y up),
// which springs back to the centre when let go. Put both components on the stick's widget;
// HeroInput reads the stick named "HeroStick".

#include <string>
#include <string_view>

#include "engine/ui/pointer_handler.h"
#include "engine/ui/selectable.h"

namespace eng {

class VirtualStick : public Selectable {
public:
    std::string stickName = "HeroStick";
    Vector2 value;  // -1..1 each axis, y up

    // The value of the live stick of that name (zero when none is held).
    static Vector2 Read(std::string_view name);

    void OnDrag(Vector2 screenPoint, const UiRect& screenRect) override;
    void Release() { value = {}; }
    void OnDisable() override { Release(); }
};

// Tells the stick when the finger or mouse lets go.
class VirtualStickGrip : public PointerHandler {
public:
    void OnPointerUp(Vector2) override;
};

}  // namespace eng
