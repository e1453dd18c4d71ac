#include "engine/kits/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/kits/wheel_raycaster.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr float kMaxLinearSpeed = 200;  // m/s: nothing in the game goes faster

// A wheel of the Bullet vehicle, read in place: Bullet's own accessor is a call into its
// library, and the wheels are read many times a step and a frame.
btWheelInfo& WheelInfo(btRaycastVehicle& v, int index) {
    return v.m_wheelInfo[index];
}

// Where `t`'s origin is in the space of `car` above it: the car's world pose and everything
// above the car are left out, so a wheel hung on the car costs its local position rather than
// the walk to the root and back. False when `t` is not (or no longer) below the car.
bool OriginInCar(const Transform& t, const Transform& car, Vector3& point) {
    if (&t == &car) {
        point = Vector3::zero();
        return true;
    }
    point = t.localPosition();
    for (const Transform* at = t.parent(); at != &car; at = at->parent()) {
        if (!at) return false;
        point = at->localRotation() * Vector3::Scale(at->localScale(), point) + at->localPosition();
    }
    return true;
}

// The rotation from the car's frame to that of `t` below it; false when `t` is not below it.
bool RotationInCar(const Transform& t, const Transform& car, Quaternion& rotation) {
    rotation = Quaternion::identity();
    for (const Transform* at = &t; at != &car; at = at->parent()) {
        if (!at) return false;
        rotation = at->localRotation() * rotation;
    }
    return true;
}

// One transform's local pose undone: a point in its parent's space into its own.
struct LocalInverse {
    Quaternion rotation;  // inverse of the local rotation
    Vector3 position;
    Vector3 scale;  // reciprocal of the local scale (0 for a flat axis)

    explicit LocalInverse(const Transform& t)
        : rotation(t.localRotation().inverse()), position(t.localPosition()) {
        auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
        const Vector3& s = t.localScale();
        scale = {inv(s.x), inv(s.y), inv(s.z)};
    }
    Vector3 operator()(const Vector3& p) const {
        return Vector3::Scale(rotation * (p - position), scale);
    }
};

// A car-space point in the space of `t`, which is below the car.
Vector3 CarPointToLocal(const Transform& t, const Transform& car, const Vector3& point) {
    if (&t == &car) return point;
    return LocalInverse(t)(CarPointToLocal(*t.parent(), car, point));
}
}  // namespace

struct VehicleController::Impl {
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    PhysicsSystem* system = nullptr;
    btRigidBody* chassis = nullptr;
    uint64_t generation = 0;
    Ref<Rigidbody> body;
    std::vector<Ref<VehicleWheel>> wheelRefs;
    std::vector<float> restLength;    // metres, per wheel
    std::vector<Vector3> connection;  // local to the car's origin
    bool warnedNoBody = false;

