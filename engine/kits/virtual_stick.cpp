/*
 * Turns a drag on a stick's widget into a direction that other code reads by name, and zeroes it
 * when the pointer lifts.
 */
#include "engine/kits/virtual_stick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"

namespace eng {

Vector2 VirtualStick::Read(std::string_view name) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    for (VirtualStick* s : e->world().FindObjectsOfType<VirtualStick>())
        if (s->stickName == name && (s->value.x != 0 || s->value.y != 0)) return s->value;
    return {};
}

void VirtualStick::OnDrag(Vector2 p, const UiRect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 c = r.center();
    float x = (p.x - c.x) / (r.width * 0.5f), y = (p.y - c.y) / (r.height * 0.5f);
    float m = std::sqrt(x * x + y * y);
    // Outside the unit circle only the direction is kept: the corner (1, 1) has m of 1.41 and
    // becomes about (0.71, 0.71).
    if (m > 1) x /= m, y /= m;
    value = {x, y};
}

void VirtualStickGrip::OnPointerUp(Vector2) {
    if (auto* s = GetComponent<VirtualStick>()) s->Release();
}

}  // namespace eng
