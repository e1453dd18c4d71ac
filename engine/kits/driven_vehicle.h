#pragma once
// What a driver at the controls sees of the vehicle on an object, whichever kit drives it:
// the car kit's VehicleController or the motorbike kit's Motorbike. The AI driver and the
// route driver hold the same four inputs on either (a bike's steer asks for a lean, which
// turns it the same way), read its speed and whether its wheels touch, and put it back.

#include "engine/core/math.h"

namespace eng {

class GameObject;
class Motorbike;
class Rigidbody;
class Transform;
class VehicleController;

class DrivenVehicle {
public:
    DrivenVehicle() = default;
    // The car kit's controller on `object`, else its motorbike; empty when it has neither.
    static DrivenVehicle On(GameObject& object);

    explicit operator bool() const { return car_ || bike_; }
    VehicleController* car() const { return car_; }
    Motorbike* bike() const { return bike_; }
    Transform& transform() const;
    Rigidbody* rigid() const;

    // Whether the game lets the player drive it now (not during a countdown, a finish, a
    // crashed bike lying down).
    bool canControl() const;
    // The inputs go to code (true) or back to the player (false, all let go).
    void TakeControls(bool take) const;
    // throttle, brake and handbrake 0..1, steer -1 left .. +1 right (a bike has no handbrake:
    // it brakes harder instead).
    void SetInputs(float throttle, float brake, float steer, float handbrake) const;
    void StartEngine() const;

    float speedKmh() const;   // how fast it moves, never negative
    float bodySpeed() const;  // m/s of the physics body
    int groundedWheels() const;
    // Puts it at a pose, upright and at rest.
    void Reset(const Vector3& position, const Quaternion& rotation) const;

private:
    VehicleController* car_ = nullptr;
    Motorbike* bike_ = nullptr;
};

}  // namespace eng
