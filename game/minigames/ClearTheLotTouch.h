#pragma once
// The clear-the-lot touch control: a press anywhere on the play area (or Space, or the
// "TAP" button of a script or controller mapping) tells the controller the screen is touched;
// the release tells it the touch ended.

#include "engine/ui/pointer_handler.h"

class ClearTheLotTouch : public eng::PointerHandler {
public:
    static constexpr const char* kButton = "TAP";

    void OnPointerDown(eng::Vector2) override;
    void OnPointerUp(eng::Vector2) override;
    void Update() override;
    void OnDisable() override;

private:
    void Touch(bool down);
    bool pointerHeld_ = false;
};
