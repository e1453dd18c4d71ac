#pragma once
// A motorbike a player rides: one physics body on two raycast wheels. It balances itself
// while ridden (leaning into turns: the steer input asks for a lean and the front wheel
// follows the lean), pulls through six gears, pops wheelies and stoppies from the pitch
// input, and lies down when it crashes, to be set upright again at its last safe pose.
//
//   eng::MotorbikeDesc d;                 // defaults: a 200 kg road bike
//   eng::Motorbike* bike = eng::MakeMotorbike(world, d, {0, 0, 0}, Quaternion::identity());
//   bike->SetPlayerInputs(1, 0, 0, 0);    // or let a MotorbikeInput read the player's controls
//
// Inputs: the player's through SetPlayerInputs while `canControl` is on; code sets the input
// fields itself and turns `externallyControlled` on.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class AudioSource;
class GameObject;
class Rigidbody;
class World;
struct MotorbikeDesc;

class Motorbike : public Component {
public:
    Motorbike();
    ~Motorbike() override;

    // --- settings ---
    float power = 1000;            // N of pull at the rear wheel in first gear
    float shiftPower = 500;        // N of pull in second gear; the higher gears pull less by ratio
    float shiftUpRPM = 2000;       // engine revolutions per minute at which it changes up a gear
    float maxSpeedKmh = 150;       // top speed, km/h
    float brakeForce = 3000;       // N at full brake, shared by the wheels
    float maxLean = 40;            // degrees the bike leans at full steer and speed
    float lowSpeedSteer = 30;      // degrees of front-wheel lock at walking pace
    float wheelieAngle = 35;       // degrees of pitch at full wheelie (or stoppie) input
    float crashRestTime = 5;       // seconds the crashed bike lies before it is set upright
    float tireGrip = 2.0f;         // friction slip of the tyres
    Ref<AudioSource> engineSound;  // looped while ridden (optional)

    // --- control ---
    bool canControl = true;
    bool externallyControlled = false;
    float throttleInput = 0;  // 0..1
    float brakeInput = 0;     // 0..1 (held at a standstill it backs the bike up slowly)
    float steerInput = 0;     // -1 left .. +1 right: the lean asked for
    float pitchInput = 0;     // +1 wheelie (front up) .. -1 stoppie (rear up)
    void SetPlayerInputs(float throttle, float brake, float steer, float pitch);

    // --- state ---
    // How fast the bike goes, in the kit's own unit: 20 × km/h, so the rider's crash
    // threshold of 600 is a head-on hit at 30 km/h. Never negative.
    float speed = 0;
    float speedKmh() const { return speed / 20; }
    bool grounded = false;  // either wheel touched the ground in the last physics step
    // Set by the rider's impact check. The bike stops balancing and lies down; after
    // crashRestTime it is set upright at its last safe pose, at rest, and this clears.
    bool crash = false;
    int gear() const { return gear_; }              // 0 = first .. 5 = sixth
    float engineRPM() const { return engineRpm_; }  // revolutions per minute
    float leanAngle() const;                        // degrees, + to the right
    bool frontGrounded() const;
    bool rearGrounded() const;
    Rigidbody* rigid() const;

    // Where a rider sits: a figure placed here at local scale 0.8 has its hips on the seat.
    Transform* riderMount() const;
    // Grips of the rider's hands and feet (children of the bike).
    Transform* grip(bool left) const;
    Transform* footPeg(bool left) const;
    // Origin and direction of the rider's impact ray: the nose of the bike, looking ahead.
    Transform* eventPoint() const;

    // Puts the bike at a pose, upright, at rest.
    void ResetBike(const Vector3& position, const Quaternion& rotation);
    // The pose it is put back at after a crash (upright, taken every half second of safe
    // riding, at least a second before the crash).
    Vector3 safePosition() const;
    Quaternion safeRotation() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    struct Impl;

private:
    friend Motorbike* MakeMotorbike(World&, const MotorbikeDesc&, const Vector3&,
                                    const Quaternion&);
    bool EnsureVehicle();
    void Teardown();
    void Balance(float dt, float forwardSpeed);
    void TrackSafePose(float dt);
    std::unique_ptr<Impl> impl_;
    float playerThrottle_ = 0, playerBrake_ = 0, playerSteer_ = 0, playerPitch_ = 0;
    int gear_ = 0;
    float engineRpm_ = 0;
    float crashTimer_ = 0;
    float steerNow_ = 0;  // degrees of the front wheel
};

// How to build a bike from content code.
struct MotorbikeDesc {
    std::string name = "Motorbike";
    float mass = 200;           // kg, with its rider
    float wheelRadius = 0.33f;  // metres
    float wheelbase = 1.4f;     // metres between the wheel centres
    float seatHeight = 0.9f;    // metres above the ground at rest
    Color paint = Color::FromBytes(220, 40, 40);
    Color trim = Color::FromBytes(30, 30, 34);
    int layer = 0;
};

// A bike with its body, colliders, wheels, rider mount, grips and event point.
Motorbike* MakeMotorbike(World& world, const MotorbikeDesc& desc, const Vector3& position,
                         const Quaternion& rotation);

}  // namespace eng
