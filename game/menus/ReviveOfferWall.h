#pragma once
// The timed revive offer of a stunt level: the level nearly freezes while a countdown runs;
// watching the video puts the car back, letting the countdown run out loses the level.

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
class KZT_GameController;

class ReviveOfferWall : public eng::Component {
public:
    eng::Ref<KZT_GameController> gameController;
    eng::Ref<eng::Image> timerProgressBar;  // fill 1 -> 0
    eng::Ref<eng::Text> timerCountDown;
    float lifetimeOfOfferwall = 5;  // seconds of real time (the game runs at 0.0001 meanwhile)
    eng::Ref<eng::GameObject> OfferWall;
    eng::UiEvent<> OnRewardedVideoComplete;

    static constexpr float kFrozenTimeScale = 0.0001f;

    bool ShowOfferWall();
    void ShowRewardedVideo();
    bool IsRewardedVideoAvailable() const { return true; }
    void RewardCompleted();

private:
    void CountdownEnded();
    std::shared_ptr<eng::Tween> countdown_;
};
