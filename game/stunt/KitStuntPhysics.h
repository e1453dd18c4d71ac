/*
 * Declares the adapter through which stunt code reaches a vehicle without including the engine's
 * physics or vehicle headers itself. The class has no data members, so an instance carries no
 * state of its own, and most calls name the object they act on. That object need not be the
 * vehicle's root: body and vehicle calls search upward from it, while the collider switch stays on
 * it.
 */
#pragma once
// The stunt pieces' physics seam over the engine's bodies, colliders and ray casts and the
// car kit's vehicle controller, camera and active-vehicle registry. Installed by default.

#include "game/stunt/StuntPhysics.h"

class KitStuntPhysics : public StuntPhysics {
public:
    bool HasBody(eng::GameObject&) override;
    eng::Vector3 Velocity(eng::GameObject&) override;
    void SetVelocity(eng::GameObject&, const eng::Vector3&) override;
    eng::Vector3 AngularVelocity(eng::GameObject&) override;
    void SetAngularVelocity(eng::GameObject&, const eng::Vector3&) override;
    float Mass(eng::GameObject&) override;
    void SetKinematic(eng::GameObject&, bool) override;
    void SetUseGravity(eng::GameObject&, bool) override;
    void SetDrag(eng::GameObject&, float) override;
    void FreezeAll(eng::GameObject&) override;
    void SetCollidersEnabled(eng::GameObject&, bool) override;
    void AddForce(eng::GameObject&, const eng::Vector3&, StuntForce) override;

    bool HasVehicle(eng::GameObject&) override;
    void SetCanControl(eng::GameObject&, bool) override;
    bool CanControl(eng::GameObject&) override;
    // Takes no throttle because holding always sets it to zero.
    void HoldInputs(eng::GameObject&, float brake, float steer, float handbrake) override;
    void SetSteerInput(eng::GameObject&, float) override;
    void SetPlayerInputs(eng::GameObject&, float, float, float, float) override;
    // Reads the controller's own speed figure, whereas BodySpeed asks the rigid body, so the two
    // are not interchangeable.
    float SpeedKmh(eng::GameObject&) override;
    float BodySpeed(eng::GameObject&) override;
    bool DrivesForward(eng::GameObject&) override;
    void StartMotor(eng::GameObject&) override;
    void StopMotor(eng::GameObject&) override;
    bool MotorRunning(eng::GameObject&) override;
    void SetMaxMotorVolume(eng::GameObject&, float) override;
    // A snapshot taken at the call, empty without a vehicle or wheels; ask again for fresh ground
    // contacts.
    std::vector<StuntWheel> Wheels(eng::GameObject&) override;
    int GroundedWheels(eng::GameObject&) override;
    eng::GameObject* ActivePlayerVehicle() override;
    void SetActivePlayerVehicle(eng::GameObject*) override;

    void HoldFieldOfView(eng::GameObject&, float degrees) override;
    void ReleaseFieldOfView(eng::GameObject&) override;
    void SetPivot(eng::GameObject&, const eng::Vector3&, const eng::Quaternion&) override;

    std::optional<StuntRayHit> Raycast(const eng::Vector3& origin, const eng::Vector3& direction,
                                       float maxDistance, int layerMask) override;
};
