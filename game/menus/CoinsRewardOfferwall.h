#pragma once
// Reward offers for watching a rewarded video: the coin offer pays coins into the save file;
// the special offer runs actions wired in the scene. Both keep checking every 0.1 s whether
// to show their panel.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_event.h"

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

class SpecialRewardOfferWall : public eng::Component {
public:
    eng::Ref<eng::GameObject> OfferWallDialog;
    eng::Ref<eng::Button> watchAdButton;
    bool showOneTime = false;
    eng::Ref<eng::GameObject> objectToSendMessage;
    std::string messageMethodName;
    eng::UiEvent<> onComplete;

    void Awake() override;
    void Start() override;
    void ShowRewardedVideo();
    void CheckAvailability();
    void RewardCompleted();
};
