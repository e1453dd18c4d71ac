#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/platform/log.h"

namespace eng {
namespace {

std::atomic<unsigned> g_tempCounter{0};

void LogFailure(std::string_view what, const std::filesystem::path& path, int error) {
    std::string text(what);
    text += ' ';
    text += path.string();
    text += ": ";
    text += std::strerror(error);
    LogError(text);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the new
// content is already in place then, so this only warns.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        LogWarning("Could not flush folder " + folder.string() + ": " + std::strerror(error));
    }
    if (fd >= 0) ::close(fd);
}

bool PathTaken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, bool fsyncFile,
                     std::string* why) {
    // Same folder as the target so the rename never crosses file systems; pid and counter keep
    // two writers (two game instances, two threads) off each other's temporaries.
    const std::filesystem::path temp = path.string() + ".tmp." + std::to_string(::getpid()) + "." +
                                       std::to_string(g_tempCounter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        LogFailure("Could not create temporary file for", path, error);
        if (why) *why = std::strerror(error);
        return false;
    }
    const char* failed = nullptr;
    if (!WriteAll(fd, bytes)) {
        failed = "Could not write";
    } else if (fsyncFile && ::fsync(fd) != 0) {
        failed = "Could not flush";
    }
    int error = errno;
    if (::close(fd) != 0 && failed == nullptr) {
        failed = "Could not close";
        error = errno;
    }
    if (failed == nullptr && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "Could not replace";
        error = errno;
    }
    if (failed != nullptr) {
        ::unlink(temp.c_str());
        LogFailure(failed, path, error);
        if (why) *why = std::strerror(error);
        return false;
    }
    if (fsyncFile) {
        const std::filesystem::path folder = path.parent_path();
        SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = path.filename().string() + ".tmp.";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, int* error) {
    // O_NONBLOCK: opening a FIFO for reading otherwise waits for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error) *error = EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) continue;
            if (error) *error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix) {
    const std::string base = path.string() + std::string(suffix);
    // Bounded so a folder full of old copies cannot spin forever.
    constexpr int kMaxTries = 1000;
    for (int n = 0; n < kMaxTries; ++n) {
        const std::filesystem::path target = n == 0 ? base : base + "." + std::to_string(n);
        // RENAME_NOREPLACE keeps an earlier copy safe from a second game instance doing the
        // same; file systems without it get the plain check-then-rename.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) continue;
            if (errno != EINVAL && errno != ENOSYS) {
                LogFailure("Could not move aside", path, errno);
                return {};
            }
            if (PathTaken(target)) continue;
            if (::rename(path.c_str(), target.c_str()) != 0) {
                LogFailure("Could not move aside", path, errno);
                return {};
            }
        }
        return target;
    }
    LogError("Could not move aside " + path.string() + ": too many earlier copies");
    return {};
}

}  // namespace eng
