// The remote-configuration document, fetched the way the game fetches it: a JSON object
// completes the fetch as a success and every read gives either the document's value of the
// asked type or the caller's default; anything else completes it as failed with defaults.

#include <cmath>
#include <limits>

#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"
#include "engine/services/remote_config.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kIntDefault = -123456789;
constexpr float kFloatDefault = -98765.5f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::TheEngine();
    eng::LogCapture quiet;
    const std::string text = fuzz::AsText(data, size);
    const auto dir = fuzz::Scratch() / "remote";
    fuzz::EmptyFolder(dir);
    fuzz::WriteBytes(dir / "remote_config.json", text);

    auto& remote = eng::RemoteConfigService::Of(engine);
    remote.SetDocumentPath(dir / "remote_config.json");
    remote.SetFetchLatency(0.0);
    eng::RemoteConfigService::ConfigRequestStatus status{};
    const int listener = remote.AddFetchCompleted(
        [&status](const eng::RemoteConfigService::ConfigResponse& r) { status = r.requestStatus; });
    const int before = remote.fetchesCompleted();
    remote.Fetch();
    for (int frame = 0; frame < 100 && remote.fetchesCompleted() == before; ++frame)
        engine.Step(1.0 / 60);
    remote.RemoveFetchCompleted(listener);
    FUZZ_CHECK(remote.fetchesCompleted() == before + 1);

    using Status = eng::RemoteConfigService::ConfigRequestStatus;
    const nlohmann::json doc =
        eng::JsonNestedTooDeep(text)
            ? nlohmann::json(nlohmann::json::value_t::discarded)
            : nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    const auto& config = remote.appConfig();
    if (!doc.is_object()) {
        FUZZ_CHECK(status == Status::Failed);
        FUZZ_CHECK(!config.HasKey(""));
        return 0;
    }
    FUZZ_CHECK(status == Status::Success);
    for (const auto& [key, value] : doc.items()) {
        FUZZ_CHECK(config.HasKey(key));
        FUZZ_CHECK(config.GetBool(key, true) == (value.is_boolean() ? value.get<bool>() : true));
        const int i = config.GetInt(key, kIntDefault);
        bool intFits = false;
        if (value.is_number_unsigned()) {
            intFits = value.get<uint64_t>() <= std::numeric_limits<int>::max();
        } else if (value.is_number_integer()) {
            const auto n = value.get<int64_t>();
            intFits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        }
        FUZZ_CHECK(intFits ? i == value.get<int>() : i == kIntDefault);
        // A number beyond the float range is no float the game can use.
        const float f = config.GetFloat(key, kFloatDefault);
        FUZZ_CHECK(std::isfinite(f));
        if (!value.is_number()) FUZZ_CHECK(f == kFloatDefault);
        FUZZ_CHECK(config.GetString(key, "\x01") ==
                   (value.is_string() ? value.get<std::string>() : std::string("\x01")));
    }
    return 0;
}
