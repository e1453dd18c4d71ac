/*
 * Forwards one set of driving calls to either a car or a motorbike controller. On picks the
 * component and stores a bare pointer to it, and later calls branch on that pointer. Nothing here
 * owns the component or notices its removal, so fetch a new handle rather than keep one past the
 * vehicle's life. Handing control back also zeroes the inputs, so the last command does not stay
 * on.
 */
#include "engine/kits/driven_vehicle.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/rigidbody.h"

namespace eng {

DrivenVehicle DrivenVehicle::On(GameObject& object) {
    DrivenVehicle v;
    v.car_ = object.GetComponent<VehicleController>();
    // At most one pointer is ever set, which makes the car win on an object with both.
    if (!v.car_) v.bike_ = object.GetComponent<Motorbike>();
    return v;
}

Transform& DrivenVehicle::transform() const {
    // Call only on a non-empty handle; unlike rigid(), this has no fallback when neither is set.
    return car_ ? car_->transform() : bike_->transform();
}

Rigidbody* DrivenVehicle::rigid() const {
    return car_ ? car_->rigid() : bike_ ? bike_->rigid() : nullptr;
}

bool DrivenVehicle::canControl() const {
    if (car_) return car_->canControl;
    return bike_ && bike_->canControl && !bike_->crash;
}

void DrivenVehicle::TakeControls(bool take) const {
    if (car_) car_->externallyControlled = take;
    if (bike_) bike_->externallyControlled = take;
    if (!take) SetInputs(0, 0, 0, 0);
}

void DrivenVehicle::SetInputs(float throttle, float brake, float steer, float handbrake) const {
    if (car_) {
        car_->throttleInput = throttle;
        car_->brakeInput = brake;
        car_->steerInput = steer;
        car_->handbrakeInput = handbrake;
    } else if (bike_) {
        bike_->throttleInput = throttle;
        // Held at a standstill the bike's brake backs it up: holding still is letting go.
        const Rigidbody* rb = bike_->rigid();
        const float forward =
            rb ? Vector3::Dot(rb->velocity(), bike_->transform().forward()) : 0.0f;
        // A handbrake of 1 at 10 m/s brakes at 1; at 0.3 m/s it gives 0, even with the brake input
        // held.
        bike_->brakeInput = handbrake > 0 && forward < 0.5f ? 0.0f : std::max(brake, handbrake);
        bike_->steerInput = steer;
        bike_->pitchInput = 0;
    }
}

void DrivenVehicle::StartEngine() const {
    if (car_) car_->StartEngine();
}

float DrivenVehicle::speedKmh() const {
    if (car_) return car_->speed;
    return bike_ ? bike_->speedKmh() : 0;
}

float DrivenVehicle::bodySpeed() const {
    if (car_) return car_->bodySpeed();
    Rigidbody* rb = rigid();
    return rb ? rb->velocity().magnitude() : 0;
}

int DrivenVehicle::groundedWheels() const {
    if (car_) return car_->groundedWheelCount();
    if (!bike_) return 0;
    return int(bike_->frontGrounded()) + int(bike_->rearGrounded());
}

void DrivenVehicle::Reset(const Vector3& position, const Quaternion& rotation) const {
    if (car_) car_->ResetVehicle(position, rotation);
    if (bike_) bike_->ResetBike(position, rotation);
}

}  // namespace eng
