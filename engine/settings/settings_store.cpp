/*
 * Keeps settings in an ordered JSON object in memory and moves them to and from disk. Load filters
 * each member through AcceptMember, so the getters can convert without range checks. Setters and
 * deletes that really alter something go through Changed, which marks the store dirty, raises the
 * revision and calls the listener. Save writes only a dirty store.
 */
#include "engine/settings/settings_store.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

// The float a double from the file names, or nullopt when it lies beyond the float range.
// Doubles a hair above FLT_MAX still round to it (the file may hold FLT_MAX's shortest form).
std::optional<float> ToFloat(double value) {
    // FLT_MAX is 2^128 - 2^104 and half an ulp is 2^103. A value exactly on the limit would round
    // to infinity, hence the >= below.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);  // FLT_MAX + half an ulp
    if (!std::isfinite(value) || std::fabs(value) >= limit) return std::nullopt;
    constexpr float kMax = std::numeric_limits<float>::max();
    // Clamped before the cast, since converting a double beyond the float range is undefined.
    // 3.4028235e38 lies just above FLT_MAX and comes back as FLT_MAX.
    if (std::fabs(value) > kMax) return value > 0 ? kMax : -kMax;
    return static_cast<float>(value);
}

// The double to write for a float: the shortest decimal that names it (0.1f is saved as 0.1,
// not 0.10000000149011612), unless reading that decimal back could land on another float.
double DoubleForFile(float value) {
    char buffer[64];
    const auto printed = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double shortest = 0.0;
    if (printed.ec == std::errc() &&
        std::from_chars(buffer, printed.ptr, shortest).ec == std::errc() &&
        ToFloat(shortest) == value) {
        return shortest;
    }
    return static_cast<double>(value);
}

// Brings one loaded member into the in-memory form, or explains why it cannot be kept.
bool AcceptMember(const Json& value, Json& accepted, std::string& why) {
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // int64 range would wrap there and could pass as a small or negative one.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            why = "integer out of range";
            return false;
        }
        accepted = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            why = "integer out of range";
            return false;
        }
        accepted = static_cast<int>(number);
        return true;
    }
    if (value.is_number_float()) {
        const std::optional<float> number = ToFloat(value.get<double>());
        if (!number) {
            why = "number out of float range";
            return false;
        }
        // Rounded through float, so the stored double is exactly what SetFloat compares with. A
        // 0.1 in the file becomes 0.10000000149011612 here.
        accepted = static_cast<double>(*number);
        return true;
    }
    if (value.is_string()) {
        accepted = value;
        return true;
    }
    // Booleans, nulls, arrays and nested objects end up here.
    why = std::string("unsupported type ") + value.type_name();
    return false;
}

}  // namespace

// The values as the file holds them, in the order they were first set.
struct SettingsStore::Values {
    Json json = Json::object();
};

SettingsStore::SettingsStore(std::filesystem::path file)
    : file_(std::move(file)), values_(std::make_unique<Values>()) {
    Load();
}

// Defined here because Values is incomplete in the header. It does not save: changes since the
// last Save are lost.
SettingsStore::~SettingsStore() = default;

void SettingsStore::Load() {
    if (file_.empty()) return;
    RemoveLeftoverTemporaries(file_);  // from saves a crash cut short
    std::error_code ec;
    // Does not follow links, so a dangling link is not taken for a first run; it fails to read and
    // is moved aside.
    const auto status = std::filesystem::symlink_status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;  // first run

    std::string reason;
    Json parsed;
    if (const std::optional<std::string> text = ReadFile(file_); !text) {
        reason = "cannot read the file";
    } else if (JsonNestedTooDeep(*text)) {
        reason = JsonTooDeepMessage();
    } else {
        try {
            parsed = Json::parse(*text);
            if (!parsed.is_object()) {
                reason =
                    std::string("top level is of type ") + parsed.type_name() + ", not an object";
            }
        } catch (const Json::exception& e) {
            reason = e.what();
        }
    }
    // An empty reason is the sign of success. After a failure the store is empty but not dirty, so
    // Save writes nothing until a key changes.
    if (!reason.empty()) {
        const std::filesystem::path kept = MoveAside(file_, ".corrupt");
        LogWarning("Settings store " + file_.string() + " is unreadable (" + reason +
                   "); kept as " +
                   (kept.empty() ? std::string("nothing, moving it failed") : kept.string()) +
                   ", starting empty");
        return;
    }

    for (const auto& [key, value] : parsed.items()) {
        Json accepted;
        std::string why;
        if (AcceptMember(value, accepted, why)) {
            // Written directly, not through Changed: loading leaves the store clean and the
            // revision at 0. Skipped members stay in the file until the next real save, which
            // leaves them out.
            values_->json[key] = std::move(accepted);
        } else {
            LogWarning("Settings store " + file_.string() + ": skipping \"" + key + "\" (" + why +
                       ")");
        }
    }
}

