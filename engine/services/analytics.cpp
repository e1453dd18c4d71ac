/*
 * Records analytics events and user properties in memory and as JSON lines in a local file. Both
 * kinds go through Append, which drops them until a dependency check has answered Available and
 * collection has been switched on. The check is posted to the main-loop queue, so events logged
 * right after requesting it are still dropped.
 */
#include "engine/services/analytics.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace eng {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsService::AnalyticsService(Engine& engine, AnalyticsOptions options)
    : engine_(engine), options_(std::move(options)) {}

AnalyticsService& AnalyticsService::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AnalyticsService>()) return *s;
    return engine.AddSystem<AnalyticsService>(engine);
}

void AnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.checkLatencySeconds);
    // The answer is captured now, so SetDependencyResult affects later checks and not one already
    // waiting.
    const DependencyStatus answer = options_.dependencyResult;
    engine_.queue().PostAt(due, [this, answer, continuation = std::move(continuation)] {
        // Set before the continuation so that it can log at once, and set even when there is no
        // continuation. A later failing answer does not clear it.
        if (answer == DependencyStatus::Available) available_ = true;
        if (continuation) continuation(answer);
    });
}

std::filesystem::path AnalyticsService::LogPath() const {
    return engine_.platform().DataDir() / options_.fileName;
}

bool AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                std::string_view parameterValue) {
    return Append({engine_.clock().realtimeSinceStartup(), std::string(name),
                   std::string(parameterName), std::string(parameterValue), false});
}

bool AnalyticsService::SetUserProperty(std::string_view name, std::string_view property) {
    return Append({engine_.clock().realtimeSinceStartup(), std::string(name), "",
                   std::string(property), true});
}

// The result tells whether the record was accepted, not whether it reached the disk: a failed
// write still keeps it in records_ and returns true.
bool AnalyticsService::Append(Record record) {
    if (!available_ || !collecting_) return false;
    nlohmann::ordered_json line;
    line["time"] = record.time;
    // The key tells readers which kind a line is. An event at 1.5 seconds becomes
    // {"time":1.5,"name":"level","parameter":"id","value":"3"}, while a property has
    // "userProperty" and no "parameter".
    if (record.userProperty) {
        line["userProperty"] = record.name;
    } else {
        line["name"] = record.name;
        line["parameter"] = record.parameterName;
    }
    line["value"] = record.value;
    // The indent of -1 keeps the record on one line. The replace handler substitutes invalid
    // UTF-8, where the default would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // One short append per event: a crash loses at most the line being written.
    const auto path = LogPath();
    bool ok = false;
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first so the file is closed even after a short write. Its result counts
        // because buffered bytes may only fail when flushed.
        ok = std::fclose(f) == 0 && ok;
    }
    // Logged once per service, so a full disk does not produce a message for every event.
    if (!ok && !writeFailureLogged_) {
        LogError("Analytics: cannot append to " + path.string());
        writeFailureLogged_ = true;
    }
    records_.push_back(std::move(record));
    return true;
}

}  // namespace eng
