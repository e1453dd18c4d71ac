/*
 * Turns a drag position into a steer value and shows it as the picture's rotation. A drag sets the
 * held flag, the grip's pointer-up clears it, and Update then eases steer back to zero.
 */
#include "game/stunt/SteeringWheelControl.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"

void SteeringWheelControl::OnDrag(eng::Vector2 screenPoint, const eng::UiRect& screenRect) {
    held = true;
    float half = screenRect.width * 0.5f;
    if (half <= 0) return;
    // Measured in half widths: on a wheel 200 wide, 50 right of the centre gives 0.5.
    steer = std::clamp((screenPoint.x - screenRect.center().x) / half, -1.0f, 1.0f);
}

void SteeringWheelControl::Update() {
    if (!held) {
        float step = returnSpeed * engine().clock().unscaledDeltaTime();
        // The max and min stop at 0, so a long frame cannot swing past the centre.
        steer = steer > 0 ? std::max(0.0f, steer - step) : std::min(0.0f, steer + step);
    }
    // Turning right is clockwise on screen: a negative turn about the view axis.
    transform().SetLocalRotation(eng::Quaternion::Euler(0, 0, -steer * maxTurn));
}

void SteeringWheelGrip::OnPointerUp(eng::Vector2) {
    if (auto* wheel = gameObject().GetComponent<SteeringWheelControl>()) wheel->Release();
}
