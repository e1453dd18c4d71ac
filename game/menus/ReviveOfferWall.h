#pragma once
// The timed revive offer of a stunt level: the level nearly freezes while a countdown runs;
// watching the video puts the car back, letting the countdown run out loses the level.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_event.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Tween;
}  // namespace eng
class ILevelController;

class ReviveOfferWall : public eng::Component {
public:
    eng::Ref<ILevelController> gameController;
    eng::Ref<eng::Image> timerProgressBar;  // fill 1 -> 0
    eng::Ref<eng::Text> timerCountDown;
    float lifetimeOfOfferwall = 5;  // seconds of real time (the game runs at 0.0001 meanwhile)
    eng::Ref<eng::GameObject> OfferWall;
    eng::UiEvent<> OnRewardedVideoComplete;

    // Hook: the level controller's GameLooseDelay and RepositionPlayer(), wired by the level
    // scene until the controller's own header is reachable from here.
    std::function<void(float)> SetGameLooseDelay;
    std::function<void()> RepositionPlayer;

    static constexpr float kFrozenTimeScale = 0.0001f;

    bool ShowOfferWall();
    void ShowRewardedVideo();
    bool IsRewardedVideoAvailable() const { return true; }
    void RewardCompleted();

private:
    void CountdownEnded();
    std::shared_ptr<eng::Tween> countdown_;
};
