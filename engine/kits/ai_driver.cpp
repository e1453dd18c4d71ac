#include "engine/kits/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/kits/driven_vehicle.h"
#include "engine/kits/motorbike.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {
constexpr float kStep = 0.02f;  // seconds per physics step
Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

// A bike turns by leaning: the lean that holds the arc through the target (pure pursuit) at
// this speed, as a share of the lean its full steer input asks for. At walking pace it
// steers its front wheel instead, as a car does.
float BikeSteer(const Motorbike& bike, const Vector3& target, float forwardMs, float gain) {
    const Transform& t = bike.transform();
    const Vector3 fwd = Flat(t.forward()).normalized();
    const Vector3 right = Vector3::Cross(Vector3::up(), fwd);
    const Vector3 d = Flat(target - t.position());
    const float x = Vector3::Dot(d, right), z = Vector3::Dot(d, fwd);
    if (std::fabs(forwardMs) < 3)
        return std::clamp(std::atan2(x, std::max(z, 0.1f)) * gain, -1.0f, 1.0f);
    const float curvature = 2 * x / std::max(x * x + z * z, 1.0f);
    const float lean = std::atan(forwardMs * forwardMs * curvature / 9.81f) * kRad2Deg;
    const float share = std::clamp(std::fabs(forwardMs) / 8.0f, 0.2f, 1.0f);
    return std::clamp(lean / (std::max(bike.maxLean, 1.0f) * share), -1.0f, 1.0f);
}
}  // namespace

int AIDriver::waypointCount() const {
    return static_cast<int>(waypointObjects.empty() ? waypoints.size() : waypointObjects.size());
}

Vector3 AIDriver::Waypoint(int i) const {
    if (!waypointObjects.empty()) {
        GameObject* g = waypointObjects[static_cast<size_t>(i)].get();
        return g ? g->transform().position() : Vector3::zero();
    }
    return waypoints[static_cast<size_t>(i)];
}

float AIDriver::PlannedSpeed(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= planned_.size()) return targetSpeed;
    return planned_[static_cast<size_t>(i)];
}

// Speeds per waypoint: what is authored, else the cruising speed capped by the flat corner
// at that waypoint; then lowered so the car can brake in time for slower waypoints ahead.
void AIDriver::Plan() {
    const int n = waypointCount();
    // A bike corners on its lean, and with the time its lean takes to build it holds a turn of
    // about a third of its full lean.
    float grip = cornerGrip;
    if (const Motorbike* bike = DrivenVehicle::On(gameObject()).bike())
        grip = std::min(grip, std::tan(0.3f * bike->maxLean * kDeg2Rad));
    planned_.assign(static_cast<size_t>(n), targetSpeed);
    for (int i = 0; i < n; ++i) {
        float authored = static_cast<size_t>(i) < waypointSpeeds.size()
                             ? waypointSpeeds[static_cast<size_t>(i)]
                             : 0;
        if (authored > 0) {
            planned_[static_cast<size_t>(i)] = authored;
            continue;
        }
        bool hasPrev = i > 0 || loop, hasNext = i + 1 < n || loop;
        if (!hasPrev || !hasNext || n < 3) continue;
        Vector3 a = Waypoint((i - 1 + n) % n), b = Waypoint(i), c = Waypoint((i + 1) % n);
        Vector3 d1 = Flat(b - a), d2 = Flat(c - b);
        float l1 = d1.magnitude(), l2 = d2.magnitude();
        if (l1 < 0.1f || l2 < 0.1f) continue;
        // Only flat corners limit speed; climbs and loops bend vertically and need speed.
        float cosTurn = std::clamp(Vector3::Dot(d1, d2) / (l1 * l2), -1.0f, 1.0f);
        float turn = std::acos(cosTurn);
        if (turn < 0.05f) continue;
        float radius = std::min(l1, l2) * 0.5f / std::tan(turn * 0.5f);
        float vmax = std::sqrt(std::max(grip, 0.1f) * 9.81f * radius) * 3.6f;
        planned_[static_cast<size_t>(i)] = std::min(targetSpeed, std::max(vmax, 15.0f));
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int i = n - 2 + (loop ? 1 : 0); i >= 0; --i) {
            int next = (i + 1) % n;
            float d = (Waypoint(next) - Waypoint(i)).magnitude();
            float vNext = planned_[static_cast<size_t>(next)] / 3.6f;
            float reach = std::sqrt(vNext * vNext + 2 * brakingDecel * d) * 3.6f;
            planned_[static_cast<size_t>(i)] = std::min(planned_[static_cast<size_t>(i)], reach);
        }
}

void AIDriver::Start() {
    Restart();
}

void AIDriver::Restart() {
    index_ = 0;
    laps_ = 0;
    finished_ = false;
    driving_ = true;
    stuckTime_ = upsideTime_ = reverseTime_ = 0;
    lastReached_ = -1;
    Plan();
    if (const DrivenVehicle v = DrivenVehicle::On(gameObject())) {
        v.TakeControls(true);
        v.StartEngine();
    }
}

