#pragma once
// Shared by the fuzz targets: one headless engine per process whose data folder is a scratch
// folder of its own, emptied before each input, and a check that stops the run loudly.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::Fail(#cond, __FILE__, __LINE__))

// A folder under the system's temporary folder, removed when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skv-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("mkdtemp", __FILE__, __LINE__);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& Scratch() {
    static ScratchFolder folder;
    return folder.path();
}

// Removes everything inside `dir` and makes sure it exists.
inline void EmptyFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the input file", __FILE__, __LINE__);
}

inline std::string AsText(const uint8_t* data, size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// The engine the loaders reach through Engine::Current(): headless, network on, settings kept
// in memory, data folder = Scratch()/data.
inline eng::Engine& TheEngine() {
    static eng::Engine* engine = [] {
        eng::EngineOptions o;
        o.headless = true;
        o.persistSettings = false;
        o.platform.dataDir = Scratch() / "data";
        o.platform.networkOverride = true;
        o.platform.openUrlEnabled = false;
        // Never destroyed: at exit it would outlive the handle table its objects point into.
        return new eng::Engine(o);
    }();
    return *engine;
}

}  // namespace fuzz
