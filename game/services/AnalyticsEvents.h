#pragma once
// Fire-and-forget game events for the analytics SDK. The component lives for the whole run;
// it starts the SDK once and drops events until the SDK reports that it is ready.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

class AnalyticsEvents : public eng::Component {
public:
    static inline bool isReady = false;  // the dependency check succeeded, collection is on
    static inline eng::Ref<AnalyticsEvents> instance;  // the copy that sends events
    // Every event waits this long before it is sent (real time).
    static inline const eng::WaitForSecondsRealtime wait{0.6f};

    // Sends one event with one string parameter 0.6 s from now, if the SDK is ready by then.
    // Does nothing while no AnalyticsEvents exists.
    static void Event(std::string name, std::string parameterName, std::string parameterValue);
    static eng::Routine EventDelay(std::string name, std::string parameterName,
                                   std::string parameterValue);
    // Passed straight on when ready, dropped otherwise.
    static void SetUserProperty(std::string name, std::string property);

    void Awake() override;
    void Start() override;

private:
    eng::Routine StartUp();
};
