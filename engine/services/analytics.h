#pragma once
// Stand-in for the analytics SDK. It keeps the SDK's contract (an asynchronous dependency
// check whose answer arrives on the main loop, then events with one string parameter) and is
// a real local sink: once collection is enabled, every event is appended as one JSON line to
// "analytics.jsonl" in the data folder.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace eng {

// The dependency check's answer; Available is 0, as callers rely on.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsOptions {
    // What the dependency check answers: tests set a failure here.
    DependencyStatus dependencyResult = DependencyStatus::Available;
    double checkLatencySeconds = 0.2;  // simulated real time until the check answers
    std::string fileName = "analytics.jsonl";
};

class AnalyticsService : public EngineSystem {
public:
    struct Record {
        double time;  // seconds of real time since start-up
        std::string name, parameterName, value;
        bool userProperty = false;
    };

    explicit AnalyticsService(Engine& engine, AnalyticsOptions options = {});

    // The service plugged into `engine`, added with default options when there is none.
    static AnalyticsService& Of(Engine& engine);

    // Answers on the main loop after checkLatencySeconds of real time.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // True once a dependency check has answered Available.
    bool GetDefaultApp() const { return available_; }
    void SetAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }
    // Recorded only while the SDK is available and collecting; false when dropped.
    bool LogEvent(std::string_view name, std::string_view parameterName,
                  std::string_view parameterValue);
    bool SetUserProperty(std::string_view name, std::string_view property);

    void SetDependencyResult(DependencyStatus status) { options_.dependencyResult = status; }
    const std::vector<Record>& Records() const { return records_; }
    std::filesystem::path LogPath() const;

private:
    bool Append(Record record);

    Engine& engine_;
    AnalyticsOptions options_;
    bool available_ = false;
    bool collecting_ = false;
    bool writeFailureLogged_ = false;
    std::vector<Record> records_;
};

}  // namespace eng
