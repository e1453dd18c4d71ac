#include "game/ads/PushMessageHandler.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/services/push_messaging.h"

void PushMessageHandler::Start() {
    auto& sdk = eng::PushMessaging::Of(engine());
    // The token is a credential: the log says that it came, never what it is.
    tokenListener_ =
        sdk.AddTokenReceived([](const std::string&) { eng::LogInfo("Received Reg Token:"); });
    messageListener_ = sdk.AddMessageReceived([](const eng::PushMessage& message) {
        eng::LogInfo("Received a new Message from:" + message.From);
    });
}

void PushMessageHandler::OnDestroy() {
    if (auto* sdk = engine().GetSystem<eng::PushMessaging>()) {
        sdk->Remove(tokenListener_);
        sdk->Remove(messageListener_);
    }
}
