#pragma once
// Runs bound actions when its object is shown or hidden.

#include <functional>
#include <vector>

#include "engine/core/component.h"

class EnableDisableEventHandler : public eng::Component {
public:
    std::vector<std::function<void()>> onEnableEvent;
    std::vector<std::function<void()>> onDisableEvent;

    void OnEnable() override;
    void OnDisable() override;
    void ShowBanner() {}  // kept for scenes that bind it; banners are shown elsewhere
    void HideBanner() {}
};
