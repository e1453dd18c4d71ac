#pragma once
// The stable-internet probe: a plain HTTP GET of an address kept in the settings store under
// "InternetProbe.Url" (default kDefaultProbeUrl). True exactly when the answer's status is
// 200; a connection error, a timeout or any other status gives false. The request runs on a
// worker thread; the answer reaches the caller on the main loop.

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/services/service_worker.h"

namespace eng {

inline constexpr const char* kDefaultProbeUrl = "http://example.com/";

struct ProbeOptions {
    double latencySeconds = 0.2;  // simulated real time before the answer is delivered
    int timeoutMs = 3000;         // wall-clock limit for connect and read
};

class InternetProbe : public EngineSystem {
public:
    explicit InternetProbe(Engine& engine, ProbeOptions options = {});
    static InternetProbe& Of(Engine& engine);

    void Probe(std::function<void(bool reachable)> onAnswer);
    std::string Url() const;

    // Blocking GET of an http:// address: the status code, or -1 on any failure.
    static int HttpGetStatus(const std::string& url, int timeoutMs);

    void Shutdown(Engine&) override { worker_.reset(); }

private:
    Engine& engine_;
    ProbeOptions options_;
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace eng
