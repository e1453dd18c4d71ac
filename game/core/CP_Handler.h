#pragma once
// The cross-promotion button of a level: hidden while the remote switch turns it off.

#include <string>

#include "engine/core/component.h"

class CP_Handler : public eng::Component {
public:
    std::string url;

    void OnEnable() override;
    void OpenLink();
};
