#include "game/core/ProgressFile.h"

#include <limits>

#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"

namespace progress_file {

std::string Serialize(const Json& record) {
    return record.dump(4, ' ', false, Json::error_handler_t::replace);
}

std::filesystem::path PathInDataFolder(std::string_view fileName) {
    return eng::Engine::Current().platform().DataDir() / fileName;
}

bool Write(const std::filesystem::path& path, std::string_view text) {
    return eng::WriteFileAtomic(path, text, /*fsyncFile=*/true);
}

ReadStatus Read(const std::filesystem::path& path, Json& out) {
    std::error_code ec;
    eng::RemoveLeftoverTemporaries(path);
    if (!std::filesystem::exists(path, ec)) return ReadStatus::Missing;
    std::string reason;
    if (auto text = eng::ReadFile(path)) {
        out = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (out.is_object()) return ReadStatus::Loaded;
        reason = out.is_discarded() ? "is not valid JSON" : "is not a JSON object";
    } else {
        reason = "cannot be read";
    }
    auto aside = eng::MoveAside(path, ".corrupt");
    eng::LogWarning(
        "Save file " + path.filename().string() + " " + reason + "; kept as " +
        (aside.empty() ? std::string("(could not be moved)") : aside.filename().string()) +
        ", starting from fresh progress");
    out = Json();
    return ReadStatus::Corrupt;
}

void ReadMember(const Json& object, const char* key, bool& value) {
    auto it = object.find(key);
    if (it != object.end() && it->is_boolean()) value = it->get<bool>();
}

void ReadMember(const Json& object, const char* key, int& value) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        auto v = it->get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            value = static_cast<int>(v);
    } else if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            value = static_cast<int>(v);
    }
}

void ReadMember(const Json& object, const char* key, std::string& value) {
    auto it = object.find(key);
    if (it != object.end() && it->is_string()) value = it->get<std::string>();
}

}  // namespace progress_file
