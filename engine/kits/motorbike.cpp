/*
 * Simulates a motorbike as a two-wheeled Bullet raycast vehicle that a computed torque keeps
 * upright. SetPlayerInputs stores the rider's wishes; FixedUpdate takes them over, chooses gear
 * and drive force, lets Balance lean or pitch the body, steers the front wheel from the lean that
 * results, and handles crashes and resets. EnsureVehicle has to succeed first in each step,
 * because the Bullet vehicle is tied to one particular physics body and is rebuilt when that body
 * changes. LateUpdate places the wheel models and refreshes `grounded`, which Balance reads in
 * later steps. MakeMotorbike builds the object with the named parts the lookups expect.
 */
#include "engine/kits/motorbike.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/wheel_raycaster.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace eng {

namespace {

// Overall ratios (engine turns per wheel turn) of the six gears.
constexpr float kRatios[6] = {8.3f, 6.0f, 4.6f, 3.7f, 3.1f, 2.7f};
constexpr float kSuspension = 0.2f;  // metres of spring travel

}  // namespace

// Holds the Bullet side of the bike. The vehicle keeps a pointer to the raycaster, so the
// raycaster is declared first and thereby destroyed after it. The chassis and system pointers are
// borrowed and belong to the current generation only.
struct Motorbike::Impl {
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    PhysicsSystem* system = nullptr;
    btRigidBody* chassis = nullptr;
    // Compared along with the chassis pointer, since a new body could be given the address of an
    // old one.
    uint64_t generation = 0;
    Ref<Rigidbody> body;
    Ref<GameObject> front, rear;  // wheel hubs at rest: the suspension tops, and the models
    Ref<GameObject> frontModel, rearModel;
    Vector3 frontTop, rearTop;  // local suspension tops
    float radius = 0.33f;
    // Safe poses: the latest and the one before it (half a second apart).
    Vector3 safePos[2];
    Quaternion safeRot[2];
    int safeCount = 0;
    float safeClock = 0;
};

Motorbike::Motorbike() : impl_(std::make_unique<Impl>()) {}
Motorbike::~Motorbike() {
    Teardown();
}

// Fills both safe slots with the starting pose, so a crash before the first recorded pose still
// has somewhere to return to.
void Motorbike::Awake() {
    impl_->safePos[0] = impl_->safePos[1] = transform().position();
    impl_->safeRot[0] = impl_->safeRot[1] = Quaternion::Euler(0, transform().eulerAngles().y, 0);
}

void Motorbike::Start() {
    EnsureVehicle();
}

void Motorbike::OnDisable() {
    Teardown();
}

void Motorbike::OnDestroy() {
    Teardown();
}

// The action is removed from the physics system before the vehicle is freed; otherwise the next
// step would call into a deleted object. Running it twice does no harm, which matters because
// disabling, destroying and the destructor all come here. With the vehicle gone, the next
// EnsureVehicle builds a new one.
void Motorbike::Teardown() {
    Impl& m = *impl_;
    if (m.vehicle && m.system) PhysicsAccess::RemoveAction(*m.system, m.vehicle.get());
    m.vehicle.reset();
    m.chassis = nullptr;
    m.system = nullptr;
    m.generation = 0;
}

// Before the vehicle has been built the cached body is empty, so the component is looked up
// instead.
Rigidbody* Motorbike::rigid() const {
    if (Rigidbody* rb = impl_->body.get()) return rb;
    return GetComponent<Rigidbody>();
}

// Nothing moves here: the values stay until the next call, and FixedUpdate copies them only while
// canControl is set and externallyControlled is not.
void Motorbike::SetPlayerInputs(float throttle, float brake, float steer, float pitch) {
    playerThrottle_ = std::clamp(throttle, 0.0f, 1.0f);
    playerBrake_ = std::clamp(brake, 0.0f, 1.0f);
    playerSteer_ = std::clamp(steer, -1.0f, 1.0f);
    playerPitch_ = std::clamp(pitch, -1.0f, 1.0f);
}

