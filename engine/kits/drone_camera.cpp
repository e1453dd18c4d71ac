/*
 * Places the camera in LateUpdate: it works out a wanted spot from the drone's pose, eases towards
 * it, then turns to look slightly above the drone. SetDrone clears snapped_, so the first update
 * after a change jumps there. With no drone the camera stays where it is.
 */
#include "engine/kits/drone_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/kits/drone_controller.h"

namespace eng {

void DroneCamera::SetDrone(DroneController* drone) {
    controlledDrone = Ref<DroneController>(drone);
    snapped_ = false;
}

void DroneCamera::LateUpdate() {
    DroneController* d = controlledDrone.get();
    if (!d) return;
    const Transform& t = d->transform();
    Vector3 f = t.forward();
    // Dropping y keeps the camera level while the nose pitches; a vertical nose leaves no heading,
    // so world forward stands in.
    Vector3 flat = Vector3(f.x, 0, f.z).normalized();
    if (flat == Vector3::zero()) flat = Vector3::forward();
    const Vector3 want = t.position() - flat * distance + Vector3::up() * height;
    const float dt = engine().clock().deltaTime();
    Vector3 pos = !snapped_ || dt <= 0 ? want
                                       : Vector3::Lerp(transform().position(), want,
                                                       1 - std::exp(-followSharpness * dt));
    snapped_ = true;
    transform().SetPosition(pos);
    Vector3 dir = t.position() + Vector3::up() * lookHeight - pos;
    if (dir.sqrMagnitude() > 1e-6f)
        transform().SetRotation(Quaternion::LookRotation(dir.normalized()));
}

}  // namespace eng
