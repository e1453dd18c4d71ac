#pragma once
// An arcade car on the physics body of its object: raycast wheels (VehicleWheel children),
// engine, brakes, speed-sensitive steering, handbrake drift, anti-roll and a little
// downforce. It stays stable on ramps, loops and landings, and can always be put back on its
// wheels with ResetVehicle.
//
// Inputs: the player's come through SetPlayerInputs (from the input module) and count while
// `canControl` is on; code (the finish target, the AI driver) sets the input fields itself
// and turns `externallyControlled` on, which makes its values win.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class AudioSource;
class Rigidbody;
class VehicleWheel;

enum class VehicleControlMode { TouchButtons, SteeringWheel };
enum class VehicleDirection { Forward, Reverse };

class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    // --- settings ---
    float maxspeed = 180;                    // km/h, forward top speed
    float maxReverseSpeed = 30;              // km/h: a manoeuvring speed
    float engineTorque = 2200;               // N·m, shared by the driven wheels
    float brakeTorque = 2500;                // N·m per wheel at full brake
    float handbrakeTorque = 4000;            // N·m per handbrake wheel
    float steerAngle = 36;                   // degrees of full lock when slow
    float highSpeedSteerAngle = 9;           // degrees of full lock at highSpeedSteerAngleAtSpeed
    float highSpeedSteerAngleAtSpeed = 140;  // km/h
    float steerSpeed = 4;                    // full locks per second the wheels turn at
    float suspensionStiffness = 45;          // spring rate per kg of car (N/m/kg)
    float suspensionDamping = 4.5f;          // rebound damping per kg of car
    float suspensionCompressionDamping = 3.0f;  // bump damping per kg of car
    float tireGrip = 2.2f;                      // friction slip of the tyres
    float handbrakeGrip = 0.35f;     // share of rear grip left under full handbrake (drifts)
    float antiRoll = 9000;           // N per unit of spring travel difference across an axle
    float downforce = 1.5f;          // N per (m/s)² of speed, pressing the car down
    float rollInfluence = 0.05f;     // 0: side grip never rolls the car, 1: fully
    float maxAngularSpeed = 10;      // rad/s: spins beyond this are damped (no explosions)
    float maxEngineSoundVolume = 1;  // 0..1: loudest motor sound (0 mutes the motor)
    VehicleControlMode controlMode = VehicleControlMode::TouchButtons;
    Ref<AudioSource> engineSound;  // the motor sound, looped while the engine runs (optional)

    // --- control ---
    bool canControl = true;             // player input accepted
    bool externallyControlled = false;  // the input fields below are set by code and win
    bool runEngineAtAwake = true;
    // A boat: no wheels; the Boat component on the object drives it from the inputs below.
    bool floats = false;

    // Inputs in [-1, 1] (brake and handbrake use 0..1). Set by code while externally
    // controlled; otherwise they show what the car is doing with the player's inputs.
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;  // -1 left, +1 right
    float handbrakeInput = 0;

    // The player's inputs (called by the input code every frame).
    void SetPlayerInputs(float throttle, float brake, float steer, float handbrake);

    void StartEngine();
    void KillEngine();
    bool engineRunning() const { return engineRunning_; }

    // --- state ---
    float speed = 0;  // km/h, how fast the car moves (never negative; see direction())
    VehicleDirection direction() const { return direction_; }
    float bodySpeed() const;  // m/s of the physics body
    Rigidbody* rigid() const;
    const std::vector<VehicleWheel*>& wheels() const { return wheels_; }
    VehicleWheel* FindWheel(bool front, bool left) const;
    // The four corners at once, in the order front-left, front-right, rear-left, rear-right
    // (each as FindWheel finds it; null where the car has none).
    std::array<VehicleWheel*, 4> CornerWheels() const;
    int groundedWheelCount() const;
    bool isGrounded() const { return groundedWheelCount() > 0; }
    float engineSoundVolume() const;  // what the motor sound plays at now, 0..maxEngineSoundVolume

    // Puts the car at a pose, on its wheels, at rest.
    void ResetVehicle(const Vector3& position, const Quaternion& rotation);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    struct Impl;

private:
    friend class VehicleWheel;
    struct WheelState {
        bool grounded = false;
        Vector3 point, normal;
        float compression = 0;
        float rpm = 0;
    };
    WheelState WheelStateOf(int index) const;
    bool WheelGrounded(int index) const;  // the contact alone, read several times a frame
    bool EnsureVehicle();
    void Teardown();
    void PlaceWheelModels();

    std::unique_ptr<Impl> impl_;
    std::vector<VehicleWheel*> wheels_;
    VehicleDirection direction_ = VehicleDirection::Forward;
    bool engineRunning_ = false;
    float playerThrottle_ = 0, playerBrake_ = 0, playerSteer_ = 0, playerHandbrake_ = 0;
    float steerAngleNow_ = 0;  // degrees, of the steered wheels
};

}  // namespace eng