namespace {
// The mounts are found by name, so the names used below must match those of the parts
// MakeMotorbike creates.
Transform* Child(const Component& c, const char* name) {
    return c.transform().Find(name);
}
}  // namespace

Transform* Motorbike::riderMount() const {
    return Child(*this, "RiderMount");
}
Transform* Motorbike::grip(bool left) const {
    return Child(*this, left ? "GripL" : "GripR");
}
Transform* Motorbike::footPeg(bool left) const {
    return Child(*this, left ? "PegL" : "PegR");
}
Transform* Motorbike::eventPoint() const {
    return Child(*this, "EventPoint");
}

// Returns true once a vehicle exists for the present physics body, building it when needed. A
// missing rigidbody, wheel hub or Bullet body gives false, and FixedUpdate simply tries again at
// its next step.
bool Motorbike::EnsureVehicle() {
    Impl& m = *impl_;
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !m.front || !m.rear) {
        if (rb && (!m.front || !m.rear)) {
            m.front = Ref<GameObject>(gameObject().FindChild("FrontWheel"));
            m.rear = Ref<GameObject>(gameObject().FindChild("RearWheel"));
        }
        if (!rb || !m.front || !m.rear) return false;
    }
    btRigidBody* chassis = PhysicsAccess::Body(*rb);
    if (!chassis) return false;
    uint64_t generation = PhysicsAccess::BodyGeneration(*rb);
    // The usual path: same body, same generation, nothing to rebuild.
    if (m.vehicle && m.generation == generation && m.chassis == chassis) return true;
    Teardown();
    m.system = PhysicsAccess::SystemOf(*rb);
    m.chassis = chassis;
    m.generation = generation;
    m.body = rb;
    m.raycaster.system = m.system;
    m.raycaster.self = chassis;
    m.raycaster.layer = gameObject().layer();
    btRaycastVehicle::btVehicleTuning tuning;
    m.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, &m.raycaster);
    // Tells Bullet that x is right, y is up and z is forward.
    m.vehicle->setCoordinateSystem(0, 1, 2);
    // Bullet puts a resting body to sleep, and engine force alone would not wake it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    const Vector3 com = rb->centerOfMass();
    m.frontTop = transform().InverseTransformPoint(m.front->transform().position());
    m.rearTop = transform().InverseTransformPoint(m.rear->transform().position());
    for (int i = 0; i < 2; ++i) {
        const Vector3 top = i == 0 ? m.frontTop : m.rearTop;
        // Bullet places wheels relative to the centre of mass, hence the subtraction: for a bike
        // from MakeMotorbike with 0.33 m wheels, a hub 0.569 high and a centre at 0.45 give 0.119.
        // Wheel 0 is the front and wheel 1 the rear, an order the rest of the code counts on.
        btWheelInfo& info =
            m.vehicle->addWheel(ToBt(top - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                kSuspension, m.radius, tuning, i == 0);
        // Bullet takes this in centimetres, so 0.2 m becomes 20 and the spring may use its whole
        // length.
        info.m_maxSuspensionTravelCm = kSuspension * 100;
    }
    PhysicsAccess::AddAction(*rb, m.vehicle.get());
    return true;
}

bool Motorbike::frontGrounded() const {
    return impl_->vehicle && impl_->vehicle->getWheelInfo(0).m_raycastInfo.m_isInContact;
}
bool Motorbike::rearGrounded() const {
    return impl_->vehicle && impl_->vehicle->getWheelInfo(1).m_raycastInfo.m_isInContact;
}

// Measured in the vertical plane across the heading: 0 is upright, positive leans right, and an
// overturned bike reads beyond 90 degrees either way.
float Motorbike::leanAngle() const {
    const Vector3 up = transform().up();
    Vector3 fwd = transform().forward();
    Vector3 fwdH = Vector3(fwd.x, 0, fwd.z).normalized();
    Vector3 rightH = Vector3::Cross(Vector3::up(), fwdH);  // +X for +Z forward
    return std::atan2(Vector3::Dot(up, rightH), up.y) * kRad2Deg;
}

