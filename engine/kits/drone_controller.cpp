/*
 * Flies a helicopter or an aeroplane by adding forces and torques to one rigid body each physics
 * step, and builds both from boxes. MakeDrone assembles the object; FixedUpdate then makes sure
 * the gear exists, moves rotor_ up or down and runs one flight model on the stored inputs.
 * LateUpdate only turns the visible blades. The aeroplane's wheels are a Bullet raycast vehicle
 * tied to one particular body, so EnsureGear runs before each flight step and rebuilds it when
 * that body changes. The flight forces are accelerations, so handling in the air does not depend
 * on mass.
 */
#include "engine/kits/drone_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/wheel_raycaster.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace eng {

namespace {
// Shared by all drones and not owned; a link must stay alive while it is current.
DroneEngineLink* g_link = nullptr;

constexpr float kGearRadius = 0.35f;
// Serves both as the suspension's rest length and as its maximum travel.
constexpr float kGearTravel = 0.25f;

// Removes its object after `life` seconds (the sparks).
class TimedRemoval : public Component {
public:
    float life = 1;
    void Update() override {
        life -= engine().clock().deltaTime();
        if (life <= 0) world().Destroy(&gameObject());
    }
};
}  // namespace

DroneEngineLink::~DroneEngineLink() {
    // A link destroyed while current takes itself out, so drones fall back to engineOn instead of
    // following a dangling pointer.
    Forget(this);
}
DroneEngineLink* DroneEngineLink::Current() {
    return g_link;
}
void DroneEngineLink::SetCurrent(DroneEngineLink* link) {
    g_link = link;
}
void DroneEngineLink::Forget(DroneEngineLink* link) {
    // If B has already replaced A, forgetting A leaves B in place.
    if (g_link == link) g_link = nullptr;
}

struct DroneController::Impl {
    // Declared before gear so that it is destroyed after it: gear keeps a pointer to this
    // raycaster.
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> gear;
    PhysicsSystem* system = nullptr;
    btRigidBody* chassis = nullptr;
    // Checked together with chassis, because a rebuilt body could reuse the old address.
    uint64_t generation = 0;
    // Wheel mounts in the object's own frame, nose wheel first. They survive Teardown, so the gear
    // can be built again from them.
    std::vector<Vector3> gearTops;
    Ref<GameObject> rotor;
    bool skidsDown = false;
};

DroneController::DroneController() : impl_(std::make_unique<Impl>()) {}
DroneController::~DroneController() {
    Teardown();
}

void DroneController::Start() {
    EnsureGear();
}

void DroneController::OnDisable() {
    Teardown();
}

void DroneController::Teardown() {
    Impl& m = *impl_;
    // The action leaves the physics system before gear is freed, otherwise the next step would
    // call into a dead object. Repeated calls do nothing, as the pointers are already null.
    if (m.gear && m.system) PhysicsAccess::RemoveAction(*m.system, m.gear.get());
    m.gear.reset();
    m.system = nullptr;
    m.chassis = nullptr;
    m.generation = 0;
}

Rigidbody* DroneController::rigid() const {
    return GetComponent<Rigidbody>();
}

float DroneController::speed() const {
    Rigidbody* rb = rigid();
    return rb ? rb->velocity().magnitude() : 0.0f;
}

void DroneController::ToggleEngine() {
    if (DroneEngineLink* link = DroneEngineLink::Current())
        link->ToggleEngineSwitch();
    else
        engineOn = !engineOn;
}

bool DroneController::EngineRunning() const {
    DroneEngineLink* link = DroneEngineLink::Current();
    return link ? link->IsEngineOn() : engineOn;
}

