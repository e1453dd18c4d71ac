#pragma once
// The coin offer: watching a rewarded video pays coins into the save file. It checks every
// 0.1 s whether a video is ready before it shows its panel.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class CoinsRewardOfferwall : public eng::Component {
public:
    eng::Ref<eng::GameObject> OfferWallDialog;
    eng::Ref<eng::Button> watchAdButton;  // may pulse through an animation player
    bool showOneTime = false;
    int coinsToGive = 1000;
    eng::Ref<eng::GameObject> objectToSendMessage;  // optional
    std::string messageMethodName;
    eng::Ref<eng::GameObject> CompRwdPnl;
    eng::Ref<eng::Text> Rewadtext;

    static constexpr float kCheckPeriod = 0.1f;  // seconds of game time

    void Awake() override;
    void Start() override;
    void ShowRewardedVideo();
    void CheckAvailability();
    void RewardCompleted();
};