void Motorbike::FixedUpdate() {
    if (!EnsureVehicle()) return;
    Impl& m = *impl_;
    btRaycastVehicle& v = *m.vehicle;
    Rigidbody& rb = *m.body;
    const float dt = 0.02f;
    m.raycaster.layer = gameObject().layer();

    // When externallyControlled is set, the four input fields are left as other code wrote them.
    if (!externallyControlled) {
        if (canControl) {
            throttleInput = playerThrottle_;
            brakeInput = playerBrake_;
            steerInput = playerSteer_;
            pitchInput = playerPitch_;
        } else {
            throttleInput = 0;
            brakeInput = 1;
            steerInput = 0;
            pitchInput = 0;
        }
    }
    const Vector3 vel = rb.velocity();
    const Vector3 fwd = transform().forward();
    const float forwardSpeed = Vector3::Dot(vel, fwd);  // m/s
    speed = vel.magnitude() * 3.6f * 20;

    float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
    float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    if (crash) {
        throttle = 0;
        brake = 0.3f;
    }

    // Gears from the rear wheel's turn rate.
    const float wheelRpm = std::fabs(forwardSpeed) / (2 * kPi * m.radius) * 60;
    engineRpm_ = wheelRpm * kRatios[gear_];
    // At most one shift a step. The bike shifts down only when the lower gear would turn below 60%
    // of shiftUpRPM; were that 8000, it goes up at 8000 and comes back at 4800, so it doesn't
    // flicker between two gears.
    if (engineRpm_ > shiftUpRPM && gear_ < 5)
        ++gear_;
    else if (gear_ > 0 && wheelRpm * kRatios[gear_ - 1] < shiftUpRPM * 0.6f)
        --gear_;
    engineRpm_ = std::max(wheelRpm * kRatios[gear_], 800.0f);
    // Above the lowest gear the pull falls with the ratio: shiftPower in full at index 1, and 2.7
    // / 6.0 = 0.45 of it in the highest.
    const float pull = gear_ == 0 ? power : shiftPower * kRatios[gear_] / kRatios[1];
    const float top = std::max(maxSpeedKmh, 1.0f) / 3.6f;
    // Fades the drive out over the last 8% of top speed. With a top of 50 m/s it is 1 up to 46,
    // 0.5 at 48 and 0 at 50.
    const float limiter = std::clamp((top - forwardSpeed) / (0.08f * top), 0.0f, 1.0f);
    float drive = throttle * pull * limiter;
    float brakeN = 0;
    if (brake > 0.05f) {
        if (forwardSpeed < 0.5f && throttle < 0.05f && !crash) {
            // At a standstill the brake backs the bike up, slowly.
            drive = forwardSpeed > -2.0f ? -0.25f * power * brake : 0;
        } else {
            drive = 0;
            // Away from standstill the brake wins over the throttle, since the drive has just been
            // set to 0.
            brakeN = brake * brakeForce;
        }
    }

    const float wheelbase = (m.frontTop - m.rearTop).magnitude();
    Balance(dt, forwardSpeed);
    // The front wheel follows the lean: the turn a lean of this much holds at this speed.
    const float lean = leanAngle() * kDeg2Rad;
    const float v2 = std::max(forwardSpeed * forwardSpeed, 1.0f);
    // Steady-turn geometry: tan(steer) = wheelbase * g * tan(lean) / v². A 1.4 m wheelbase leaning
    // 30 degrees at 10 m/s gives about 4.5 degrees. The floor of 1 on v² keeps the division finite
    // near standstill.
    float steer = std::atan(wheelbase * 9.81f * std::tan(lean) / v2) * kRad2Deg;
    // The steering lock is full up to 6 m/s, half at 12 m/s, and never less than 15%.
    const float lock =
        lowSpeedSteer * std::clamp(6.0f / std::max(std::fabs(forwardSpeed), 1.0f), 0.15f, 1.0f);
    // At a crawl the small v² would turn a slight lean into a large angle, so the rider steers
    // directly.
    if (std::fabs(forwardSpeed) < 3) steer = steerInput * lowSpeedSteer;
    if (crash) steer = 0;
    steer = std::clamp(steer, -lock, lock);
    // Turns at most 2.4 degrees a step, which smooths the switch between the two steering rules.
    steerNow_ = MoveTowards(steerNow_, steer, 120 * dt);

    for (int i = 0; i < 2; ++i) {
        btWheelInfo& info = v.getWheelInfo(i);
        info.m_suspensionStiffness = 60;
        info.m_wheelsDampingRelaxation = 5;
        info.m_wheelsDampingCompression = 3.5f;
        // With no roll influence, Bullet's sideways tyre forces don't tip the body, which leaves
        // the lean to Balance.
        info.m_rollInfluence = 0;
        info.m_frictionSlip = tireGrip;
        info.m_maxSuspensionForce = rb.mass() * 9.81f * 8;
        const bool rear = i == 1;
        float engine = rear ? drive : 0;
        // Bullet takes the brake as an impulse per step, hence the dt, and each wheel gets half:
        // 3000 N becomes 30 N·s at either end.
        float wheelBrake = brakeN * 0.5f * dt;
        if (engine == 0 && wheelBrake == 0) wheelBrake = 2.0f * dt;  // rolling resistance
        v.applyEngineForce(engine, i);
        // A driven wheel gets no brake value; only a wheel without engine force is slowed.
        v.setBrake(engine != 0 ? 0 : wheelBrake, i);
        v.setSteeringValue(i == 0 ? steerNow_ * kDeg2Rad : 0, i);
    }

    // No runaway spins after a hard hit.
    btRigidBody& chassis = *m.chassis;
    btVector3 w = chassis.getAngularVelocity();
    // Scales the spin back to 10 rad/s and keeps its axis: 25 rad/s is multiplied by 0.4.
    if (w.length() > 10) chassis.setAngularVelocity(w * (10 / w.length()));

    TrackSafePose(dt);
    if (crash) {
        crashTimer_ += dt;
        if (crashTimer_ >= crashRestTime) {
            // Returns to the older of the two poses when both were recorded, because the latest
            // may lie right before whatever caused the crash.
            const int i = m.safeCount > 1 ? 1 : 0;
            ResetBike(m.safePos[i], m.safeRot[i]);
        }
    } else {
        crashTimer_ = 0;
    }
}

