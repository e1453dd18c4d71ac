#pragma once
// Stand-in for the remote-configuration service. A fetch reads the configuration document
// (a flat JSON object of switches and numbers) on a worker thread and reports completion on
// the main loop after a latency in simulated real time. The document is data/remote_config.json
// of the shipped data unless a path is set (the app's --remote-config FILE).
//
// Without a network a fetch never completes, as with a phone that is offline. With a network,
// a missing or malformed document completes the fetch as failed: every read then gives the
// caller's default, and a warning is logged.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/services/service_worker.h"

namespace eng {

// The shipped data folder: $SKYVAULTER_DATA when set, else the build's data folder.
std::filesystem::path ShippedDataFolder();

struct RemoteConfigOptions {
    double fetchLatencySeconds = 1.0;    // simulated real time until the fetch completes
    std::filesystem::path documentPath;  // empty: ShippedDataFolder() / "remote_config.json"
};

class RemoteConfigService : public EngineSystem {
public:
    enum class ConfigRequestStatus { None, Success, Failed, Pending };
    struct ConfigResponse {
        ConfigRequestStatus requestStatus = ConfigRequestStatus::None;
    };
    // The fetched application configuration; reads give the default for a missing key or a
    // value of another type.
    class RuntimeConfig {
    public:
        bool GetBool(const std::string& key, bool defaultValue = false) const;
        int GetInt(const std::string& key, int defaultValue = 0) const;
        float GetFloat(const std::string& key, float defaultValue = 0.f) const;
        std::string GetString(const std::string& key, std::string defaultValue = "") const;
        bool HasKey(const std::string& key) const { return values_.contains(key); }

    private:
        friend class RemoteConfigService;
        nlohmann::json values_ = nlohmann::json::object();
    };
    using Listener = std::function<void(const ConfigResponse&)>;

    explicit RemoteConfigService(Engine& engine, RemoteConfigOptions options = {});
    static RemoteConfigService& Of(Engine& engine);

    void SetDocumentPath(std::filesystem::path path) { options_.documentPath = std::move(path); }
    std::filesystem::path DocumentPath() const;
    void SetFetchLatency(double seconds) { options_.fetchLatencySeconds = seconds; }

    // The fetch-completed notification; the id unsubscribes.
    int AddFetchCompleted(Listener listener);
    void RemoveFetchCompleted(int id);
    size_t FetchCompletedListenerCount() const { return listeners_.size(); }

    // Attribute records travel with the fetch; the stand-in does not target by them.
    template <class UserAttributes, class AppAttributes>
    void FetchConfigs(const UserAttributes&, const AppAttributes&) {
        Fetch();
    }
    void Fetch();
    const RuntimeConfig& appConfig() const { return config_; }
    int fetchesCompleted() const { return fetchesCompleted_; }

    void Shutdown(Engine&) override { worker_.reset(); }

private:
    Engine& engine_;
    RemoteConfigOptions options_;
    RuntimeConfig config_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    int fetchesCompleted_ = 0;
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace eng
