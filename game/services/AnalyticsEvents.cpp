/*
 * Starts the analytics SDK once per run and forwards events to it from static calls. Start
 * launches StartUp on the shared instance, and its dependency callback sets isReady, the flag that
 * both sending paths test. Events wait in a coroutine before that test, while user properties are
 * tested at once.
 */
#include "game/services/AnalyticsEvents.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/services/analytics.h"

void AnalyticsEvents::Awake() {
    if (!instance) instance = this;
    // A second copy survives too, but only the first one is used.
    world().DontDestroyOnLoad(&gameObject());
}

void AnalyticsEvents::Start() {
    // A second copy stops here, so the SDK is not started twice.
    if (instance.get() == this) StartCoroutine("StartUp", StartUp());
}

eng::Routine AnalyticsEvents::StartUp() {
    co_await eng::WaitForSecondsRealtime{0.3f};
    if (!engine().platform().IsNetworkReachable()) co_return;  // no analytics this run
    eng::AnalyticsService& sdk = eng::AnalyticsService::Of(engine());
    sdk.CheckAndFixDependenciesAsync([&sdk](eng::DependencyStatus status) {
        if (status != eng::DependencyStatus::Available) {
            eng::LogError("Could not resolve all analytics dependencies: " +
                          std::string(eng::DependencyStatusName(status)));
            return;
        }
        sdk.GetDefaultApp();
        sdk.SetAnalyticsCollectionEnabled(true);
        // Set last, so no event passes the check before collection is switched on.
        isReady = true;
    });
}

void AnalyticsEvents::Event(std::string name, std::string parameterName,
                            std::string parameterValue) {
    AnalyticsEvents* owner = instance.get();
    if (!owner || owner->destroyPending()) return;
    // The wait runs on the surviving instance, not on the caller, so a scene change does not cut
    // it off.
    owner->StartCoroutine(
        EventDelay(std::move(name), std::move(parameterName), std::move(parameterValue)));
}

eng::Routine AnalyticsEvents::EventDelay(std::string name, std::string parameterName,
                                         std::string parameterValue) {
    co_await wait;
    // Tested after the wait: an event requested 0.5 s before the SDK is ready still goes out at
    // 0.6 s, but one requested 0.7 s before is dropped.
    if (!isReady) co_return;  // not kept for later
    eng::AnalyticsService::Of(eng::Engine::Current()).LogEvent(name, parameterName, parameterValue);
}

void AnalyticsEvents::SetUserProperty(std::string name, std::string property) {
    if (!isReady) return;
    eng::AnalyticsService::Of(eng::Engine::Current()).SetUserProperty(name, property);
}
