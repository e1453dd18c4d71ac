/*
 * Update adds up air time while no wheel is grounded and starts the Righting coroutine once the
 * flight is long enough and the pitch is off level. Righting re-aims pitch and roll at the ground
 * each frame until the estimated landing time is used up. The fixingRot flag keeps a single
 * righting running, and the first grounded wheel stops it.
 */
#include "game/stunt/EnforcedAntiRoll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "game/core/GameManager.h"
#include "game/stunt/StuntPhysics.h"

namespace {

constexpr float kRadToDeg = 57.29577951f;

float AngleBetween(const eng::Vector3& a, const eng::Vector3& b) {
    float m = a.magnitude() * b.magnitude();
    if (m < 1e-6f) return 0;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(std::clamp(eng::Vector3::Dot(a, b) / m, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

float EnforcedAntiRoll::DeltaAngle(float from, float to) {
    // From 350 to 10 the remainder is -340, which becomes 20; an exact half turn of 180 becomes
    // -180.
    float d = std::fmod(to - from, 360.0f);
    if (d < -180) d += 360;
    if (d >= 180) d -= 360;
    return d;
}

void EnforcedAntiRoll::Update() {
    auto& physics = StuntPhysics::Get();
    auto& car = playerCar ? *playerCar : gameObject();
    if (physics.GroundedWheels(car) == 0) {  // in the air
        airTime += engine().clock().deltaTime();
        // Keeps the length of the latest flight after landing has zeroed airTime.
        lastAirTime = airTime;
    } else {
        airTime = 0;
        if (fixingRot) StopRighting();
    }
    // The pitch is read only when a righting could start (its angles cost a few arc tangents).
    if (!fixAutomatically || airTime <= airTimeRequiredForActivation || fixingRot) return;
    float pitch = transform().eulerAngles().x;
    // Angles wrap at 360, so 355 is only 5 degrees off level and is left alone, while 20 or 340
    // starts a righting. Roll alone does not.
    if (pitch > 10 && pitch < 350) StartRighting();
}

void EnforcedAntiRoll::FixRotation() {
    // In automatic mode Update decides when to start, so a zone's request is only logged.
    if (fixAutomatically) {
        GameManager::CustomDebugLog("Fixing automatically");
        return;
    }
    if (!fixingRot) StartRighting();
}

void EnforcedAntiRoll::StartRighting() {
    // Set here, not only inside the routine, so a second request in the same frame waits.
    fixingRot = true;
    routine_ = StartCoroutine(Righting());
}

void EnforcedAntiRoll::StopRighting() {
    fixingRot = false;
    StopCoroutine(routine_);
}

eng::Routine EnforcedAntiRoll::Righting() {
    auto& physics = StuntPhysics::Get();
    auto& car = playerCar ? *playerCar : gameObject();
    fixingRot = true;
    elapsedTime = 0;
    // A first estimate, as if all the speed pointed straight up: 9.81 m/s gives 2 s. It stands
    // until the ray finds ground.
    timeToLand = 2 * physics.BodySpeed(car) / kGravity;
    while (elapsedTime < timeToLand) {
        // Spin from the physics body would otherwise work against the rotation set below.
        physics.SetAngularVelocity(car, {});
        auto wheels = physics.Wheels(car);
        float h = 0;
        if (wheels.size() > 2)
            h = (std::abs(wheels[0].localHeight) + std::abs(wheels[2].localHeight)) * 0.5f +
                wheels[0].radius + wheels[0].suspensionDistance;
        auto& t = car.transform();
        eng::Vector3 euler = t.eulerAngles();
        // With no ground hit the targets stay at the current angles, so no turn is asked for.
        float targetPitch = euler.x, targetRoll = euler.z;
        auto hit = physics.Raycast(t.position() - eng::Vector3(0, h, 0), eng::Vector3::down(),
                                   kRayLength, groundLayer);
        if (hit) {
            // Fall time from rest: 19.62 m gives 2 s. It is renewed on every hit, so the loop's
            // end moves too.
            timeToLand = std::sqrt(2 * hit->distance / kGravity);
            eng::Vector3 fwd = t.forward();
            fwd.y = 0;
            // Flat ground gives an angle of 90 and so pitch 0; ground rising 10 degrees ahead
            // gives 100 and so -10.
            targetPitch = 90 - AngleBetween(fwd, hit->normal);
            targetRoll = hit->normal.magnitude() < 1e-6f
                             ? -90.0f
                             : AngleBetween(hit->normal, t.right()) - 90;
        }
        float k = timeToLand > 0 ? std::clamp(elapsedTime / timeToLand, 0.0f, 1.0f) : 1.0f;
        // The aim closes in with time: at k 0.25, going from 350 to 0 gives 352.5, the short way
        // round.
        float pitch = euler.x + k * DeltaAngle(euler.x, targetPitch);
        float roll = euler.z + k * DeltaAngle(euler.z, targetRoll);
        float maxStep = timeToLand > 0 ? elapsedTime / timeToLand : 0;
        t.SetRotation(eng::Quaternion::RotateTowards(
            t.rotation(), eng::Quaternion::Euler(pitch, euler.y, roll), maxStep));
        elapsedTime += engine().clock().deltaTime();
        co_await eng::EndOfFrame{};
    }
    fixingRot = false;
    physics.SetAngularVelocity(car, {});
}
