#include "engine/platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// One mutex for printing and for the capture chain: SDK stand-ins log from worker threads and
// a line must never interleave with another.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

LogCapture* g_innermost = nullptr;  // guarded by LogMutex()
std::atomic<LogLevel> g_minLevel{LogLevel::Info};

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != b[i]) return false;
    }
    return true;
}

void PrintLine(LogLevel level, std::string_view text) {
    // One message is one line on stderr, so embedded line breaks are flattened there (captures
    // keep the original text).
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log(LogLevel level, std::string_view text) {
    if (static_cast<int>(level) < static_cast<int>(g_minLevel.load())) return;
    std::lock_guard<std::mutex> lock(LogMutex());
    if (g_innermost != nullptr) {
        g_innermost->lines_.emplace_back(level, std::string(text));
        if (!g_innermost->echo_) return;
    }
    PrintLine(level, text);
}

void LogInfo(std::string_view text) {
    Log(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    Log(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    Log(LogLevel::Error, text);
}

void SetLogLevel(LogLevel min) {
    g_minLevel.store(min);
}
LogLevel GetLogLevel() {
    return g_minLevel.load();
}

LogLevel ParseLogLevel(std::string_view name, bool* ok) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (EqualsIgnoreCase(name, LogLevelName(level))) {
            if (ok != nullptr) *ok = true;
            return level;
        }
    }
    if (ok != nullptr) *ok = false;
    return LogLevel::Info;
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard<std::mutex> lock(LogMutex());
    outer_ = g_innermost;
    g_innermost = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(LogMutex());
    // Normally the innermost goes first; unlink from the middle of the chain all the same, so
    // an out-of-order destruction never leaves a dangling pointer behind.
    for (LogCapture** link = &g_innermost; *link != nullptr; link = &(*link)->outer_) {
        if (*link == this) {
            *link = outer_;
            break;
        }
    }
}

bool LogCapture::Contains(std::string_view substring) const {
    std::lock_guard<std::mutex> lock(LogMutex());
    for (const auto& line : lines_) {
        if (line.second.find(substring) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(LogMutex());
    int count = 0;
    for (const auto& line : lines_) {
        if (line.first == level) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(LogMutex());
    lines_.clear();
}

}  // namespace eng