bool DroneController::grounded() const {
    const Impl& m = *impl_;
    // Wheel contacts come from Bullet's latest vehicle update, while skidsDown comes from the last
    // Helicopter step.
    if (m.gear) {
        for (int i = 0; i < m.gear->getNumWheels(); ++i)
            if (m.gear->getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
        return false;
    }
    return m.skidsDown;
}

bool DroneController::EnsureGear() {
    Impl& m = *impl_;
    // True means the flight step may go on, not that gear exists: a helicopter passes here without
    // any. False means there is no physics body to fly yet.
    if (model != FlightModel::Aeroplane || m.gearTops.empty()) return true;
    Rigidbody* rb = rigid();
    if (!rb) return false;
    btRigidBody* chassis = PhysicsAccess::Body(*rb);
    if (!chassis) return false;
    uint64_t gen = PhysicsAccess::BodyGeneration(*rb);
    if (m.gear && m.generation == gen && m.chassis == chassis) return true;
    Teardown();
    m.system = PhysicsAccess::SystemOf(*rb);
    m.chassis = chassis;
    m.generation = gen;
    m.raycaster.system = m.system;
    m.raycaster.self = chassis;
    m.raycaster.layer = gameObject().layer();
    btRaycastVehicle::btVehicleTuning tuning;
    m.gear = std::make_unique<btRaycastVehicle>(tuning, chassis, &m.raycaster);
    // Axis indices for right, up and forward: x, y and z.
    m.gear->setCoordinateSystem(0, 1, 2);
    // Stops Bullet putting a parked aeroplane to sleep, which would leave the wheels and throttle
    // without effect.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    for (size_t i = 0; i < m.gearTops.size(); ++i) {
        // Bullet measures wheel mounts from the centre of mass. With MakeDrone's figures the nose
        // mount (0, 0.95, 3.0) less (0, 1.4, 0.3) becomes (0, -0.45, 2.7).
        btWheelInfo& info =
            m.gear->addWheel(ToBt(m.gearTops[i] - rb->centerOfMass()), btVector3(0, -1, 0),
                             btVector3(-1, 0, 0), kGearTravel, kGearRadius, tuning, i == 0);
        // Bullet takes this one length in centimetres: 0.25 m becomes 25.
        info.m_maxSuspensionTravelCm = kGearTravel * 100;
    }
    PhysicsAccess::AddAction(*rb, m.gear.get());
    return true;
}

void DroneController::ResetDrone(const Vector3& position, const Quaternion& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* rb = rigid()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    // Only the throttle is closed. rotor_, the engine switch and the stored inputs carry over, so
    // a running helicopter keeps its lift after a reset.
    throttle_ = 0;
    if (impl_->gear) impl_->gear->resetSuspension();
}

void DroneController::FixedUpdate() {
    Rigidbody* rb = rigid();
    if (!rb || !EnsureGear()) return;
    // Throttle, rotor and brake rates are worked out for a 0.02 s physics step; changing the step
    // elsewhere means changing this too.
    const float dt = 0.02f;
    const bool engine = EngineRunning();
    // Losing control does not stop the flight: a helicopter settles into a hover, and an aeroplane
    // flies on at its present throttle.
    if (!canControl) inputs_ = {};
    // Moves 0.01 a step, so a full spin-up or run-down takes 2 seconds.
    rotor_ = MoveTowards(rotor_, engine ? 1.0f : 0.0f, dt * 0.5f);
    if (model == FlightModel::Helicopter)
        Helicopter(dt, engine);
    else
        Aeroplane(dt, engine);
    // The read-out: every physics step, speed in m/s × 10.
    if (DroneEngineLink* link = DroneEngineLink::Current()) link->ReportSpeed(speed() * 10);
}

