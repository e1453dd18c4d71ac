#pragma once
// One wheel of a VehicleController's car, on a child object of the car placed at the top of
// the wheel's suspension: the wheel hangs up to `suspensionDistance` below it, and its
// bottom reaches `suspensionDistance + radius` below it when the spring is fully out.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
class VehicleController;

class VehicleWheel : public Component {
public:
    float radius = 0.35f;             // metres
    float suspensionDistance = 0.3f;  // metres of spring travel
    bool steer = false;               // turned by the steering (front wheels)
    bool drive = true;                // driven by the engine
    bool handbrake = false;           // locked by the handbrake (rear wheels)
    Ref<GameObject> model;            // the visible wheel, placed and spun every frame (optional)

    // Touching the ground after the last physics step.
    bool isGrounded() const;
    Vector3 contactPoint() const;   // world space, valid while grounded
    Vector3 contactNormal() const;  // world space, valid while grounded
    // 0 with the spring fully out, 1 fully in.
    float compression() const;
    float rpm() const;  // wheel turns per minute

    void OnDestroy() override;
    ~VehicleWheel() override;

private:
    friend class VehicleController;
    VehicleController* controller_ = nullptr;
    int index_ = -1;  // in the controller's wheel list
};

}  // namespace eng
