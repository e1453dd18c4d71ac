/*
 * Eases a rig towards a point behind and above its target once a frame, in LateUpdate. The setters
 * mostly store goals: a new target clears the snapped flag, so the next update places the rig
 * outright, and a held field of view only changes the value being eased to. Pivot changes skip the
 * easing and show at once. Field of view is handled before the target is looked up, so it keeps
 * easing with no target.
 */
#include "engine/kits/vehicle_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/render/camera.h"

namespace eng {

void VehicleCamera::Awake() {
    if (!pivot) {
        GameObject* p = world().Create("Pivot", &transform());
        p->transform().SetLocalPosition(Vector3::zero());
        pivot = Ref<GameObject>(p);
    }
    currentFov_ = fieldOfView;
    // Applies an offset set before the pivot existed; it also overwrites the local pose of a pivot
    // assigned beforehand.
    ApplyPivot();
}

void VehicleCamera::SetTarget(GameObject* vehicle) {
    target = Ref<GameObject>(vehicle);
    snapped_ = false;
}

void VehicleCamera::SetTarget(VehicleController* vehicle) {
    SetTarget(vehicle ? &vehicle->gameObject() : nullptr);
}

void VehicleCamera::SnapToTarget() {
    GameObject* t = target.get();
    if (!t) return;
    Transform& tt = t->transform();
    Vector3 pos = tt.TransformPoint({0, height, -distance});
    Vector3 look = tt.position() + tt.up() * lookHeight;
    Vector3 dir = look - pos;
    transform().SetPosition(pos);
    if (dir.sqrMagnitude() > 1e-6f)
        transform().SetRotation(Quaternion::LookRotation(dir.normalized(), tt.up()));
    snapped_ = true;
    // The next frame's jump is measured from here, so a snap doesn't set off another one.
    lastTargetPosition_ = tt.position();
}

void VehicleCamera::SetFixedFieldOfView(float degrees) {
    fovHeld_ = true;
    heldFov_ = degrees;
}

void VehicleCamera::ReleaseFieldOfView() {
    fovHeld_ = false;
}

void VehicleCamera::SetPivot(const Vector3& localOffset, const Quaternion& localRotation) {
    pivotOffset_ = localOffset;
    pivotRotation_ = localRotation;
    ApplyPivot();
}

void VehicleCamera::ResetPivot() {
    SetPivot(Vector3::zero(), Quaternion::identity());
}

void VehicleCamera::ApplyPivot() {
    if (GameObject* p = pivot.get()) {
        p->transform().SetLocalPosition(pivotOffset_);
        p->transform().SetLocalRotation(pivotRotation_);
    }
}

void VehicleCamera::ApplyFieldOfView() {
    if (Camera* cam = gameObject().GetComponentInChildren<Camera>(true))
        cam->fieldOfView = currentFov_;
}

void VehicleCamera::LateUpdate() {
    const float dt = engine().clock().deltaTime();
    float wantFov = fovHeld_ ? heldFov_ : fieldOfView;
    // The exponential makes easing independent of frame rate: at sharpness 5 and a 0.02 s frame
    // the share is 1 - exp(-0.1), about 0.095, so 60 towards 90 degrees gives about 62.9.
    currentFov_ =
        dt > 0 ? Lerp(currentFov_, wantFov, 1 - std::exp(-fieldOfViewSharpness * dt)) : currentFov_;
    ApplyFieldOfView();

    GameObject* t = target.get();
    if (!t) return;
    if (!snapped_) {
        SnapToTarget();
        return;
    }
    // Leaves the last target position untouched, so a jump made while time stands still is still
    // noticed afterwards.
    if (dt <= 0) return;
    Transform& tt = t->transform();
    // The target's pose, read once: nothing below moves it.
    const Vector3 centre = tt.position();
    const Vector3 targetUp = tt.up();
    // A reset or teleport moves the car further in one frame than it can drive: the rig
    // follows at once instead of swooping across the level.
    const Vector3 moved = centre - lastTargetPosition_;
    lastTargetPosition_ = centre;
    if (moved.magnitude() > teleportDistance) {
        SnapToTarget();
        return;
    }
    Vector3 wantPos = tt.TransformPoint({0, height, -distance});
    Vector3 pos =
        Vector3::Lerp(transform().position(), wantPos, 1 - std::exp(-followSharpness * dt));
    // However the car moves towards the lagging rig (reversing, falling back), the camera
    // stays outside it.
    const Vector3 away = pos - centre;
    // With the default 4.5 m, a rig 3 m from the centre is pushed out along its own direction to
    // 4.5 m. Within about 1 cm that direction means little, so the wanted position's is used.
    if (away.magnitude() < minDistance) {
        const Vector3 behind = wantPos - centre;
        const Vector3 dirOut =
            away.sqrMagnitude() > 1e-4f ? away.normalized() : behind.normalized();
        pos = centre + dirOut * minDistance;
    }
    Vector3 look = centre + targetUp * lookHeight;
    transform().SetPosition(pos);
    Vector3 dir = look - pos;
    // Too close to the look point to give a direction, so the old rotation stays.
    if (dir.sqrMagnitude() < 1e-6f) return;
    Quaternion want = Quaternion::LookRotation(dir.normalized(), targetUp);
    transform().SetRotation(
        Quaternion::Slerp(transform().rotation(), want, 1 - std::exp(-turnSharpness * dt)));
}

}  // namespace eng
