#pragma once
// Placed on a panel: while the panel is active the 300 x 250 banner shows instead of the
// standard one.

#include "engine/core/component.h"

class NativeBanner : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};
