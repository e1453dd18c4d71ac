#pragma once
// A start hint worded for the device: click on a desktop, tap on a phone, the pad's button on
// a console.

#include <string>

#include "engine/core/component.h"

class UlkTextByPlatform : public eng::Component {
public:
    std::string computerText = "CLICK TO START";
    std::string mobileText = "TAP TO START";
    std::string consoleText = "PRESS 'A' TO START";

    void Start() override;
};
