#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/services/service_worker.h"

namespace eng {

// Stand-in for the push-messaging SDK: a registration token after subscribing, and messages
// injected from a file or the command line, each delivered on the main loop.
struct PushMessage {
    std::string From;
    std::string MessageId;
    std::string Data;  // the payload as text
};

class PushMessaging : public EngineSystem {
public:
    explicit PushMessaging(Engine& engine, double tokenLatencySeconds = 0.5);
    static PushMessaging& Of(Engine& engine);

    // The first subscription to the token event starts registration.
    int AddTokenReceived(std::function<void(const std::string& token)> fn);
    int AddMessageReceived(std::function<void(const PushMessage&)> fn);
    void Remove(int id);

    // Delivers a message after `delaySeconds` of real time.
    void Inject(PushMessage message, double delaySeconds = 0);
    // "sender:payload" (the command line's form); false when there is no colon.
    bool InjectFromArgument(const std::string& text);
    // A JSON object {"from": ..., "data": ...} or an array of them; false (logged) when the
    // file cannot be read or holds no message.
    bool InjectFromFile(const std::filesystem::path& file);

    void Shutdown(Engine&) override { worker_.reset(); }

private:
    Engine& engine_;
    double tokenLatency_;
    bool registering_ = false;
    int nextId_ = 1;
    int messageSerial_ = 0;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> tokenListeners_;
    std::vector<std::pair<int, std::function<void(const PushMessage&)>>> messageListeners_;
    std::vector<PushMessage> held_;  // arrived before anyone listened
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace eng
