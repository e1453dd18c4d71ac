#include "game/core/ProgressFile.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>

#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace progress_file {

namespace {

struct Pending {
    std::string text;  // the latest record text that could not be written
    std::string reason;
};

// The save files of this run that are behind: the game's single main loop is the only user.
struct SaveHealth {
    std::map<std::filesystem::path, Pending> pending;
    // Files left in place because they could not be read, with why.
    std::map<std::filesystem::path, std::string> kept;
    bool anyFailed = false;
    std::optional<std::string> writesOff;  // why this run saves nothing
    std::optional<SaveProblem> first;
    bool announced = false;
};

SaveHealth& Health() {
    static SaveHealth health;
    return health;
}

void NoteProblem(const std::filesystem::path& path, const std::string& reason) {
    SaveHealth& h = Health();
    if (!h.first) h.first = SaveProblem{path.filename().string(), reason};
    h.anyFailed = true;
}

void NoteFailure(const std::filesystem::path& path, std::string text, const std::string& reason) {
    NoteProblem(path, reason);
    auto [it, fresh] = Health().pending.insert_or_assign(path, Pending{std::move(text), reason});
    if (fresh)
        eng::LogWarning("Progress not saved to " + path.filename().string() + " (" + reason +
                        "): kept in memory, saving again at the next save");
}

// One attempt at one file; updates the pending list either way.
bool WriteOnce(const std::filesystem::path& path, std::string_view text) {
    SaveHealth& h = Health();
    if (auto kept = h.kept.find(path); kept != h.kept.end()) {
        std::error_code ec;
        if (std::filesystem::symlink_status(path, ec).type() !=
            std::filesystem::file_type::not_found) {
            NoteFailure(path, std::string(text), kept->second);
            return false;
        }
        h.kept.erase(kept);  // the player moved it away: nothing left to lose
    }
    std::string why;
    if (!eng::WriteFileAtomic(path, text, /*fsyncFile=*/true, &why)) {
        NoteFailure(path, std::string(text), why);
        return false;
    }
    if (h.pending.erase(path) > 0)
        eng::LogInfo("Progress saved to " + path.filename().string() + " again");
    return true;
}

}  // namespace

std::string Serialize(const Json& record) {
    return record.dump(4, ' ', false, Json::error_handler_t::replace);
}

std::filesystem::path PathInDataFolder(std::string_view fileName) {
    return eng::Engine::Current().platform().DataDir() / fileName;
}

bool Write(const std::filesystem::path& path, std::string_view text) {
    if (Health().writesOff) return false;
    // Every save point is also the retry of the other file's failed save. Copied: a
    // successful write takes its entry off the list.
    const auto pending = Health().pending;
    for (const auto& [other, p] : pending)
        if (other != path) WriteOnce(other, p.text);
    return WriteOnce(path, text);
}

bool AnySaveFailed() {
    return Health().anyFailed;
}

void SetWritesOff(std::string why) {
    Health().writesOff = std::move(why);
}

bool WritesOff() {
    return Health().writesOff.has_value();
}

std::optional<SaveProblem> TakeProblemToAnnounce() {
    SaveHealth& h = Health();
    if (!h.announced && h.writesOff) {
        h.announced = true;
        return SaveProblem{"", *h.writesOff};
    }
    if (h.announced || !h.first) return std::nullopt;
    h.announced = true;
    return h.first;
}

std::vector<SaveProblem> PendingSaves() {
    std::vector<SaveProblem> list;
    for (const auto& [path, p] : Health().pending)
        list.push_back({path.filename().string(), p.reason});
    return list;
}

bool RetryPendingSaves() {
    // Copied: a successful write takes its entry off the list.
    const auto pending = Health().pending;
    for (const auto& [path, p] : pending) WriteOnce(path, p.text);
    return Health().pending.empty();
}

void ResetSaveProblems() {
    Health() = SaveHealth{};
}

ReadStatus Read(const std::filesystem::path& path, Json& out) {
    std::error_code ec;
    eng::RemoveLeftoverTemporaries(path);
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return ReadStatus::Missing;
    std::string reason;
    int error = 0;
    if (auto text = eng::ReadFile(path, &error)) {
        if (eng::JsonNestedTooDeep(*text)) {
            reason = eng::JsonTooDeepMessage();
        } else {
            out = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
            if (out.is_object()) return ReadStatus::Loaded;
            reason = out.is_discarded() ? "is not valid JSON" : "is not a JSON object";
        }
    } else if (error == EACCES || error == EPERM) {
        // The progress may well be fine: only this account may not read it. Moving it aside
        // and starting afresh would bury it, so it stays and nothing is saved over it.
        const std::string why = std::string("cannot be read: ") + std::strerror(error);
        eng::LogWarning("Save file " + path.filename().string() + " " + why +
                        "; left as it is, and this run's progress is not saved over it");
        Health().kept[path] = why;
        NoteProblem(path, why);
        out = Json();
        return ReadStatus::Unreadable;
    } else if (error == ENOENT) {
        return ReadStatus::Missing;  // a dangling link: nothing to keep
    } else {
        reason = error == EINVAL ? "is not a regular file" : "cannot be read";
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
