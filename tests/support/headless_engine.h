#pragma once
// What every test folder needs to run the engine headless: a fresh data folder per test and
// the options of a quiet run that keeps no settings file, sees plenty of memory and a network,
// and never opens a browser.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.h"

namespace test_support {

// The folders a test program made under the temporary directory, removed when the program
// ends (also after a failed test; a test may remove its own sooner).
class ScratchFolders {
public:
    static ScratchFolders& Get() {
        static ScratchFolders folders;
        return folders;
    }
    void Add(const std::filesystem::path& dir) { dirs_.push_back(dir); }
    ~ScratchFolders() {
        for (const auto& dir : dirs_) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

private:
    std::vector<std::filesystem::path> dirs_;
};

// An empty folder of its own under the temporary directory, named after the test folder;
// gone when the test program ends.
inline std::filesystem::path FreshDir(const std::string& tag) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("skv-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ScratchFolders::Get().Add(dir);
    return dir;
}

inline eng::EngineOptions HeadlessOptions(const std::filesystem::path& dataDir,
                                          bool persist = false) {
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = persist;
    o.platform.dataDir = dataDir;
    o.platform.memoryMbOverride = 4096;
    o.platform.networkOverride = true;
    o.platform.openUrlEnabled = false;
    return o;
}

}  // namespace test_support