    // What each drawn wheel was last placed from, in its parent's space: while none of it has
    // changed (a frame with no physics step, a paused game), the wheel is where it would be
    // put again and is left alone.
    struct Placed {
        HandleId model;
        uint64_t modelVersion = 0;
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;  // 0 with the wheel right on the car
        float rotation = 0, length = 0, steer = 0;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> placed;
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}

VehicleController::~VehicleController() {
    Teardown();
}

void VehicleController::Awake() {
    if (runEngineAtAwake) StartEngine();
}

// The wheels are known (and readable by the game) from the first frame, before any step.
void VehicleController::Start() {
    EnsureVehicle();
}

void VehicleController::OnDisable() {
    Teardown();
}

void VehicleController::OnDestroy() {
    Teardown();
    ActiveVehicle::Forget(this);
}

void VehicleController::Teardown() {
    Impl& m = *impl_;
    if (m.vehicle && m.system) PhysicsAccess::RemoveAction(*m.system, m.vehicle.get());
    m.vehicle.reset();
    m.chassis = nullptr;
    m.system = nullptr;
    m.generation = 0;
    for (VehicleWheel* w : wheels_) {
        w->controller_ = nullptr;
        w->index_ = -1;
    }
    wheels_.clear();
    m.wheelRefs.clear();
}

Rigidbody* VehicleController::rigid() const {
    if (Rigidbody* rb = impl_->body.get()) return rb;
    return GetComponent<Rigidbody>();
}

float VehicleController::bodySpeed() const {
    Rigidbody* rb = rigid();
    return rb ? rb->velocity().magnitude() : 0.0f;
}

void VehicleController::SetPlayerInputs(float throttle, float brake, float steer, float handbrake) {
    playerThrottle_ = std::clamp(throttle, -1.0f, 1.0f);
    playerBrake_ = std::clamp(brake, 0.0f, 1.0f);
    playerSteer_ = std::clamp(steer, -1.0f, 1.0f);
    playerHandbrake_ = std::clamp(handbrake, 0.0f, 1.0f);
}

void VehicleController::StartEngine() {
    engineRunning_ = true;
}

void VehicleController::KillEngine() {
    engineRunning_ = false;
}

float VehicleController::engineSoundVolume() const {
    if (!engineRunning_) return 0;
    float revs = std::clamp(
        std::fabs(throttleInput) * 0.6f + speed / std::max(maxspeed, 1.0f) * 0.4f, 0.0f, 1.0f);
    return std::clamp(maxEngineSoundVolume, 0.0f, 1.0f) * (0.35f + 0.65f * revs);
}

// A corner takes the first wheel in the car's list that is on its axle (steered in front) and
// on its side of the car.
std::array<VehicleWheel*, 4> VehicleController::CornerWheels() const {
    std::array<VehicleWheel*, 4> corners{};
    int found = 0;
    for (VehicleWheel* w : wheels_) {
        Vector3 at;
        if (!OriginInCar(w->transform(), transform(), at))
            at = transform().InverseTransformPoint(w->transform().position());
        VehicleWheel*& corner = corners[(w->steer ? 0 : 2) + (at.x < 0 ? 0 : 1)];
        if (corner) continue;
        corner = w;
        if (++found == 4) break;
    }
    return corners;
}

VehicleWheel* VehicleController::FindWheel(bool front, bool left) const {
    return CornerWheels()[(front ? 0 : 2) + (left ? 0 : 1)];
}

int VehicleController::groundedWheelCount() const {
    int n = 0;
    for (VehicleWheel* w : wheels_)
        if (w->isGrounded()) ++n;
    return n;
}

bool VehicleController::EnsureVehicle() {
    Impl& m = *impl_;
    Rigidbody* rb = m.body.get();
    if (!rb || !rb->isActiveAndEnabled()) rb = GetComponent<Rigidbody>();
    if (!rb) {
        if (!m.warnedNoBody)
            LogWarning("VehicleController on '" + gameObject().name + "' has no Rigidbody");
        m.warnedNoBody = true;
        return false;
    }
    btRigidBody* chassis = PhysicsAccess::Body(*rb);
    if (!chassis) return false;
    uint64_t generation = PhysicsAccess::BodyGeneration(*rb);
    bool wheelsAlive =
        std::all_of(m.wheelRefs.begin(), m.wheelRefs.end(), [](auto& r) { return bool(r); });
    if (m.vehicle && m.generation == generation && m.chassis == chassis && wheelsAlive) return true;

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
    m.vehicle->setCoordinateSystem(0, 1, 2);
    chassis->setActivationState(DISABLE_DEACTIVATION);

    m.restLength.clear();
    m.placed.clear();
    m.connection.clear();
    const Vector3 com = rb->centerOfMass();
    for (VehicleWheel* w : gameObject().GetComponentsInChildren<VehicleWheel>(true)) {
        Vector3 local = transform().InverseTransformPoint(w->transform().position());
        float rest = std::max(w->suspensionDistance, 0.02f);
        float radius = std::max(w->radius, 0.05f);
        // Bullet's wheel axle (-1, 0, 0) with up (0, 1, 0) rolls the car along +Z.
        btWheelInfo& info =
            m.vehicle->addWheel(ToBt(local - com), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                radius, tuning, w->steer);
        info.m_maxSuspensionTravelCm = rest * 100;
        w->controller_ = this;
        w->index_ = static_cast<int>(wheels_.size());
        wheels_.push_back(w);
        m.wheelRefs.emplace_back(w);
        m.restLength.push_back(rest);
        m.connection.push_back(local);
    }
    if (wheels_.empty() && !floats)
        LogWarning("VehicleController on '" + gameObject().name + "' has no wheels");
    PhysicsAccess::AddAction(*rb, m.vehicle.get());
    return true;
}

void VehicleController::FixedUpdate() {
    if (!EnsureVehicle()) return;
    Impl& m = *impl_;
    btRaycastVehicle& v = *m.vehicle;
    btRigidBody& chassis = *m.chassis;
    Rigidbody& rb = *m.body;
    const float dt = 0.02f;
    const float mass = rb.mass();
    m.raycaster.layer = gameObject().layer();
    if (chassis.getActivationState() != DISABLE_DEACTIVATION)
        chassis.forceActivationState(DISABLE_DEACTIVATION);

    // Which inputs count.
    if (!externallyControlled) {
        if (canControl) {
            throttleInput = playerThrottle_;
            brakeInput = playerBrake_;
            steerInput = playerSteer_;
            handbrakeInput = playerHandbrake_;
        } else {
            // Waiting (start countdown, cut-scene): the car holds still.
            throttleInput = 0;
            brakeInput = 0;
            steerInput = 0;
            handbrakeInput = 1;
        }
    }
    float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    float steer = std::clamp(steerInput, -1.0f, 1.0f);
    float handbrakeIn = std::clamp(handbrakeInput, 0.0f, 1.0f);
    if (throttle < 0) {  // a negative throttle is a brake / reverse request
        brake = std::max(brake, -throttle);
        throttle = 0;
    }

    const Vector3 vel = rb.velocity();
    const Vector3 fwd = transform().forward();
    const Vector3 up = transform().up();
    const float forwardSpeed = Vector3::Dot(vel, fwd);  // m/s, negative backwards
    speed = vel.magnitude() * 3.6f;

    // Gears: brake held near standstill with no throttle selects reverse; throttle, forward.
    if (throttle > 0.05f) {
        direction_ = VehicleDirection::Forward;
    } else if (brake > 0.05f && handbrakeIn < 0.5f && forwardSpeed < 0.8f) {
        direction_ = VehicleDirection::Reverse;
    }

    float driveForce = 0;  // N, at the contact of each driven wheel in total
    float brakeForce = 0;  // N per wheel
    if (engineRunning_) {
        if (direction_ == VehicleDirection::Forward) {
            float top = std::max(maxspeed, 1.0f);
            float limiter = std::clamp((top - forwardSpeed * 3.6f) / (0.08f * top), 0.0f, 1.0f);
            driveForce = throttle * limiter;
            if (brake > 0.05f) {
                brakeForce = brake;
                driveForce = 0;
            }
        } else {
            float limiter = std::clamp((maxReverseSpeed + forwardSpeed * 3.6f) / 5.0f, 0.0f, 1.0f);
            driveForce = -brake * 0.7f * limiter;
            if (throttle > 0.05f) brakeForce = throttle;
        }
    } else {
        brakeForce = brake;
    }

    int driven = 0;
    for (VehicleWheel* w : wheels_)
        if (w->drive) ++driven;
    const float rollingResistance =
        0.01f;  // share of brake force always on, so a coasting car slows

    const float steerSpeedFactor =
        std::clamp(speed / std::max(highSpeedSteerAngleAtSpeed, 1.0f), 0.0f, 1.0f);
    const float lock = steerAngle + (highSpeedSteerAngle - steerAngle) * steerSpeedFactor;
    steerAngleNow_ = MoveTowards(steerAngleNow_, steer * lock, steerSpeed * steerAngle * dt);

    for (size_t i = 0; i < wheels_.size(); ++i) {
        VehicleWheel& w = *wheels_[i];
        btWheelInfo& info = WheelInfo(v, static_cast<int>(i));
        const int wi = static_cast<int>(i);
        const float radius = std::max(w.radius, 0.05f);
        info.m_suspensionStiffness = suspensionStiffness;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_wheelsDampingCompression = suspensionCompressionDamping;
        info.m_rollInfluence = rollInfluence;
        info.m_maxSuspensionForce =
            mass * 9.81f * 6;  // N: a hard landing is absorbed over a few steps
        float grip = tireGrip;
        float wheelBrake = 0;  // N·s per step
        float engine = 0;
        if (w.drive && driven > 0)
            engine = driveForce * engineTorque / radius / static_cast<float>(driven);
        if (brakeForce > 0) wheelBrake = brakeForce * brakeTorque / radius * dt;
        if (w.handbrake && handbrakeIn > 0) {
            wheelBrake = std::max(wheelBrake, handbrakeIn * handbrakeTorque / radius * dt);
            grip *= 1.0f - (1.0f - handbrakeGrip) * handbrakeIn;
            engine = 0;
        }
        if (engine == 0 && wheelBrake == 0)
            wheelBrake = rollingResistance * brakeTorque / radius * dt;
        info.m_frictionSlip = grip;
        // Bullet applies no brake to a wheel that has engine force.
        v.applyEngineForce(wheelBrake > 0 && engine != 0 && brakeForce > 0 ? 0 : engine, wi);
        v.setBrake(engine != 0 ? 0 : wheelBrake, wi);
        // With this axle, Bullet's positive steering turns the car towards +X (right).
        v.setSteeringValue(w.steer ? steerAngleNow_ * kDeg2Rad : 0, wi);
    }

    // Anti-roll bars: the more extended wheel of an axle is pushed down, the other up.
    for (size_t i = 0; i < wheels_.size(); ++i) {
        VehicleWheel* a = wheels_[i];
        float ax = m.connection[i].x;
        if (ax >= 0) continue;  // start from the left wheel
        for (size_t j = 0; j < wheels_.size(); ++j) {
            VehicleWheel* b = wheels_[j];
            if (b->steer != a->steer || m.connection[j].x <= 0) continue;
            const btWheelInfo& ia = WheelInfo(v, static_cast<int>(i));
            const btWheelInfo& ib = WheelInfo(v, static_cast<int>(j));
            float extA = ia.m_raycastInfo.m_isInContact
                             ? ia.m_raycastInfo.m_suspensionLength / m.restLength[i]
                             : 1;
            float extB = ib.m_raycastInfo.m_isInContact
                             ? ib.m_raycastInfo.m_suspensionLength / m.restLength[j]
                             : 1;
            float f = (extA - extB) * antiRoll;
            btVector3 upBt = ToBt(up);
            btVector3 com = chassis.getCenterOfMassPosition();
            if (ia.m_raycastInfo.m_isInContact)
                chassis.applyForce(upBt * -f, ia.m_raycastInfo.m_hardPointWS - com);
            if (ib.m_raycastInfo.m_isInContact)
                chassis.applyForce(upBt * f, ib.m_raycastInfo.m_hardPointWS - com);
            break;
        }
    }

    // Downforce keeps the car on the track at speed (loops, crests).
    bool grounded = false;
    for (int i = 0; i < v.getNumWheels(); ++i)
        grounded = grounded || WheelInfo(v, i).m_raycastInfo.m_isInContact;
    if (grounded) chassis.applyCentralForce(ToBt(up * (-downforce * vel.sqrMagnitude())));

    // Never let a hard hit turn into a runaway spin or speed.
    btVector3 w = chassis.getAngularVelocity();
    float ws = w.length();
    if (ws > maxAngularSpeed) chassis.setAngularVelocity(w * (maxAngularSpeed / ws));
    btVector3 lv = chassis.getLinearVelocity();
    float ls = lv.length();
    if (ls > kMaxLinearSpeed) chassis.setLinearVelocity(lv * (kMaxLinearSpeed / ls));
    if (!std::isfinite(ls) || !std::isfinite(ws)) {
        LogWarning("VehicleController: '" + gameObject().name +
                   "' went unstable and is put back on its wheels");
        ResetVehicle(transform().position(), Quaternion::Euler(0, transform().eulerAngles().y, 0));
    }
}

void VehicleController::Update() {
    if (AudioSource* s = engineSound.get()) {
        float vol = engineSoundVolume();
        s->volume = vol;
        s->pitch = 0.8f + 1.2f * std::clamp(speed / std::max(maxspeed, 1.0f), 0.0f, 1.0f);
        if (engineRunning_ && vol > 0 && !s->isPlaying()) {
            s->loop = true;
            s->Play();
        } else if ((!engineRunning_ || vol <= 0) && s->isPlaying()) {
            s->Stop();
        }
    }
}

void VehicleController::LateUpdate() {
    if (Rigidbody* rb = rigid()) speed = rb->velocity().magnitude() * 3.6f;
    PlaceWheelModels();
}

void VehicleController::PlaceWheelModels() {
    Impl& m = *impl_;
    if (!m.vehicle) return;
    m.placed.resize(wheels_.size());
    // A drawn wheel turns by its spin about its axle, then by the steering about the car's up
    // (steered wheels only).
    const float steerHalf = steerAngleNow_ * kDeg2Rad * 0.5f;
    const Quaternion steering{0, std::sin(steerHalf), 0, std::cos(steerHalf)};
    // The drawn wheels usually share one parent (the car's model): its pose in the car's frame
    // is worked out once.
    const Transform* lastParent = nullptr;
    bool parentInCar = false;
    Quaternion parentRotation;          // the car's frame to the parent's
    Quaternion fromCar, fromCarSteer;   // the inverse of that, and with the steering after it
    std::optional<LocalInverse> onCar;  // the parent's own pose, when it hangs on the car
    for (size_t i = 0; i < wheels_.size(); ++i) {
        GameObject* model = wheels_[i]->model.get();
        if (!model) continue;
        const btWheelInfo& info = WheelInfo(*m.vehicle, static_cast<int>(i));
        float len = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength
                                                     : m.restLength[i];
        const bool steered = wheels_[i]->steer;
        Transform& placed = model->transform();
        const Transform* parent = placed.parent();
        if (parent != lastParent) {
            lastParent = parent;
            parentInCar = parent && RotationInCar(*parent, transform(), parentRotation);
            onCar.reset();
            if (parentInCar && parent->parent() == &transform()) onCar.emplace(*parent);
            fromCar = parentRotation.inverse();
            fromCarSteer = fromCar * steering;
        }
        // Left as it is when placed from the same state before (only for a wheel whose place
        // in the car's frame cannot have moved otherwise: its parent the car or on the car).
        const bool onTheCar = parent == &transform();
        Impl::Placed from{model->handle(),
                          placed.version(),
                          parent,
                          onTheCar ? 0
                          : parent ? parent->version()
                                   : 0,
                          info.m_rotation,
                          len,
                          steered ? steerAngleNow_ : 0};
        Impl::Placed& last = m.placed[i];
        if ((onTheCar || onCar) && from == last) continue;

        const Vector3 hub = m.connection[i] + Vector3::down() * len;  // in the car's space
        const float spinHalf = info.m_rotation * 0.5f;
        const Quaternion spin{std::sin(spinHalf), 0, 0, std::cos(spinHalf)};
        // A model under the car (the usual case) is placed in the car's own frame; one
        // elsewhere goes through world space.
        if (parentInCar) {
            placed.SetLocalPosition(onCar ? (*onCar)(hub)
                                          : CarPointToLocal(*parent, transform(), hub));
            placed.SetLocalRotation((steered ? fromCarSteer : fromCar) * spin);
            from.modelVersion = placed.version();
            last = from;
        } else {
            placed.SetPositionAndRotation(
                transform().TransformPoint(hub),
                transform().rotation() * (steered ? steering * spin : spin));
            last = {};
        }
    }
}

void VehicleController::ResetVehicle(const Vector3& position, const Quaternion& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* rb = rigid()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    steerAngleNow_ = 0;
    if (impl_->vehicle) {
        impl_->vehicle->resetSuspension();
        for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i) {
            btWheelInfo& info = WheelInfo(*impl_->vehicle, i);
            info.m_deltaRotation = 0;
            info.m_rotation = 0;
            info.m_raycastInfo.m_isInContact = false;
        }
    }
    // The body's own velocity was zeroed above; the chassis pointer may be stale if the body
    // left the world, so it is not touched here.
}

bool VehicleController::WheelGrounded(int index) const {
    const Impl& m = *impl_;
    if (!m.vehicle || index < 0 || index >= m.vehicle->getNumWheels()) return false;
    return WheelInfo(*m.vehicle, index).m_raycastInfo.m_isInContact;
}

VehicleController::WheelState VehicleController::WheelStateOf(int index) const {
    WheelState st;
    const Impl& m = *impl_;
    if (!m.vehicle || index < 0 || index >= m.vehicle->getNumWheels()) return st;
    const btWheelInfo& info = WheelInfo(*m.vehicle, index);
    st.grounded = info.m_raycastInfo.m_isInContact;
    st.point = FromBt(info.m_raycastInfo.m_contactPointWS);
    st.normal = FromBt(info.m_raycastInfo.m_contactNormalWS);
    float rest = m.restLength[static_cast<size_t>(index)];
    st.compression =
        st.grounded ? std::clamp(1.0f - info.m_raycastInfo.m_suspensionLength / rest, 0.0f, 1.0f)
                    : 0.0f;
    st.rpm = info.m_deltaRotation / 0.02f / (2 * kPi) * 60.0f;
    return st;
}

}  // namespace eng
