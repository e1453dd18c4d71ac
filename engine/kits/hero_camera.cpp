/*
 * Keeps a camera on an orbit around a character. Orbit and RealignBehind only change the angles;
 * LateUpdate turns them into a position through Wanted, eases towards it and looks back at the
 * character. Clearing snapped_ makes the next update jump, which avoids a long glide after a
 * teleport.
 */
#include "engine/kits/hero_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng {

void HeroCamera::SetTarget(GameObject* character) {
    target = Ref<GameObject>(character);
    snapped_ = false;
}

void HeroCamera::RealignBehind() {
    if (GameObject* t = target.get()) yaw = t->transform().eulerAngles().y;
    snapped_ = false;
}

void HeroCamera::Orbit(float yawDegrees, float pitchDegrees) {
    // Adding 360 first keeps yaw from going negative: 10 turned by -30 gives 350. This holds for
    // turns down to -360.
    yaw = std::fmod(yaw + yawDegrees + 360.0f, 360.0f);
    pitch = std::clamp(pitch + pitchDegrees, minPitch, maxPitch);
}

Vector3 HeroCamera::Wanted(const Vector3& look) const {
    Vector3 back = Quaternion::Euler(pitch, yaw, 0) * Vector3::back();
    float d = distance;
    // A wall between the character and the camera pulls the camera in front of it.
    auto hit = Physics::Raycast(look, back, distance, LayerMask::kDefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore);
    GameObject* t = target.get();
    // The character's own body is no wall. A wall 3 m away puts the camera at 2.8 m, and it comes
    // no closer than 0.5 m.
    if (hit && !(t && hit->rigidbody && &hit->rigidbody->gameObject() == t))
        d = std::max(0.5f, hit->distance - 0.2f);
    return look + back * d;
}

void HeroCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const Vector3 look = t->transform().position() + Vector3::up() * lookHeight;
    const Vector3 want = Wanted(look);
    const float dt = engine().clock().deltaTime();
    // The exponential makes easing independent of frame rate: sharpness 10 over 0.02 s covers 18
    // percent of the gap.
    Vector3 pos = !snapped_ || dt <= 0 ? want
                                       : Vector3::Lerp(transform().position(), want,
                                                       1 - std::exp(-followSharpness * dt));
    snapped_ = true;
    transform().SetPosition(pos);
    Vector3 dir = look - pos;
    if (dir.sqrMagnitude() > 1e-6f)
        transform().SetRotation(Quaternion::LookRotation(dir.normalized()));
}

}  // namespace eng
