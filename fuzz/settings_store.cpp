// The settings store file: every member the store keeps reads back with its own type, the
// members it refuses read as the caller's default, a broken file is kept aside, and what the
// store saves loads back to the same values.

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"
#include "engine/settings/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kIntDefault = -123456789;
constexpr float kFloatDefault = -98765.5f;
const std::string kStringDefault = "\x01(default)";

bool IntInRange(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= std::numeric_limits<int>::max();
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    return false;
}

bool SameFloat(float a, float b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    const auto dir = fuzz::Scratch() / "settings";
    fuzz::EmptyFolder(dir);
    const auto file = dir / "settings.json";
    const std::string bytes = fuzz::AsText(data, size);
    fuzz::WriteBytes(file, bytes);

    eng::SettingsStore store(file);
    FUZZ_CHECK(!store.Dirty());
    // Deeper than any document the game reads: refused like a broken one.
    const Json parsed = eng::JsonNestedTooDeep(bytes)
                            ? Json(Json::value_t::discarded)
                            : Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        // Kept aside for the player, never overwritten, and the store starts empty.
        FUZZ_CHECK(!std::filesystem::exists(file));
        FUZZ_CHECK(std::filesystem::is_regular_file(dir / "settings.json.corrupt"));
        FUZZ_CHECK(!store.HasKey(""));
        return 0;
    }

    for (const auto& [key, value] : parsed.items()) {
        const bool isInt = value.is_number_integer() && IntInRange(value);
        const bool isFloat =
            value.is_number_float() && std::isfinite(value.get<double>()) &&
            std::fabs(value.get<double>()) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        const bool isString = value.is_string();
        FUZZ_CHECK(store.HasKey(key) == (isInt || isFloat || isString));
        const int i = store.GetInt(key, kIntDefault);
        const float f = store.GetFloat(key, kFloatDefault);
        const std::string s = store.GetString(key, kStringDefault);
        FUZZ_CHECK(isInt ? i == value.get<int>() : i == kIntDefault);
        FUZZ_CHECK(isFloat ? std::isfinite(f) : SameFloat(f, kFloatDefault));
        FUZZ_CHECK(isString ? s == value.get<std::string>() : s == kStringDefault);
    }

    // A change makes the store write its whole file; a second store reads the same values.
    const std::string probe = "\x02probe";
    store.SetInt(probe, 1);
    store.DeleteKey(probe);
    FUZZ_CHECK(store.Save());
    eng::SettingsStore reloaded(file);
    FUZZ_CHECK(!std::filesystem::exists(dir / "settings.json.corrupt"));
    for (const auto& [key, value] : parsed.items()) {
        FUZZ_CHECK(reloaded.HasKey(key) == store.HasKey(key));
        FUZZ_CHECK(reloaded.GetInt(key, kIntDefault) == store.GetInt(key, kIntDefault));
        FUZZ_CHECK(
            SameFloat(reloaded.GetFloat(key, kFloatDefault), store.GetFloat(key, kFloatDefault)));
        FUZZ_CHECK(reloaded.GetString(key, kStringDefault) == store.GetString(key, kStringDefault));
    }
    return 0;
}
