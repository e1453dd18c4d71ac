// A push-message file, delivered the way --push-message delivers it: the file is taken when it
// holds at least one message (an object with a text "from"), every message reaches the
// listener once on the main loop with its payload as text, and a file that holds none, or is
// nested deeper than the game reads, is refused without delivering anything.

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"
#include "engine/services/push_messaging.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Json = nlohmann::json;
    eng::Engine& engine = fuzz::TheEngine();
    eng::LogCapture quiet;
    const std::string text = fuzz::AsText(data, size);
    const auto dir = fuzz::Scratch() / "push";
    fuzz::EmptyFolder(dir);
    fuzz::WriteBytes(dir / "messages.json", text);

    // What the file holds, read independently of the service.
    std::vector<std::pair<std::string, std::string>> expected;  // from, data
    if (!eng::JsonNestedTooDeep(text)) {
        Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (doc.is_object()) doc = Json::array({doc});
        if (doc.is_array()) {
            for (const Json& m : doc) {
                if (!m.is_object() || !m.contains("from") || !m["from"].is_string()) continue;
                std::string payload;
                if (m.contains("data"))
                    payload = m["data"].is_string()
                                  ? m["data"].get<std::string>()
                                  : m["data"].dump(-1, ' ', false, Json::error_handler_t::replace);
                expected.emplace_back(m["from"].get<std::string>(), payload);
            }
        }
    }

    auto& push = eng::PushMessaging::Of(engine);
    std::vector<eng::PushMessage> got;
    const int listener =
        push.AddMessageReceived([&got](const eng::PushMessage& m) { got.push_back(m); });
    const bool taken = push.InjectFromFile(dir / "messages.json");
    FUZZ_CHECK(taken == !expected.empty());
    for (int frame = 0; frame < 100 && got.size() < expected.size(); ++frame) engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);  // nothing more arrives
    push.Remove(listener);
    FUZZ_CHECK(got.size() == expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        FUZZ_CHECK(got[i].From == expected[i].first);
        FUZZ_CHECK(got[i].Data == expected[i].second);
        FUZZ_CHECK(!got[i].MessageId.empty());
    }
    return 0;
}