// Works out one torque for the step: the angular acceleration wanted, turned into torque through
// the inertia, less what the springs already apply. FixedUpdate calls it only after EnsureVehicle
// has succeeded, since it uses the body and vehicle unchecked.
void Motorbike::Balance(float dt, float forwardSpeed) {
    Impl& m = *impl_;
    Rigidbody& rb = *m.body;
    btRigidBody& ch = *m.chassis;
    const Vector3 up = transform().up();
    const Vector3 fwd = transform().forward();
    const Vector3 fwdH = Vector3(fwd.x, 0, fwd.z).normalized();
    // Pointing straight up or down, the bike has no heading to balance about.
    if (fwdH == Vector3::zero()) return;
    const Vector3 rightH = Vector3::Cross(Vector3::up(), fwdH);
    const Vector3 w = rb.angularVelocity();
    if (crash) {
        // Nobody holds it up: it tips over to the side it leans to.
        if (grounded && std::fabs(leanAngle()) < 60) {
            float side = leanAngle() >= 0 ? 1.0f : -1.0f;
            rb.AddTorque(Vector3::Cross(up, rightH * side).normalized() * 6,
                         ForceMode::Acceleration);
        }
        return;
    }
    // The turn the springs give the body (they push up at contacts off to the side when it
    // leans, and under the ends when it pitches): the rider's weight answers it.
    const btVector3 com = ch.getCenterOfMassPosition();
    // Sums lever arm times suspension force for the wheels in contact, using the contacts and
    // forces of Bullet's last update.
    Vector3 springs;
    for (int i = 0; i < m.vehicle->getNumWheels(); ++i) {
        const btWheelInfo& info = m.vehicle->getWheelInfo(i);
        if (!info.m_raycastInfo.m_isInContact) continue;
        btVector3 r = info.m_raycastInfo.m_contactPointWS - com;
        btVector3 f = info.m_raycastInfo.m_contactNormalWS * info.m_wheelsSuspensionForce;
        springs += FromBt(r.cross(f));
    }
    const btMatrix3x3 inertia = ch.getInvInertiaTensorWorld().inverse();
    // Because the inertia is multiplied in here, the gains below are accelerations and act alike
    // on light and heavy bikes.
    auto torqueFor = [&](const Vector3& alpha) { return FromBt(inertia * ToBt(alpha)); };
    // Roll: towards the lean asked for (less at low speed).
    const float speedShare = std::clamp(std::fabs(forwardSpeed) / 8.0f, 0.2f, 1.0f);
    const float wantLean = steerInput * maxLean * speedShare * kDeg2Rad;
    const Vector3 wantUp = Vector3::up() * std::cos(wantLean) + rightH * std::sin(wantLean);
    const float rollErr = Vector3::Dot(Vector3::Cross(up, wantUp), fwdH);
    // A spring and damper about the heading. Upright with 30 degrees wanted to the right, rollErr
    // is -0.5 and the acceleration -45 rad/s², which tips it right. The damping of 18 lies just
    // under the critical 2 * sqrt(90), about 19, so it settles with hardly any overshoot.
    Vector3 torque = torqueFor(fwdH * (90 * rollErr - 18 * Vector3::Dot(w, fwdH))) -
                     fwdH * Vector3::Dot(springs, fwdH);
    // Pitch: a wheelie needs the rear wheel down, a stoppie the front; in the air the rider
    // damps the pitching.
    const Vector3 rightAxis = transform().right();
    const float pitch = pitchInput;
    if (std::fabs(pitch) > 0.05f &&
        ((pitch > 0 && rearGrounded()) || (pitch < 0 && frontGrounded()))) {
        const float want = pitch * wheelieAngle * kDeg2Rad;
        const Vector3 wantFwd = fwdH * std::cos(want) + Vector3::up() * std::sin(want);
        // The same kind of error as for roll, about the bike's right axis; a positive pitch lifts
        // the nose, so the error comes out negative.
        const float err = Vector3::Dot(Vector3::Cross(fwd, wantFwd), rightAxis);
        torque += torqueFor(rightAxis * (20 * err - 8 * Vector3::Dot(w, rightAxis))) -
                  rightAxis * (Vector3::Dot(springs, rightAxis) * 1.05f);
    } else if (!grounded) {
        // In the air only the pitching rate is damped, with no angle being aimed for. On the
        // ground without pitch input neither branch runs and the springs level the bike.
        torque += torqueFor(rightAxis * (-3 * Vector3::Dot(w, rightAxis)));
    }
    ch.applyTorque(ToBt(torque));
    ch.activate(true);
    (void)dt;
}

