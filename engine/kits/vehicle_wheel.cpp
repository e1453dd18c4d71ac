/*
 * Answers questions about one wheel by passing its index to the car that holds it; with no car it
 * reports no contact, an up normal and zeros. When a wheel goes away, the car's Teardown runs.
 */
#include "engine/kits/vehicle_wheel.h"

#include "engine/kits/vehicle_controller.h"

namespace eng {

bool VehicleWheel::isGrounded() const {
    return controller_ && controller_->WheelGrounded(index_);
}

Vector3 VehicleWheel::contactPoint() const {
    return controller_ ? controller_->WheelStateOf(index_).point : Vector3::zero();
}

Vector3 VehicleWheel::contactNormal() const {
    // Up rather than zero, so a wheel without a car still gives a unit vector.
    return controller_ ? controller_->WheelStateOf(index_).normal : Vector3::up();
}

float VehicleWheel::compression() const {
    return controller_ ? controller_->WheelStateOf(index_).compression : 0.0f;
}

// The car rebuilds its wheel set without this one at its next step.
void VehicleWheel::OnDestroy() {
    if (controller_) controller_->Teardown();
}

VehicleWheel::~VehicleWheel() {
    if (controller_) controller_->Teardown();
}

float VehicleWheel::rpm() const {
    return controller_ ? controller_->WheelStateOf(index_).rpm : 0.0f;
}

}  // namespace eng
