/*
 * Loads a JSON object of settings and serves typed reads from it. Fetch fixes the path and due
 * time, the worker reads and parses the document into locals, and the returned task installs the
 * result on the main loop, then notifies the listeners. As config_ changes only in that task,
 * main-loop readers never see a half-loaded document. Getters don't convert between kinds, except
 * that GetFloat also accepts integers.
 */
#include "engine/services/remote_config.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/platform/atomic_file.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace eng {

std::filesystem::path ShippedDataFolder() {
    // A variable that is set but empty counts as unset and falls back to the build's folder.
    if (const char* env = std::getenv("SKYVAULTER_DATA"); env && *env) return env;
    return SKV_DATA_DIR;
}

bool RemoteConfigService::RuntimeConfig::GetBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : def;
}

int RemoteConfigService::RuntimeConfig::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    // Floating-point values are refused even when whole, so 2.0 gives the default. Unsigned
    // numbers count as integers here and are handled first below.
    if (it == values_.end() || !it->is_number_integer()) return def;
    // A number past int64's range is stored unsigned: reading it signed would wrap it.
    if (it->is_number_unsigned()) {
        const auto u = it->get<uint64_t>();
        // Compared while still 64 bits wide: 3000000000 exceeds 2147483647 and gives the default
        // instead of a wrapped negative.
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                           : def;
    }
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v);
}

float RemoteConfigService::RuntimeConfig::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return def;
    // A number beyond the float range would reach the game as an infinity.
    const double v = it->get<double>();
    // The check is done in double, before narrowing: 1e39 is finite there but above the float
    // limit of about 3.4e38, so the default is returned.
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()
               ? static_cast<float>(v)
               : def;
}

std::string RemoteConfigService::RuntimeConfig::GetString(const std::string& key,
                                                          std::string def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : def;
}

RemoteConfigService::RemoteConfigService(Engine& engine, RemoteConfigOptions options)
    : engine_(engine),
      options_(std::move(options)),
      worker_(std::make_unique<ServiceWorker>(engine.queue())) {}

RemoteConfigService& RemoteConfigService::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<RemoteConfigService>()) return *s;
    return engine.AddSystem<RemoteConfigService>(engine);
}

std::filesystem::path RemoteConfigService::DocumentPath() const {
    return options_.documentPath.empty() ? ShippedDataFolder() / "remote_config.json"
                                         : options_.documentPath;
}

int RemoteConfigService::AddFetchCompleted(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void RemoteConfigService::RemoveFetchCompleted(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void RemoteConfigService::Fetch() {
    // Offline: the request never gets an answer in this run.
    if (!worker_ || !engine_.platform().IsNetworkReachable()) return;
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.fetchLatencySeconds);
    // Resolved now, so a later SetDocumentPath affects only the next fetch.
    const std::filesystem::path path = DocumentPath();
    worker_->Run(due, [this, path]() -> MainLoopQueue::Task {
        nlohmann::json doc;
        std::string problem;
        // The depth is checked before parsing, so an over-nested document is refused without being
        // built.
        if (auto text = ReadFile(path); text && JsonNestedTooDeep(*text)) {
            problem = JsonTooDeepMessage();
        } else if (text) {
            // Malformed text gives a discarded value instead of an exception on the worker thread.
            // A valid array or number is refused as well, because the getters look values up by
            // key.
            doc = nlohmann::json::parse(*text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) {
                problem = "is not a JSON object";
                doc = nlohmann::json::object();
            }
        } else {
            problem = "cannot be read";
        }
        return [this, doc = std::move(doc), problem, path] {
            ConfigResponse response;
            if (problem.empty()) {
                // Installed before the listeners run, so they can read the new values from
                // appConfig().
                config_.values_ = doc;
                response.requestStatus = ConfigRequestStatus::Success;
            } else {
                LogWarning("Remote configuration " + path.string() + " " + problem +
                           ": using defaults");
                // Also drops the values of an earlier successful fetch, so after a failure every
                // getter returns its default.
                config_.values_ = nlohmann::json::object();
                response.requestStatus = ConfigRequestStatus::Failed;
            }
            ++fetchesCompleted_;
            // A listener may unsubscribe while it runs.
            auto listeners = listeners_;
            for (auto& [id, fn] : listeners)
                if (fn) fn(response);
        };
    });
}

}  // namespace eng