void AIDriver::Stop() {
    driving_ = false;
    if (const DrivenVehicle v = DrivenVehicle::On(gameObject())) v.TakeControls(false);
}

void AIDriver::Recover(const DrivenVehicle& car) {
    // Back on the track at the last waypoint reached, facing the next one.
    const int n = waypointCount();
    int from = lastReached_ >= 0 ? lastReached_ : 0;
    int to = std::min(from + 1, n - 1);
    Vector3 p = Waypoint(from);
    Vector3 dir = Flat(Waypoint(to) - p);
    Quaternion q = dir.sqrMagnitude() > 0.01f ? Quaternion::LookRotation(dir.normalized())
                                              : car.transform().rotation();
    car.Reset(p + Vector3::up() * 1.0f, q);
    index_ = to;
    ++resets_;
    backouts_ = 0;
    stuckTime_ = upsideTime_ = reverseTime_ = 0;
}

void AIDriver::FixedUpdate() {
    if (!driving_) return;
    const DrivenVehicle car = DrivenVehicle::On(gameObject());
    const int n = waypointCount();
    if (!car || n == 0) return;
    // The driver stands in for the player: while the game holds the car (the start
    // countdown, the finish braking it, a crashed bike lying down) it keeps its hands off.
    if (!car.canControl()) return;
    if (static_cast<int>(planned_.size()) != n) Plan();
    car.TakeControls(true);

    if (finished_) {
        car.SetInputs(0, stopAtEnd ? 1.0f : 0.0f, 0, stopAtEnd && car.speedKmh() < 3 ? 1.0f : 0.0f);
        return;
    }

    Transform& t = car.transform();
    const Vector3 pos = t.position();

    // Reached: close enough, or past it (beyond the plane across the path at the waypoint).
    for (int guard = 0; guard < n; ++guard) {
        Vector3 wp = Waypoint(index_);
        int next = index_ + 1 < n ? index_ + 1 : (loop ? 0 : index_);
        Vector3 along =
            next != index_ ? Waypoint(next) - wp : wp - Waypoint(std::max(index_ - 1, 0));
        float dist = (wp - pos).magnitude();
        bool passed = along.sqrMagnitude() > 0.01f && Vector3::Dot(pos - wp, along) > 0 &&
                      dist < waypointRadius * 4;
        if (dist >= waypointRadius && !passed) break;
        lastReached_ = index_;
        if (index_ + 1 < n) {
            ++index_;
        } else if (loop) {
            index_ = 0;
            ++laps_;
        } else {
            finished_ = true;
            return;
        }
    }

    float desired = PlannedSpeed(index_);
    Rigidbody* rb = car.rigid();
    float forward = rb ? Vector3::Dot(rb->velocity(), t.forward()) * 3.6f : car.speedKmh();

    // Steering in the car's own frame, so it also works upside down in a loop.
    Vector3 local = t.InverseTransformPoint(Waypoint(index_));
    float heading = std::atan2(local.x, std::max(local.z, 0.1f));
    float steer = std::clamp(heading * steerGain, -1.0f, 1.0f);
    if (const Motorbike* bike = car.bike()) {
        // Its lean takes a moment to build: it aims ahead, at the next waypoint once
        // the current one is a second away.
        Vector3 aim = Waypoint(index_);
        const int next = index_ + 1 < n ? index_ + 1 : (loop ? 0 : index_);
        if ((aim - pos).magnitude() < std::max(8.0f, forward / 3.6f)) aim = Waypoint(next);
        steer = BikeSteer(*bike, aim, forward / 3.6f, steerGain);
    }
    float err = desired - forward;
    float throttle = coasting ? 0.0f : std::clamp(err / 8.0f, 0.0f, 1.0f);
    float brake = !coasting && err < -6 ? std::clamp(-err / 25.0f, 0.0f, 1.0f) : 0.0f;

    // Stuck against something: back out for a moment, steering the other way.
    if (resetWhenStuck) {
        bool upside = Vector3::Dot(t.up(), Vector3::up()) < 0.2f && car.groundedWheels() == 0 &&
                      car.speedKmh() < 10;
        upsideTime_ = upside ? upsideTime_ + kStep : 0;
        stuckTime_ = (car.speedKmh() < 3 && reverseTime_ <= 0) ? stuckTime_ + kStep : 0;
        if (upsideTime_ > 2.0f) {
            Recover(car);
            return;
        }
        if (stuckTime_ > 2.0f) {
            reverseTime_ = 1.2f;
            stuckTime_ = 0;
            if (++backouts_ >= 3) {
                backouts_ = 0;
                Recover(car);
                return;
            }
        }
    }
    if (reverseTime_ > 0) {
        reverseTime_ -= kStep;
        car.SetInputs(0, 1, -steer, 0);
        return;
    }
    car.SetInputs(throttle, brake, steer, 0);
}

}  // namespace eng
