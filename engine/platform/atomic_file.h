#pragma once

// Crash-safe file writes for the player's saves and settings: a power cut or a kill mid-save
// leaves either the old file or the new one, never half of each.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`. With
// fsyncFile the data and then the folder entry are flushed to disk before returning. The
// folder must exist. On failure the temporary is removed, an error naming the path is
// logged, `path` is left as it was, and false is returned; `why`, when given, receives the
// cause in a few words ("No space left on device").
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     bool fsyncFile = true, std::string* why = nullptr);

// Deletes the temporaries beside `path` that writes killed before their rename left behind
// ("<file>.tmp.<pid>.<n>"). The file itself is then the old or the new content either way, so
// they are only clutter, but one a crash would pile up in the player's data folder.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// The whole content of a regular file; nullopt when it is missing, not a regular file or
// cannot be read, with the cause in `error` when given (an errno value: ENOENT, EACCES, ...;
// EINVAL for something that is not a regular file). Never blocks on a FIFO or a device in
// place of the file: it is opened without waiting and refused.
std::optional<std::string> ReadFile(const std::filesystem::path& path, int* error = nullptr);

// Renames `path` to `path + suffix` (e.g. "settings.json.corrupt") so a broken file is kept
// for a look later. When that name is taken, tries `path + suffix + ".1"`, ".2", ... Returns
// the new path, or an empty path on failure (logged).
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace eng
