#pragma once
// One game at a time on a profile folder. Two games writing the same saves would each
// overwrite the other's progress without a word, so the first takes an exclusive lock on
// "<folder>/skyvaulter.lock" and keeps it while it runs; the system drops the lock when the
// process ends, a crash or a kill included, so a stale lock never locks the player out.

#include <filesystem>

namespace eng {

class ProfileLock {
public:
    static constexpr const char* kFileName = "skyvaulter.lock";

    // Creates the folder when missing and tries the lock without waiting.
    explicit ProfileLock(const std::filesystem::path& folder);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds the lock. (A folder that cannot be used at all is not "taken": its
    // saves fail and are reported as such.)
    bool takenByOther() const { return takenByOther_; }

private:
    int fd_ = -1;
    bool takenByOther_ = false;
};

}  // namespace eng