void DroneController::Helicopter(float dt, bool engine) {
    Rigidbody& rb = *rigid();
    Impl& m = *impl_;
    // Skids: a short look under the body.
    auto hit =
        Physics::Raycast(transform().position() + Vector3::up() * 0.3f, Vector3::down(), 0.6f,
                         LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    // The ray runs from 0.3 above the origin to 0.3 below it, and a first hit on its own body is
    // not ground.
    m.skidsDown = hit && hit->rigidbody != &rb;
    if (!engine) return;  // no rotor: no lift, no control; it sits or falls as it is
    const float g = std::fabs(Physics::gravity().y);
    const Vector3 up = transform().up();
    const Vector3 w = rb.angularVelocity();
    // The rotor inputs: tilt towards where it should go, yaw at the tail rotor's rate.
    const float yawDeg = transform().eulerAngles().y;
    // Yaw only, so tilt and drift are measured against the level heading and not against the
    // already tilted body.
    const Quaternion heading = Quaternion::Euler(0, yawDeg, 0);
    float tiltF = std::clamp(inputs_.forward, -1.0f, 1.0f) * maxTilt;
    float tiltS = std::clamp(inputs_.side, -1.0f, 1.0f) * maxTilt;
    // Let go, it leans against its drift and comes to a hover.
    const Vector3 vLocal = heading.inverse() * rb.velocity();
    // Drifting ahead at 4 m/s asks for -10 degrees, a lean backwards. With maxTilt 22 the lean
    // stops growing at 15.4 degrees, reached at about 6.2 m/s.
    if (std::fabs(inputs_.forward) < 0.05f)
        tiltF = std::clamp(-vLocal.z * 2.5f, -maxTilt * 0.7f, maxTilt * 0.7f);
    if (std::fabs(inputs_.side) < 0.05f)
        tiltS = std::clamp(-vLocal.x * 2.5f, -maxTilt * 0.7f, maxTilt * 0.7f);
    const Quaternion wantRot = heading * Quaternion::Euler(tiltF, 0, -tiltS);
    const Vector3 wantUp = wantRot * Vector3::up();
    // The cross product is the axis that turns up onto wantUp, with the sine of the angle as its
    // length, so it fades to zero as they line up.
    const Vector3 err = Vector3::Cross(up, wantUp);
    // A spring of 12 against damping of 5. Damping leaves out y because yaw has its own rate
    // control below.
    Vector3 acc = err * 12 - Vector3(w.x, 0, w.z) * 5;
    const float wantYaw = std::clamp(inputs_.yaw, -1.0f, 1.0f) * yawRate * kDeg2Rad;
    acc.y += (wantYaw - w.y) * 4;
    rb.AddTorque(acc, ForceMode::Acceleration);
    // Vertical movement: lift that holds the climb rate asked for (tilted lift also pushes
    // it along).
    const float wantVy = std::clamp(inputs_.vertical, -1.0f, 1.0f) * climbSpeed;
    const float vy = rb.velocity().y;
    // Dividing by up.y keeps the vertical share equal to the weight: at 22 degrees up.y is 0.93
    // and lift is 1.08 g. The floor of 0.5 stops lift growing without limit beyond 60 degrees.
    float lift = (g + (wantVy - vy) * 3) / std::max(up.y, 0.5f);
    // With g at 9.81, a full climb from a level hover asks for 9.81 + 6 * 3 = 27.8 and is cut to
    // 24.5. The lower bound means the rotor never pushes down, and scaling by rotor_ leaves a slow
    // rotor too weak to lift off.
    lift = std::clamp(lift, 0.0f, 2.5f * g) * rotor_;
    rb.AddForce(up * lift, ForceMode::Acceleration);
    // Air drag on the way along.
    Vector3 v = rb.velocity();
    rb.AddForce(Vector3(-v.x, 0, -v.z) * 0.25f, ForceMode::Acceleration);
    (void)dt;
}

void DroneController::Aeroplane(float dt, bool engine) {
    Rigidbody& rb = *rigid();
    Impl& m = *impl_;
    const float g = std::fabs(Physics::gravity().y);
    const Vector3 fwd = transform().forward(), up = transform().up(), right = transform().right();
    const Vector3 v = rb.velocity();
    const Vector3 w = rb.angularVelocity();
    const float air = Vector3::Dot(v, fwd);  // m/s along the nose
    const bool onGround = grounded();
    // Wheels roll free; the brakes hold it when the throttle is closed and it is slow.
    if (m.gear) {
        for (int i = 0; i < m.gear->getNumWheels(); ++i) {
            btWheelInfo& info = m.gear->getWheelInfo(i);
            info.m_suspensionStiffness = 40;
            info.m_wheelsDampingRelaxation = 4.5f;
            info.m_wheelsDampingCompression = 3;
            info.m_rollInfluence = 0.02f;
            info.m_frictionSlip = 1.6f;
            // Scaled by mass, like the brakes, so heavy and light aeroplanes sit alike on their
            // springs.
            info.m_maxSuspensionForce = rb.mass() * g * 6;
            m.gear->applyEngineForce(0, i);
            bool hold = throttle_ < 0.05f && std::fabs(air) < 3;
            // Bullet's brake is the largest impulse per step, hence dt. At 1500 kg each wheel gets
            // 15 when holding and 0.6 when rolling, a slight drag.
            m.gear->setBrake(hold ? rb.mass() * 0.5f * dt : 0.02f * rb.mass() * dt, i);
            m.gear->setSteeringValue(i == 0 ? -std::clamp(inputs_.yaw, -1.0f, 1.0f) * 0.2f * -1 : 0,
                                     i);
        }
    }
    if (!engine) {
        // With the engine off the step ends here: the throttle closes within a second, no thrust,
        // drag, lift or control torque is added, and stalled_ keeps its last value.
        throttle_ = MoveTowards(throttle_, 0, dt);
        return;
    }
    // Propeller: the throttle follows the up / down input; pull along the nose.
    throttle_ =
        std::clamp(throttle_ + std::clamp(inputs_.vertical, -1.0f, 1.0f) * 0.5f * dt, 0.0f, 1.0f);
    // The throttle moves by 0.5 a second and stays where it is left, so closed to full takes 2
    // seconds. Full pull is 0.45 g, or 4.41 at g = 9.81, which the squared drag below matches near
    // 61 m/s in level flight.
    rb.AddForce(fwd * (throttle_ * maxThrust * g * rotor_), ForceMode::Acceleration);
    // Drag, and the keel turning the flight path into the nose's way.
    rb.AddForce(fwd * (-air * std::fabs(air) * 0.0012f), ForceMode::Acceleration);
    const Vector3 sideV = right * Vector3::Dot(v, right);
    rb.AddForce(-sideV * 1.5f, ForceMode::Acceleration);
    // Lift: the weight at take-off speed, more with the nose up, little once stalled.
    const float vertAir = Vector3::Dot(v, up);
    // Sinking relative to the wings counts as a positive angle. The floor of 1 m/s keeps the angle
    // within 90 degrees when standing or moving backwards.
    const float aoa = std::atan2(-vertAir, std::max(air, 1.0f)) * kRad2Deg;  // degrees
    const float q = air > 0 ? (air / takeOffSpeed) * (air / takeOffSpeed) : 0;
    // At 30 m/s q is 1, so an angle of 3 degrees gives 1.25 times the weight. Lift stops growing
    // at 4.8 degrees and is gone at -12.
    float cl = std::clamp(1.0f + aoa / 12.0f, 0.0f, 1.4f);
    stalled_ = !onGround && air < stallSpeed;
    if (stalled_) cl *= 0.3f;
    // No lift at all on the ground below stall speed, which keeps the weight on the wheels during
    // the early run.
    if (!(onGround && air < stallSpeed)) rb.AddForce(up * (g * q * cl), ForceMode::Acceleration);
    // The stick asks for an attitude (nose up to 20 degrees, a bank up to 50); the controls
    // bite with the air over them. On the runway the nose comes up only near take-off speed.
    const float authority = std::clamp(air / takeOffSpeed, 0.0f, 1.2f);
    const Vector3 noseUp = Vector3::Cross(fwd, up);       // turns the nose up
    const Vector3 rollRight = Vector3::Cross(up, right);  // dips the right wing
    const float pitchNow = std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * kRad2Deg;
    // Positive with the right wing down. The arcsine folds back past vertical, so a 120 degree
    // bank flown level reads as 60.
    const float bankNow = std::asin(std::clamp(-right.y, -1.0f, 1.0f)) * kRad2Deg;
    float wantPitch = std::clamp(inputs_.pitch, -1.0f, 1.0f) * 20;
    // The nose is held level below 27 m/s; above that the stick may raise it to 12 degrees but not
    // push it down.
    if (onGround) wantPitch = air >= 0.9f * takeOffSpeed ? std::clamp(wantPitch, 0.0f, 12.0f) : 0;
    if (stalled_) wantPitch = -15;  // the nose drops
    const float wantBank = onGround ? 0 : std::clamp(inputs_.roll, -1.0f, 1.0f) * 50;
    // An error of 10 degrees asks for 20 degrees per second; from 17.5 degrees on, pitchRate caps
    // it.
    const float pitchRateNow =
        std::clamp((wantPitch - pitchNow) * 2, -pitchRate, pitchRate) * kDeg2Rad;
    const float rollRateNow =
        std::clamp((wantBank - bankNow) * 2.5f, -rollRate, rollRate) * kDeg2Rad;
    // A stall skips authority for pitch, so the nose drops at the full rate even with little air
    // over the tail.
    Vector3 want = noseUp * (pitchRateNow * (stalled_ ? 1.0f : authority)) +
                   rollRight * (rollRateNow * authority);
    // Banked, the nose follows the turn (the tail's work); the rudder adds to it.
    float turn =
        !onGround && air > 5 ? g * std::tan(std::clamp(bankNow * kDeg2Rad, -1.2f, 1.2f)) / air : 0;
    // The bank term above is the rate of a level balanced turn: 50 degrees at 30 m/s gives about
    // 0.39 rad/s. Its 5 m/s limit keeps the division from blowing up. On the ground the rudder
    // keeps at least half effect, so it still turns the nose at low speed.
    turn +=
        std::clamp(inputs_.yaw, -1.0f, 1.0f) * 0.3f * std::max(authority, onGround ? 0.5f : 0.0f);
    want += Vector3::up() * turn;
    Vector3 acc = (want - w) * 4;
    // Takes out the roll part so that the wheels alone decide how the body leans on the runway.
    if (onGround) acc = acc - rollRight * Vector3::Dot(acc, rollRight);
    rb.AddTorque(acc, ForceMode::Acceleration);
}

void DroneController::LateUpdate() {
    if (GameObject* r = impl_->rotor.get()) {
        float rate = model == FlightModel::Helicopter ? 1400.0f : 2400.0f;
        Vector3 axis = model == FlightModel::Helicopter ? Vector3::up() : Vector3::forward();
        // Scaling by rotor_ lets the blades gather speed and run down with the engine instead of
        // starting and stopping at once.
        r->transform().SetLocalRotation(
            r->transform().localRotation() *
            Quaternion::AngleAxis(rate * rotor_ * engine().clock().deltaTime(), axis));
    }
}

void DroneController::OnCollisionEnter(const Collision& c) {
    if (c.contacts.empty()) return;
    if (c.relativeVelocity.magnitude() < 2) return;  // a touch-down is no crash
    SpawnSparks(world(), c.contacts.front().point, transform().localScale());
}

GameObject* SpawnSparks(World& w, const Vector3& point, const Vector3& droneScale) {
    auto* go = w.Create("Sparks");
    go->transform().SetPosition(point);
    go->transform().SetLocalScale(droneScale * 2);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    // No steady stream: all 24 particles come from the single burst.
    ps->emissionRate = 0;
    ps->burstCount = 24;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 6 * std::max(droneScale.x, 0.1f);
    ps->startSize = 0.12f * 2 * std::max(droneScale.x, 0.1f);
    ps->startColor = Color::FromBytes(255, 210, 90);
    ps->endColor = Color(1, 0.4f, 0.1f, 0);
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.1f;
    ps->gravity = 1;
    // The 0.2 s emission plus the 0.5 s particle life ends before this second is up, so removal
    // cuts no spark short.
    go->AddComponent<TimedRemoval>()->life = 1;
    return go;
}

// ---------------------------------------------------------------- building

namespace {
GameObject* Piece(World& w, GameObject* parent, const char* name, MeshPtr mesh, Vector3 at, Color c,
                  Quaternion rot = Quaternion::identity()) {
    auto* go = w.Create(name, &parent->transform());
    // Copied once at creation, so the parent's layer must be set before its pieces are made.
    go->SetLayer(parent->layer());
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(rot);
    // A null mesh leaves a bare node, used as a pivot for the blades and as a holder for the
    // skids' collider.
    if (mesh) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->color = c;
    }
    return go;
}
}  // namespace

