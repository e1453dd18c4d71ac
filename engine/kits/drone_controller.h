#pragma once
// The flying vehicles: a helicopter (hovers on its rotor, climbs and descends, yaws, and
// tilts to move) and an aeroplane (pulls on its propeller, needs speed to lift, rolls to turn,
// stalls when slow). Each is one physics body; the aeroplane rolls on three raycast wheels.
//
// The engine switch: when a DroneEngineLink is set (the open world's DroneEngine), the rotor
// and propeller inputs and the vertical movement act only while it says the engine is on, and
// every physics step the drone reports its speed (m/s) × 10 to it. Without a link the drone's
// own `engineOn` switch stands in.
//
//   eng::DroneDesc d;  d.model = eng::FlightModel::Aeroplane;
//   eng::DroneController* plane = eng::MakeDrone(world, d, runwayStart, facing);

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Rigidbody;
class World;
struct DroneDesc;

enum class FlightModel { Helicopter, Aeroplane };

// The engine switch and speed read-out a drone answers to.
class DroneEngineLink {
public:
    virtual ~DroneEngineLink();
    virtual bool IsEngineOn() const = 0;
    virtual void ToggleEngineSwitch() = 0;
    virtual void ReportSpeed(float speed) = 0;  // m/s × 10, every physics step
    // The switch the drones read now (the most recently enabled one), or nullptr.
    static DroneEngineLink* Current();
    static void SetCurrent(DroneEngineLink* link);
    static void Forget(DroneEngineLink* link);
};

struct DroneInputs {
    float vertical = 0;  // helicopter: climb +1 / descend -1; aeroplane: throttle up / down
    float forward = 0;   // helicopter: tilt ahead +1 / back -1
    float side = 0;      // helicopter: tilt right +1 / left -1
    float yaw = 0;       // +1 turns right (helicopter tail rotor, aeroplane rudder)
    float pitch = 0;     // aeroplane: +1 nose up
    float roll = 0;      // aeroplane: +1 rolls right
};

class DroneController : public Component {
public:
    FlightModel model = FlightModel::Helicopter;
    // --- helicopter ---
    float climbSpeed = 6;  // m/s at full up or down
    float maxTilt = 22;    // degrees at full forward or side input
    float yawRate = 70;    // degrees per second at full yaw
    // --- aeroplane ---
    float takeOffSpeed = 30;  // m/s: level on the runway, lift equals weight here
    float maxThrust = 0.45f;  // of its weight, at full throttle
    float rollRate = 90;      // degrees per second at full roll
    float pitchRate = 35;     // degrees per second at full pitch, at take-off speed
    float stallSpeed = 21;    // m/s: slower, in the air, the wings stall and the nose drops

    bool engineOn = false;  // used only when no DroneEngineLink is set
    bool canControl = true;
    void SetInputs(const DroneInputs& in) { inputs_ = in; }
    const DroneInputs& inputs() const { return inputs_; }
    void ToggleEngine();
    bool EngineRunning() const;

    float throttle() const { return throttle_; }  // aeroplane, 0..1
    float speed() const;                          // m/s of the body
    bool stalled() const { return stalled_; }
    bool grounded() const;  // on the ground (skids or wheels)
    Rigidbody* rigid() const;

    void ResetDrone(const Vector3& position, const Quaternion& rotation);

    DroneController();
    ~DroneController() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    struct Impl;

private:
    friend DroneController* MakeDrone(World&, const DroneDesc&, const Vector3&, const Quaternion&);
    void Helicopter(float dt, bool engine);
    void Aeroplane(float dt, bool engine);
    bool EnsureGear();
    void Teardown();
    std::unique_ptr<Impl> impl_;
    DroneInputs inputs_;
    float throttle_ = 0;
    float rotor_ = 0;  // rotor or propeller spin, 0..1
    bool stalled_ = false;
};

struct DroneDesc {
    std::string name = "Helicopter";
    FlightModel model = FlightModel::Helicopter;
    float mass = 1500;  // kg
    Color paint = Color::FromBytes(230, 200, 40);
    Color trim = Color::FromBytes(40, 40, 48);
    int layer = 0;
};

// A helicopter (skids, rotor, tail) or an aeroplane (fuselage, wings, tail, propeller, three
// wheels) ready to fly; tagged "Player".
DroneController* MakeDrone(World& world, const DroneDesc& desc, const Vector3& position,
                           const Quaternion& rotation);

// The collision sparks: a short burst at the contact, at twice the drone's local scale,
// removed after a second.
GameObject* SpawnSparks(World& world, const Vector3& point, const Vector3& droneScale);

}  // namespace eng
