#pragma once
// The one save mechanism behind both progress records (SavedGame.json and SavedGameNew.json):
// the JSON text form, the digest, crash-safe writes and the tolerant member readers.
//
// Text form: nlohmann's ordered JSON pretty-printed with four-space indentation, members in
// the record's field order. The same writer makes the digest input, so the same record
// always gives the same bytes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace progress_file {

using Json = nlohmann::ordered_json;

// The file's text for a record; invalid UTF-8 in strings is replaced, never thrown.
std::string Serialize(const Json& record);

// The path of a save file in the player's data folder.
std::filesystem::path PathInDataFolder(std::string_view fileName);

// Writes the whole file atomically (temporary file, flush, fsync, rename). A write that fails
// (read-only folder, full disk, no folder) is remembered: the record stays in memory, the
// text is written again at every later save of either file and at quit, and the failure is
// reported (SaveProblems below). A file kept because it could not be read is never written
// over while it is there.
bool Write(const std::filesystem::path& path, std::string_view text);

enum class ReadStatus {
    Missing,     // no file: a first run
    Corrupt,     // not a regular file, not a JSON object or nested too deep: moved aside
    Unreadable,  // permission denied: left in place, not saved over in this run
    Loaded,
};
// Reads and parses the file. A file that exists but cannot be parsed is renamed to
// "<file>.corrupt" (numbered when taken) so the only copy of the player's progress survives.
// One the game may not read stays where it is and counts as a failed save.
ReadStatus Read(const std::filesystem::path& path, Json& out);

// The saves of this run that did not reach the disk.
struct SaveProblem {
    std::string file;    // "SavedGame.json"
    std::string reason;  // "No space left on device"
};
// Whether any save of this run failed, even one a later retry mended (a headless run then
// ends non-zero).
bool AnySaveFailed();
// The first failure of the run, once: what the on-screen notice tells the player.
std::optional<SaveProblem> TakeProblemToAnnounce();
// Files whose latest save has still not reached the disk, with the latest reason.
std::vector<SaveProblem> PendingSaves();
// Writes every pending save again; true when none is left pending.
bool RetryPendingSaves();
// Another game runs on the same profile: this one writes no save (Write returns false, and
// that counts as no failure); `why` is what the player is told, once, like a failure.
void SetWritesOff(std::string why);
bool WritesOff();
// Forgets this run's failures (a fresh run in tests).
void ResetSaveProblems();

// Member readers: a member that is present and of the right type overwrites `value`; one that
// is missing or ill-typed leaves it as it was (the digest check then decides).
void ReadMember(const Json& object, const char* key, bool& value);
void ReadMember(const Json& object, const char* key, int& value);
void ReadMember(const Json& object, const char* key, std::string& value);

// Arrays of records: a present array replaces the list; each element starts from a default
// element and reads the members it has.
template <class Element, class ReadElement>
void ReadArray(const Json& object, const char* key, std::vector<Element>& list,
               ReadElement readElement) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return;
    std::vector<Element> loaded;
    loaded.reserve(it->size());
    for (const Json& e : *it) {
        Element element{};
        if (e.is_object()) readElement(e, element);
        loaded.push_back(std::move(element));
    }
    list = std::move(loaded);
}

}  // namespace progress_file