// Records a pose at most every half second, and only with both wheels down and the bike within
// about 32 degrees of upright. While these fail the clock keeps running, so the next good step
// records at once.
void Motorbike::TrackSafePose(float dt) {
    Impl& m = *impl_;
    if (crash) return;
    m.safeClock += dt;
    if (m.safeClock < 0.5f) return;
    if (!(frontGrounded() && rearGrounded()) || transform().up().y < 0.85f) return;
    m.safeClock = 0;
    m.safePos[1] = m.safePos[0];
    m.safeRot[1] = m.safeRot[0];
    // Raised by 0.1 m and stored with its yaw alone, so a reset drops the bike lightly onto its
    // wheels, upright.
    m.safePos[0] = transform().position() + Vector3::up() * 0.1f;
    m.safeRot[0] = Quaternion::Euler(0, transform().eulerAngles().y, 0);
    m.safeCount = std::min(m.safeCount + 1, 2);
}

Vector3 Motorbike::safePosition() const {
    return impl_->safePos[impl_->safeCount > 1 ? 1 : 0];
}
Quaternion Motorbike::safeRotation() const {
    return impl_->safeRot[impl_->safeCount > 1 ? 1 : 0];
}

// Stops all motion as well as moving the bike, since leftover speed would carry on at the new
// pose.
void Motorbike::ResetBike(const Vector3& position, const Quaternion& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* rb = rigid()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    crash = false;
    crashTimer_ = 0;
    gear_ = 0;
    steerNow_ = 0;
    if (impl_->vehicle) {
        // Spring lengths and contact flags still describe the old place; clearing them makes both
        // wheels read as off the ground until Bullet casts its rays again.
        impl_->vehicle->resetSuspension();
        for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i)
            impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact = false;
    }
}

