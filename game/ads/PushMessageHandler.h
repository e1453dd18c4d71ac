#pragma once
// Writes the push-messaging SDK's token and message events to the log.

#include "engine/core/component.h"

class PushMessageHandler : public eng::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    int tokenListener_ = 0;
    int messageListener_ = 0;
};
