#pragma once
// What the stunt pieces ask of the physics body and the vehicle kit, in one narrow seam. The
// pieces name the object (the body or vehicle is found on it or its parents); the kit-backed
// implementation forwards to the body and the vehicle controller, tests install a fake.
// Until a backend is installed the null seam answers "no body, no vehicle" and does nothing,
// which is what a level without physics would see.

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class GameObject;
}

// How a push is applied (the body's force modes the game uses).
enum class StuntForce { Acceleration, Impulse };

struct StuntWheel {
    bool grounded = false;
    float localHeight = 0;         // metres, the wheel's local y in the vehicle
    float radius = 0.35f;          // metres
    float suspensionDistance = 0;  // metres
};

struct StuntRayHit {
    float distance = 0;  // metres from the ray's origin
    eng::Vector3 normal{0, 1, 0};
    eng::GameObject* object = nullptr;  // the hit collider's object
};

class StuntPhysics {
public:
    virtual ~StuntPhysics() = default;

    // The installed seam.
    static StuntPhysics& Get();
    // Installs `seam` (not owned) or, with nullptr, the kit-backed one again.
    static void Set(StuntPhysics* seam);

    // Physics body on the object or its parents.
    virtual bool HasBody(eng::GameObject&) { return false; }
    virtual eng::Vector3 Velocity(eng::GameObject&) { return {}; }
    virtual void SetVelocity(eng::GameObject&, const eng::Vector3&) {}
    virtual eng::Vector3 AngularVelocity(eng::GameObject&) { return {}; }
    virtual void SetAngularVelocity(eng::GameObject&, const eng::Vector3&) {}
    virtual float Mass(eng::GameObject&) { return 1; }
    virtual void SetKinematic(eng::GameObject&, bool) {}
    virtual void SetUseGravity(eng::GameObject&, bool) {}
    virtual void SetDrag(eng::GameObject&, float) {}
    virtual void FreezeAll(eng::GameObject&) {}
    // Every collider on the object (a pickup taken away and given back).
    virtual void SetCollidersEnabled(eng::GameObject&, bool) {}
    // World-space push; `force` in m/s² (Acceleration) or N·s (Impulse).
    virtual void AddForce(eng::GameObject&, const eng::Vector3&, StuntForce) {}

    // Vehicle controller of the kit on the object or its parents.
    virtual bool HasVehicle(eng::GameObject&) { return false; }
    virtual void SetCanControl(eng::GameObject&, bool) {}
    virtual bool CanControl(eng::GameObject&) { return false; }
    // Marks the vehicle externally controlled and holds brake, steering and handbrake.
    virtual void HoldInputs(eng::GameObject&, float /*brake*/, float /*steer*/,
                            float /*handbrake*/) {}
    virtual void SetSteerInput(eng::GameObject&, float) {}
    // The player's own inputs (count only while the vehicle accepts player input).
    virtual void SetPlayerInputs(eng::GameObject&, float /*throttle*/, float /*brake*/,
                                 float /*steer*/, float /*handbrake*/) {}
    virtual float SpeedKmh(eng::GameObject&) { return 0; }
    virtual float BodySpeed(eng::GameObject& go) { return Velocity(go).magnitude(); }  // m/s
    virtual bool DrivesForward(eng::GameObject&) { return true; }
    virtual void StartMotor(eng::GameObject&) {}
    virtual void StopMotor(eng::GameObject&) {}
    virtual bool MotorRunning(eng::GameObject&) { return false; }
    virtual void SetMaxMotorVolume(eng::GameObject&, float) {}
    // The four wheels in the kit's order: front-left, front-right, rear-left, rear-right.
    virtual std::vector<StuntWheel> Wheels(eng::GameObject&) { return {}; }
    // How many of those four touch the ground (read every frame: no list is made for it).
    virtual int GroundedWheels(eng::GameObject& go) {
        int n = 0;
        for (const StuntWheel& w : Wheels(go)) n += w.grounded ? 1 : 0;
        return n;
    }
    // The vehicle the player drives now (the kit's active-vehicle registry).
    virtual eng::GameObject* ActivePlayerVehicle() { return nullptr; }
    // Registers the vehicle on the object (or none) as the one the player drives.
    virtual void SetActivePlayerVehicle(eng::GameObject*) {}

    // Vehicle camera of the kit on the object or its children.
    virtual void HoldFieldOfView(eng::GameObject&, float /*degrees*/) {}
    virtual void ReleaseFieldOfView(eng::GameObject&) {}
    virtual void SetPivot(eng::GameObject&, const eng::Vector3&, const eng::Quaternion&) {}

    virtual std::optional<StuntRayHit> Raycast(const eng::Vector3& /*origin*/,
                                               const eng::Vector3& /*direction*/,
                                               float /*maxDistance*/, int /*layerMask*/) {
        return std::nullopt;
    }
};