void Motorbike::Update() {
    if (AudioSource* s = engineSound.get()) {
        // At half of shiftUpRPM revs is 0.5, giving volume 0.65 and pitch 1.1. Volume stops rising
        // at 1, pitch only at 1.2.
        float revs = std::clamp(engineRpm_ / std::max(shiftUpRPM, 1.0f), 0.0f, 1.2f);
        s->volume = crash ? 0 : 0.4f + 0.5f * std::min(revs, 1.0f);
        s->pitch = 0.7f + 0.8f * revs;
        if (!crash && !s->isPlaying()) {
            s->loop = true;
            s->Play();
        } else if (crash && s->isPlaying()) {
            s->Stop();
        }
    }
}

void Motorbike::LateUpdate() {
    Impl& m = *impl_;
    if (Rigidbody* rb = rigid()) speed = rb->velocity().magnitude() * 3.6f * 20;
    if (!m.vehicle) return;
    grounded = frontGrounded() || rearGrounded();
    GameObject* models[2] = {m.frontModel.get(), m.rearModel.get()};
    const Vector3 tops[2] = {m.frontTop, m.rearTop};
    for (int i = 0; i < 2; ++i) {
        if (!models[i]) continue;
        const btWheelInfo& info = m.vehicle->getWheelInfo(i);
        // A wheel in the air hangs at the full spring length; one in contact uses the length
        // Bullet found.
        float len =
            info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : kSuspension;
        Vector3 centre = transform().TransformPoint(tops[i] + Vector3::down() * len);
        // Rolling turns the model about its axle and steering turns the front one about the
        // vertical, both on top of the chassis rotation.
        Quaternion turn = Quaternion::Euler(info.m_rotation * kRad2Deg, i == 0 ? steerNow_ : 0, 0);
        models[i]->transform().SetPositionAndRotation(centre, transform().rotation() * turn);
    }
}

// ---------------------------------------------------------------- building

namespace {
GameObject* Part(World& w, GameObject* parent, const char* name, Vector3 at) {
    auto* go = w.Create(name, &parent->transform());
    go->SetLayer(parent->layer());
    go->transform().SetLocalPosition(at);
    return go;
}
// Adds a purely visual part, with no collider.
void Look(World& w, GameObject* parent, const char* name, MeshPtr mesh, Vector3 at, Color c,
          Quaternion rot = Quaternion::identity()) {
    auto* go = Part(w, parent, name, at);
    go->transform().SetLocalRotation(rot);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = c;
}
}  // namespace

