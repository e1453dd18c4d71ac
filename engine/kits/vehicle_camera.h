#pragma once
// The driving camera: a rig that follows its target vehicle from behind and above, smoothly,
// in the car's own frame (so it stays behind the car through loops). The camera itself sits
// on the rig's pivot, which level effects move to a marker and back (slow-motion shots);
// the field of view can be held at a value (nitro) and released.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
class VehicleController;

class VehicleCamera : public Component {
public:
    Ref<GameObject> target;          // the followed vehicle
    float distance = 7;              // metres behind the target
    float height = 2.5f;             // metres above it
    float lookHeight = 1;            // metres above the target's origin the camera looks at
    float followSharpness = 6;       // 1/s: how fast the rig catches up with where it should be
    float turnSharpness = 8;         // 1/s: the same for its rotation
    float fieldOfView = 60;          // degrees, vertical, while not held
    float fieldOfViewSharpness = 5;  // 1/s towards a held or released value
    // Metres the camera keeps from the target's centre whatever the lag (reversing, a fall):
    // more than a vehicle's half length, so the view never ends inside the body.
    float minDistance = 4.5f;
    float teleportDistance = 8;  // metres the target may jump in a frame before the rig snaps
    Ref<GameObject> pivot;       // the camera's parent below the rig; made in Awake if unset

    void SetTarget(GameObject* vehicle);
    void SetTarget(VehicleController* vehicle);
    // Places the rig where it should be, without smoothing (after a spawn or teleport).
    void SnapToTarget();

    // Holds the field of view at `degrees` until released.
    void SetFixedFieldOfView(float degrees);
    void ReleaseFieldOfView();
    bool fieldOfViewHeld() const { return fovHeld_; }
    float currentFieldOfView() const { return currentFov_; }

    // Moves the camera's pivot to an offset and rotation in the rig's frame, and back.
    void SetPivot(const Vector3& localOffset, const Quaternion& localRotation);
    void ResetPivot();
    Vector3 pivotOffset() const { return pivotOffset_; }
    Quaternion pivotRotation() const { return pivotRotation_; }

    void Awake() override;
    void LateUpdate() override;

private:
    void ApplyPivot();
    void ApplyFieldOfView();
    bool snapped_ = false;
    Vector3 lastTargetPosition_;
    bool fovHeld_ = false;
    float heldFov_ = 60;
    float currentFov_ = 60;
    Vector3 pivotOffset_;
    Quaternion pivotRotation_;
};

}  // namespace eng
