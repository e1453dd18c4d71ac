#pragma once
// Static helpers shared by the menus and levels: child lookup by name, the real-time
// countdown text and the bulk unlocks behind the daily-calendar rewards.

#include <functional>
#include <string>
#include <string_view>

#include "engine/time/clock.h"
#include "engine/time/routine.h"

#include "engine/core/color.h"

namespace eng {
class Component;
class GameObject;
class Text;
}  // namespace eng

class Helper {
public:
    // The first object named `name`, depth-first starting with `parent` itself, inactive
    // objects included; null when none matches.
    static eng::GameObject* FindChild(eng::GameObject* parent, std::string_view name);
    static eng::GameObject* FindChildByName(eng::GameObject* parent, std::string_view name);

    // Shows `msg` in `messageUi`: fades in over 0.3 s, stays `stayDuration` seconds, fades
    // out over 0.3 s and hides the text's object (game time).
    static void ShowMessage(eng::Text* messageUi, std::string msg, eng::Color textClr,
                            float stayDuration);

    // Shows a countdown from `countdownStartTime` over the whole minutes of
    // `totalCountdownDurationInMinutes`, once a second of real time, as `stringToConcat`
    // with {0} replaced by "h:m:s"; calls `onCountdownEnd` when it reaches 0. Runs as the
    // routine "RealtimeCountdown" of `instance`.
    using TextSetter = std::function<void(const std::string&)>;
    static eng::RoutineHandle StartRealtimeCountdown(eng::Component* instance,
                                                     eng::LocalDateTime countdownStartTime,
                                                     float totalCountdownDurationInMinutes,
                                                     std::string stringToConcat,
                                                     TextSetter countdownUi,
                                                     std::function<void()> onCountdownEnd);
    // The same, writing into a text widget.
    static eng::RoutineHandle StartRealtimeCountdown(eng::Component* instance,
                                                     eng::LocalDateTime countdownStartTime,
                                                     float totalCountdownDurationInMinutes,
                                                     std::string stringToConcat,
                                                     eng::Text* countdownUi,
                                                     std::function<void()> onCountdownEnd);
    static eng::Routine RealtimeCountdown(eng::LocalDateTime countdownStartTime,
                                          float totalCountdownDurationInMinutes,
                                          std::string stringToConcat, TextSetter countdownUi,
                                          std::function<void()> onCountdownEnd);
    // `format` with every {0} replaced by the remaining time as "h:m:s" without padding.
    static std::string CountdownText(std::string_view format, int remainingSeconds);

    static void RemoveAds();
    static void UnlockEverything();
    static void UnlockAllPlayers();
};
