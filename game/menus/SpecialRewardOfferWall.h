#pragma once
// The special offer: watching a rewarded video runs the actions wired in the scene. Its panel
// is shown every 0.1 s without asking whether a video is ready.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_event.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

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
