#pragma once
// Static helpers of the second-generation modes: child lookup, the side of a hit, the
// real-time countdown.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"
#include "game/core/Helper.h"
#include "game/gen2/CollisionDirection.h"

namespace eng {
class Component;
class GameObject;
class Text;
}  // namespace eng

class Helpernew {
public:
    // Depth-first from `parent` itself, inactive objects included; null when none matches.
    static eng::GameObject* FindChildByName(eng::GameObject* parent, std::string_view name);
    static eng::GameObject* FindChild(eng::GameObject* parent, std::string_view name);

    // By the contact normal: FRONT / BACK on z, else RIGHT / LEFT on x, else NONE; y ignored.
    static CollisionDirection FindCollisionDirection(const eng::Vector3& hitNormal);
    // By a ray from `ObjectHit` towards `colObject`: the side of the object hit whose axis
    // matches the hit normal turned by that object's rotation; NONE without a hit.
    static CollisionDirection FindCollisionDirection(eng::GameObject* colObject,
                                                     eng::GameObject* ObjectHit);

    static eng::RoutineHandle StartRealtimeCountdown(eng::Component* instance,
                                                     eng::LocalDateTime countdownStartTime,
                                                     float totalCountdownDurationInMinutes,
                                                     std::string stringToConcat,
                                                     Helper::TextSetter countdownUi,
                                                     std::function<void()> onCountdownEnd);
    static eng::RoutineHandle StartRealtimeCountdown(eng::Component* instance,
                                                     eng::LocalDateTime countdownStartTime,
                                                     float totalCountdownDurationInMinutes,
                                                     std::string stringToConcat,
                                                     eng::Text* countdownUi,
                                                     std::function<void()> onCountdownEnd);
};