// The minimum mass, wheel radius and wheelbase keep a careless description from giving a body the
// simulation can't handle.
Motorbike* MakeMotorbike(World& w, const MotorbikeDesc& d, const Vector3& position,
                         const Quaternion& rotation) {
    auto* bike = w.Create(d.name);
    bike->SetLayer(d.layer);
    bike->transform().SetPositionAndRotation(position, rotation);
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetMass(std::max(d.mass, 20.0f));
    rb->SetCenterOfMass({0, 0.45f, 0});
    rb->SetAngularDrag(0.5f);
    const float r = std::max(d.wheelRadius, 0.15f);
    const float half = std::max(d.wheelbase, 0.6f) * 0.5f;
    // The frame: narrow (the rider's legs hang either side) and high off the ground.
    auto* frame = Part(w, bike, "Frame", {0, 0.66f, 0});
    // The only collider on the bike: the wheels touch the ground through the vehicle's rays. A 1.4
    // m wheelbase makes the box 1.2 m long.
    frame->AddComponent<BoxCollider>()->size = {0.2f, 0.4f, half * 2 - 0.2f};
    Look(w, bike, "Tank", Primitives::Box({0.3f, 0.25f, 0.55f}), {0, 0.85f, 0.2f}, d.paint);
    Look(w, bike, "Seat", Primitives::Box({0.26f, 0.08f, 0.55f}), {0, d.seatHeight - 0.04f, -0.25f},
         d.trim);
    Look(w, bike, "Engine", Primitives::Box({0.32f, 0.3f, 0.45f}), {0, 0.5f, 0}, d.trim);
    Look(w, bike, "Fairing", Primitives::Box({0.34f, 0.35f, 0.2f}), {0, 0.95f, half - 0.15f},
         d.paint);
    Look(w, bike, "Forks", Primitives::Box({0.08f, 0.6f, 0.08f}), {0, 0.7f, half - 0.05f}, d.trim,
         Quaternion::Euler(-20, 0, 0));
    Look(w, bike, "Handlebar", Primitives::Box({0.62f, 0.04f, 0.04f}), {0, 1.0f, half - 0.35f},
         d.trim);
    Look(w, bike, "Tail", Primitives::Box({0.22f, 0.12f, 0.35f}), {0, 0.85f, -half + 0.2f},
         d.paint);
    const float top = r + kSuspension * 0.6f + 0.02f;  // suspension tops: a little sag at rest
    // The hubs are empty markers for the spring tops, not wheel centres; the visible wheels are
    // separate objects that LateUpdate moves.
    Part(w, bike, "FrontWheel", {0, top + r * 0.3f, half});
    Part(w, bike, "RearWheel", {0, top + r * 0.3f, -half});
    auto wheelModel = [&](const char* name) {
        auto* go = w.Create(name);
        go->SetLayer(d.layer);
        auto* tyre = Part(w, go, "Tyre", {});
        tyre->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
        auto* mr = tyre->AddComponent<MeshRenderer>();
        mr->mesh = Primitives::Cylinder(r, 0.12f, 18);
        mr->color = Color::FromBytes(25, 25, 25);
        // Slightly wider than the tyre, so it shows on both sides and makes the rolling visible.
        Look(w, go, "Spoke", Primitives::Box({0.13f, r * 1.6f, 0.05f}), {}, d.paint);
        go->transform().SetParent(&bike->transform(), false);
        return go;
    };
    auto* mb = bike->AddComponent<Motorbike>();
    // addWheel copies the radius, so it has to be set before the vehicle is built.
    mb->impl_->radius = r;
    mb->impl_->front = Ref<GameObject>(bike->FindChild("FrontWheel"));
    mb->impl_->rear = Ref<GameObject>(bike->FindChild("RearWheel"));
    mb->impl_->frontModel = Ref<GameObject>(wheelModel("FrontWheelModel"));
    mb->impl_->rearModel = Ref<GameObject>(wheelModel("RearWheelModel"));
    // A 1.8 m figure at scale 0.8 has its hips 0.78 m above its feet.
    Part(w, bike, "RiderMount", {0, d.seatHeight + 0.05f - 0.784f, -0.2f});
    // The grips sit just inside the ends of the handlebar, which reaches 0.31 m to each side.
    Part(w, bike, "GripL", {-0.28f, 1.0f, half - 0.35f});
    Part(w, bike, "GripR", {0.28f, 1.0f, half - 0.35f});
    Part(w, bike, "PegL", {-0.2f, 0.4f, -0.15f});
    Part(w, bike, "PegR", {0.2f, 0.4f, -0.15f});
    Part(w, bike, "EventPoint", {0, 0.66f, half - 0.05f});
    return mb;
}

}  // namespace eng