DroneController* MakeDrone(World& w, const DroneDesc& d, const Vector3& position,
                           const Quaternion& rotation) {
    auto* root = w.Create(d.name);
    root->SetLayer(d.layer);
    root->tag = "Player";
    root->transform().SetPositionAndRotation(position, rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(std::max(d.mass, 50.0f));
    rb->SetAngularDrag(1.0f);
    auto* dc = root->AddComponent<DroneController>();
    dc->model = d.model;
    const Color glass = Color::FromBytes(60, 90, 120);
    if (d.model == FlightModel::Helicopter) {
        rb->SetCenterOfMass({0, 0.9f, 0});
        auto* body = root->AddComponent<BoxCollider>();
        body->size = {1.8f, 1.6f, 3.6f};
        body->center = {0, 1.15f, 0.2f};
        auto* skids = Piece(w, root, "Skids", nullptr, {}, d.trim);
        auto* sc = skids->AddComponent<BoxCollider>();
        sc->size = {2.0f, 0.3f, 3.0f};
        sc->center = {0, 0.15f, 0};
        Piece(w, root, "Cabin", Primitives::Box({1.8f, 1.6f, 3.6f}), {0, 1.15f, 0.2f}, d.paint);
        Piece(w, root, "Window", Primitives::Box({1.7f, 0.8f, 0.3f}), {0, 1.45f, 1.9f}, glass);
        Piece(w, root, "Tail", Primitives::Box({0.35f, 0.4f, 4.2f}), {0, 1.5f, -3.6f}, d.paint);
        Piece(w, root, "Fin", Primitives::Box({0.1f, 1.1f, 0.6f}), {0, 2.0f, -5.5f}, d.trim);
        Piece(w, root, "SkidL", Primitives::Box({0.1f, 0.1f, 3.0f}), {-0.9f, 0.05f, 0}, d.trim);
        Piece(w, root, "SkidR", Primitives::Box({0.1f, 0.1f, 3.0f}), {0.9f, 0.05f, 0}, d.trim);
        Piece(w, root, "Mast", Primitives::Box({0.15f, 0.5f, 0.15f}), {0, 2.2f, 0.2f}, d.trim);
        auto* rotor = Piece(w, root, "Rotor", nullptr, {0, 2.5f, 0.2f}, d.trim);
        Piece(w, rotor, "BladeA", Primitives::Box({9.0f, 0.05f, 0.3f}), {}, d.trim);
        Piece(w, rotor, "BladeB", Primitives::Box({0.3f, 0.05f, 9.0f}), {}, d.trim);
        // The blades hang under this pivot, so LateUpdate turns them all by rotating one object.
        dc->impl_->rotor = Ref<GameObject>(rotor);
    } else {
        rb->SetCenterOfMass({0, 1.4f, 0.3f});
        auto* body = root->AddComponent<BoxCollider>();
        body->size = {1.3f, 1.3f, 8.0f};
        body->center = {0, 1.6f, 0};
        auto* wings = Piece(w, root, "Wings", Primitives::Box({11.0f, 0.15f, 1.8f}),
                            {0, 1.5f, 0.6f}, d.paint);
        wings->AddComponent<BoxCollider>()->size = {11.0f, 0.15f, 1.8f};
        Piece(w, root, "Fuselage", Primitives::Box({1.3f, 1.3f, 8.0f}), {0, 1.6f, 0}, d.paint);
        Piece(w, root, "Canopy", Primitives::Box({0.9f, 0.6f, 1.6f}), {0, 2.45f, 1.2f}, glass);
        Piece(w, root, "Stabiliser", Primitives::Box({3.6f, 0.1f, 1.0f}), {0, 1.8f, -3.6f}, d.trim);
        Piece(w, root, "Fin", Primitives::Box({0.1f, 1.4f, 1.1f}), {0, 2.5f, -3.6f}, d.trim);
        auto* prop = Piece(w, root, "Rotor", nullptr, {0, 1.6f, 4.1f}, d.trim);
        Piece(w, prop, "Blade", Primitives::Box({2.4f, 0.2f, 0.06f}), {}, d.trim);
        dc->impl_->rotor = Ref<GameObject>(prop);
        // Landing gear: nose wheel ahead, mains under the wings; the body rests level on them.
        const float top = 0.95f;
        // The nose wheel must stay first, since index 0 is the one that steers. The mounts lie at
        // belly height, 1.6 - 0.65 = 0.95, and an unloaded wheel reaches 0.25 + 0.35 = 0.6 below
        // them.
        dc->impl_->gearTops = {{0, top, 3.0f}, {-1.4f, top, -0.2f}, {1.4f, top, -0.2f}};
        // The drawn wheels are fixed to the body at half the suspension travel and do not follow
        // Bullet's wheels up and down.
        for (const Vector3& t : dc->impl_->gearTops)
            Piece(w, root, "Wheel", Primitives::Cylinder(kGearRadius, 0.2f, 14),
                  t + Vector3::down() * (kGearTravel * 0.5f + 0.0f), Color::FromBytes(25, 25, 25),
                  Quaternion::Euler(0, 0, 90));
    }
    return dc;
}

}  // namespace eng