int SettingsStore::GetInt(const std::string& key, int def) const {
    const auto it = values_->json.find(key);
    return it != values_->json.end() && it->is_number_integer() ? it->get<int>() : def;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    const auto it = values_->json.find(key);
    // Setting an equal value is no change. A key of another type is replaced even if the number
    // matches: SetInt of 2 over a stored 2.0 counts as a change.
    if (it != values_->json.end() && it->is_number_integer() && it->get<int>() == value) return;
    values_->json[key] = value;
    Changed(key);
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
    const auto it = values_->json.find(key);
    return it != values_->json.end() && it->is_number_float()
               ? static_cast<float>(it->get<double>())
               : def;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        LogWarning("Settings store: refusing non-finite value for \"" + key + "\"");
        return;
    }
    const auto it = values_->json.find(key);
    // Stored as the exact double of the float, so reading back gives the same float.
    const double exact = static_cast<double>(value);
    // Both sides are exact doubles of floats, so plain equality is enough here.
    if (it != values_->json.end() && it->is_number_float() && it->get<double>() == exact) return;
    values_->json[key] = exact;
    Changed(key);
}

std::string SettingsStore::GetString(const std::string& key, std::string def) const {
    const auto it = values_->json.find(key);
    return it != values_->json.end() && it->is_string() ? it->get<std::string>() : def;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    const auto it = values_->json.find(key);
    if (it != values_->json.end() && it->is_string() &&
        it->get_ref<const std::string&>() == value) {
        return;
    }
    values_->json[key] = value;
    Changed(key);
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_->json.contains(key);
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (values_->json.erase(key) > 0) Changed(key);
}

void SettingsStore::DeleteAll() {
    if (values_->json.empty()) return;
    // The keys are copied and the object emptied before any listener runs. A listener therefore
    // sees every old key gone, and may set values without disturbing this loop. Deleting three
    // keys raises the revision by three.
    std::vector<std::string> keys;
    for (const auto& item : values_->json.items()) keys.push_back(item.key());
    values_->json = Json::object();
    for (const std::string& key : keys) Changed(key);
}

bool SettingsStore::Save() {
    if (!dirty_) return true;
    if (file_.empty()) {
        // An in-memory store has nothing to write, so saving only clears the flag.
        dirty_ = false;
        return true;
    }
    Json out = Json::object();
    for (const auto& [key, value] : values_->json.items()) {
        if (value.is_number_float()) {
            // Only the copy being written gets the short decimals; the values in memory stay
            // exact.
            out[key] = DoubleForFile(static_cast<float>(value.get<double>()));
        } else {
            out[key] = value;
        }
    }
    // Strings are kept byte for byte in memory; replacing bad UTF-8 here keeps dump() from
    // throwing in the middle of a save.
    const std::string text = out.dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
    // A failed write leaves the store dirty, so the next Save tries again.
    if (!WriteFileAtomic(file_, text)) return false;
    dirty_ = false;
    return true;
}

void SettingsStore::SetChangeListener(std::function<void(const std::string& key)> listener) {
    listener_ = std::move(listener);
}

// The flag and revision are updated before the listener runs, so it already sees the new state.
void SettingsStore::Changed(const std::string& key) {
    dirty_ = true;
    ++revision_;
    if (listener_) listener_(key);
}

}  // namespace eng
