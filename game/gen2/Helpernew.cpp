#include "game/gen2/Helpernew.h"

eng::GameObject* Helpernew::FindChildByName(eng::GameObject* parent, std::string_view name) {
    return Helper::FindChild(parent, name);
}

eng::GameObject* Helpernew::FindChild(eng::GameObject* parent, std::string_view name) {
    return Helper::FindChild(parent, name);
}

CollisionDirection Helpernew::FindCollisionDirection(const eng::Vector3& hitNormal) {
    if (hitNormal.z > 0) return CollisionDirection::FRONT;
    if (hitNormal.z < 0) return CollisionDirection::BACK;
    if (hitNormal.x > 0) return CollisionDirection::RIGHT;
    if (hitNormal.x < 0) return CollisionDirection::LEFT;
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
