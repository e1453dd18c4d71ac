/*
 * Eases the camera each LateUpdate towards a point behind its target, then turns it to look from
 * that new position. Setting a target clears the snapped flag, so the next update jumps into place
 * instead of gliding across the level.
 */
#include "engine/kits/bike_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace eng {

void BikeCamera::SetTarget(GameObject* bike) {
    target = Ref<GameObject>(bike);
    snapped_ = false;
}

Vector3 BikeCamera::WantedPosition(const Transform& t) const {
    Vector3 f = t.forward();
    // Only the ground-plane heading counts, so a wheelie doesn't move the camera; a bike pointing
    // straight up has none, and world forward stands in.
    Vector3 flat = Vector3(f.x, 0, f.z).normalized();
    if (flat == Vector3::zero()) flat = Vector3::forward();
    return t.position() - flat * distance + Vector3::up() * height;
}

void BikeCamera::SnapToTarget() {
    GameObject* t = target.get();
    if (!t) return;
    Vector3 pos = WantedPosition(t->transform());
    transform().SetPosition(pos);
    Vector3 dir = t->transform().position() + Vector3::up() * lookHeight - pos;
    if (dir.sqrMagnitude() > 1e-6f)
        transform().SetRotation(Quaternion::LookRotation(dir.normalized()));
    snapped_ = true;
}

void BikeCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    if (!snapped_) {
        SnapToTarget();
        return;
    }
    const float dt = engine().clock().deltaTime();
    if (dt <= 0) return;
    // Exponential easing behaves alike at different frame rates: sharpness 7 over 0.02 s closes
    // about 13% of the gap.
    Vector3 pos = Vector3::Lerp(transform().position(), WantedPosition(t->transform()),
                                1 - std::exp(-followSharpness * dt));
    transform().SetPosition(pos);
    Vector3 dir = t->transform().position() + Vector3::up() * lookHeight - pos;
    if (dir.sqrMagnitude() < 1e-6f) return;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(),
                                              Quaternion::LookRotation(dir.normalized()),
                                              1 - std::exp(-turnSharpness * dt)));
}

}  // namespace eng
