/*
 * Delivers a made-up registration token and injected messages to subscribed listeners. Both go
 * through the worker, which waits for the due time and returns a task; only that task, on the main
 * loop, touches the listener lists and the held messages, so they need no lock. A message that
 * finds no listener is held until one subscribes.
 */
#include "engine/services/push_messaging.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace eng {

PushMessaging::PushMessaging(Engine& engine, double tokenLatencySeconds)
    : engine_(engine),
      tokenLatency_(tokenLatencySeconds),
      worker_(std::make_unique<ServiceWorker>(engine.queue())) {}

PushMessaging& PushMessaging::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<PushMessaging>()) return *s;
    return engine.AddSystem<PushMessaging>(engine);
}

int PushMessaging::AddTokenReceived(std::function<void(const std::string&)> fn) {
    // Both kinds of listener draw ids from nextId_, which advances only at the return, so an id
    // belongs to one listener and Remove can search both lists with it.
    tokenListeners_.emplace_back(nextId_, std::move(fn));
    // registering_ is never reset, so the token is sent out once. The list is read at delivery, so
    // listeners added while the token is pending get it too.
    if (!registering_ && worker_) {
        registering_ = true;
        const std::string token = "local-" + engine_.platform().PackageId() + "-token";
        const Ticks due = engine_.clock().realTicks() + SecondsToTicks(tokenLatency_);
        worker_->Run(due, [this, token]() -> MainLoopQueue::Task {
            return [this, token] {
                // Iterating over a copy lets a listener subscribe or remove itself during the
                // call. One removed by an earlier listener in the same round is still called.
                auto listeners = tokenListeners_;
                for (auto& [id, f] : listeners)
                    if (f) f(token);
            };
        });
    }
    return nextId_++;
}

int PushMessaging::AddMessageReceived(std::function<void(const PushMessage&)> fn) {
    messageListeners_.emplace_back(nextId_, std::move(fn));
    // Held messages reach the first listener on the main loop, never inside this call.
    if (!held_.empty()) {
        engine_.queue().Post([this] {
            // Emptying held_ before the calls means that a second posted task, from another early
            // subscriber, finds nothing and delivers no message twice.
            auto held = std::exchange(held_, {});
            auto listeners = messageListeners_;
            for (auto& m : held)
                for (auto& [id, f] : listeners)
                    if (f) f(m);
        });
    }
    return nextId_++;
}

void PushMessaging::Remove(int id) {
    std::erase_if(tokenListeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(messageListeners_, [id](const auto& l) { return l.first == id; });
}

void PushMessaging::Inject(PushMessage message, double delaySeconds) {
    if (!worker_) return;
    // The first generated id is "msg-1"; a message that brings its own id does not advance the
    // counter.
    if (message.MessageId.empty()) message.MessageId = "msg-" + std::to_string(++messageSerial_);
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(delaySeconds);
    worker_->Run(due, [this, message = std::move(message)]() -> MainLoopQueue::Task {
        return [this, message] {
            // Like a phone's messaging service, a message that arrives before the game
            // listens waits for the first listener.
            if (messageListeners_.empty()) {
                held_.push_back(message);
                return;
            }
            auto listeners = messageListeners_;
            for (auto& [id, f] : listeners)
                if (f) f(message);
        };
    });
}

bool PushMessaging::InjectFromArgument(const std::string& text) {
    // Splits at the first colon, so "shop:a:b" has sender "shop" and payload "a:b". The empty id
    // is filled in by Inject.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    Inject({text.substr(0, colon), "", text.substr(colon + 1)});
    return true;
}

bool PushMessaging::InjectFromFile(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        LogWarning("Push message file " + file.string() + " cannot be read");
        return false;
    }
    if (JsonNestedTooDeep(*text)) {
        LogWarning("Push message file " + file.string() + " " + JsonTooDeepMessage());
        return false;
    }
    // Parsing without exceptions turns malformed text into a discarded value, which is neither
    // object nor array and so ends in the warning below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) doc = nlohmann::json::array({doc});
    int count = 0;
    if (doc.is_array()) {
        for (auto& m : doc) {
            // Entries without a string "from" are skipped and not counted; the others are still
            // delivered.
            if (!m.is_object() || !m.contains("from") || !m["from"].is_string()) continue;
            PushMessage msg;
            msg.From = m["from"].get<std::string>();
            // A string payload is taken as it is, any other value as compact JSON text; without
            // "data" the payload stays empty.
            if (m.contains("data"))
                msg.Data =
                    m["data"].is_string()
                        ? m["data"].get<std::string>()
                        : m["data"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            Inject(std::move(msg));
            ++count;
        }
    }
    if (count == 0) LogWarning("Push message file " + file.string() + " holds no message");
    return count > 0;
}

}  // namespace eng
