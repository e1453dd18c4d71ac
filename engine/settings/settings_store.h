#pragma once

// The player's key-value preferences (volume, controls, last car, best times), kept in one
// flat JSON object in the data folder. A key holds one type at a time, and reading it as
// another type gives the caller's default: strictly, so GetFloat of an int key returns the
// default too, and a value written by hand as 2 instead of 2.0 reads as an int. A broken
// file never stops the game: it is moved aside as "<file>.corrupt" and the store starts
// empty. Main loop only; not thread-safe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class SettingsStore {
public:
    // Loads `file` (normally data folder / "settings.json"); a missing file is an empty store.
    // An empty path keeps the store in memory only: nothing is read and Save() writes nothing.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float def = 0.f) const;
    // NaN and infinities cannot be stored in JSON; they are refused with a warning.
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, std::string def = "") const;
    // Invalid UTF-8 is saved with U+FFFD replacement characters.
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file atomically when something changed since the last load or save. Returns
    // false (and stays dirty) when the write failed.
    bool Save();
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

    // Called after a key was set to a new value or deleted (once per key for DeleteAll).
    void SetChangeListener(std::function<void(const std::string& key)> listener);
    // Goes up by one with every such change, so a reader that looks at a key every frame can
    // keep its own copy and read the store again only when this has moved.
    std::uint64_t revision() const { return revision_; }

private:
    void Load();
    void Changed(const std::string& key);

    std::filesystem::path file_;
    // Only integers within int range, finite floats within float range and strings live here
    // (a JSON object, kept behind the implementation).
    struct Values;
    std::unique_ptr<Values> values_;
    bool dirty_ = false;
    std::uint64_t revision_ = 0;
    std::function<void(const std::string&)> listener_;
};

}  // namespace eng
