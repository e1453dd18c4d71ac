#pragma once
// The offer-wall panel: completing its rewarded offer marks the run's SessionAd.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
}

class KZT_OfferWall : public eng::Component {
public:
    bool EnabeOfferWall = false;
    eng::Ref<eng::GameObject> OfferWall;  // the panel; may be unset

    void Start() override;
    void RewardedVideoCompleted();
    void ShowRewardedVideo() {}  // the offer itself is shown elsewhere
};
