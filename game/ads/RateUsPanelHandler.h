#pragma once
// The in-game rating panel: a row of stars; five stars lead to the store's in-app review
// flow, anything less closes the panel.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class RateUsPanelHandler : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> Stars;  // highlighted star images, first first
    int starsCount = 4;
    static inline bool isRatedInThisSession = false;  // a panel button was pressed this run

    void StarsCount(int index);
    void RateUsPanelBtnAction(const std::string& name);
    void disableRateusPanel();

    void Awake() override;

private:
    void RateAndReview();
};
