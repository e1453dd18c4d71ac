#pragma once

// The game's one log: short lines on stderr, tagged by severity. Everything in the engine and
// the game reports through here, so tests can watch for warnings with LogCapture instead of
// scraping stderr.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void Log(LogLevel level, std::string_view text);

// Lines below `min` are dropped (not printed and not captured). Default: Info.
void SetLogLevel(LogLevel min);
LogLevel GetLogLevel();

// "info", "warning" or "error" (any case), as given to --log-level. On anything else sets
// *ok to false (when ok is not null) and returns Info.
LogLevel ParseLogLevel(std::string_view name, bool* ok);
std::string_view LogLevelName(LogLevel level);

// While alive, collects every line logged from any thread. Captures nest: only the innermost
// one collects. Lines are not printed to stderr unless constructed with echo = true.
// Read Lines() only once the threads that log have finished; Contains/Count/Clear lock.
class LogCapture {
public:
    LogCapture() : LogCapture(false) {}
    explicit LogCapture(bool echo);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
    bool Contains(std::string_view substring) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    friend void Log(LogLevel level, std::string_view text);

    bool echo_;
    LogCapture* outer_ = nullptr;  // the capture that was innermost before this one
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace eng
