#pragma once
// An on-screen control that drives a virtual button by name ("NOS", "LEFT", "RIGHT"): held
// while a finger or the mouse presses its widget. Put it on an object with a graphic that
// takes pointer hits.

#include <string>

#include "engine/ui/pointer_handler.h"

namespace eng {

class VirtualButton : public PointerHandler {
public:
    std::string buttonName;

    void OnPointerDown(Vector2) override;
    void OnPointerUp(Vector2) override;
    // Releasing on hide keeps a button from staying held when its panel closes under a finger.
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace eng
