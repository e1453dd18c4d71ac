/*
 * Answers small questions for the game modes by handing work on to Helper or by computing the side
 * of a hit. Child lookup and the countdown keep no state here; both lookup names end in the same
 * Helper::FindChild call, and both countdown overloads in Helper::StartRealtimeCountdown. The side
 * of a hit comes either from a contact normal alone or from a ray cast between two objects, which
 * needs a current physics world.
 */
#include "game/gen2/Helpernew.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

eng::GameObject* Helpernew::FindChildByName(eng::GameObject* parent, std::string_view name) {
    return Helper::FindChild(parent, name);
}

eng::GameObject* Helpernew::FindChild(eng::GameObject* parent, std::string_view name) {
    return Helper::FindChild(parent, name);
}

// The z tests come first, so a slanted normal counts as front or back however small its z part:
// (0.9, 0, -0.1) gives BACK, not LEFT or RIGHT.
CollisionDirection Helpernew::FindCollisionDirection(const eng::Vector3& hitNormal) {
    if (hitNormal.z > 0) return CollisionDirection::FRONT;
    if (hitNormal.z < 0) return CollisionDirection::BACK;
    if (hitNormal.x > 0) return CollisionDirection::RIGHT;
    if (hitNormal.x < 0) return CollisionDirection::LEFT;
    return CollisionDirection::NONE;
}

CollisionDirection Helpernew::FindCollisionDirection(eng::GameObject* colObject,
                                                     eng::GameObject* ObjectHit) {
    if (!colObject || !ObjectHit || !eng::Physics::Current()) return CollisionDirection::NONE;
    const eng::Vector3 from = ObjectHit->transform().position();
    const eng::Vector3 towards = colObject->transform().position() - from;
    // Two objects at the same position leave no direction to normalise, so the ray is never cast.
    if (towards.sqrMagnitude() == 0) return CollisionDirection::NONE;
    auto hit = eng::Physics::Raycast(from, towards.normalized());
    eng::Transform* other = hit ? hit->transform() : nullptr;
    if (!other) return CollisionDirection::NONE;
    // The ray has no filter, so the axes compared are those of whatever it hits, which need not be
    // colObject.
    const eng::Vector3 n = other->rotation() * hit->normal;
    // The tolerance is on the squared length: 1e-10 allows the normal to be about 0.00001 off an
    // axis. A hit on a slanted or curved surface therefore falls through to NONE.
    auto same = [&n](const eng::Vector3& axis) { return (n - axis).sqrMagnitude() < 1e-10f; };
    if (same(-other->right())) return CollisionDirection::LEFT;
    if (same(other->right())) return CollisionDirection::RIGHT;
    if (same(-other->forward())) return CollisionDirection::BACK;
    if (same(other->forward())) return CollisionDirection::FRONT;
    if (same(-other->up())) return CollisionDirection::BOTTOM;
    if (same(other->up())) return CollisionDirection::TOP;
    return CollisionDirection::NONE;
}

eng::RoutineHandle Helpernew::StartRealtimeCountdown(eng::Component* instance,
                                                     eng::LocalDateTime countdownStartTime,
                                                     float totalCountdownDurationInMinutes,
                                                     std::string stringToConcat,
                                                     Helper::TextSetter countdownUi,
                                                     std::function<void()> onCountdownEnd) {
    return Helper::StartRealtimeCountdown(
        instance, countdownStartTime, totalCountdownDurationInMinutes, std::move(stringToConcat),
        std::move(countdownUi), std::move(onCountdownEnd));
}

eng::RoutineHandle Helpernew::StartRealtimeCountdown(eng::Component* instance,
                                                     eng::LocalDateTime countdownStartTime,
                                                     float totalCountdownDurationInMinutes,
                                                     std::string stringToConcat,
                                                     eng::Text* countdownUi,
                                                     std::function<void()> onCountdownEnd) {
    return Helper::StartRealtimeCountdown(
        instance, countdownStartTime, totalCountdownDurationInMinutes, std::move(stringToConcat),
        countdownUi, std::move(onCountdownEnd));
}
