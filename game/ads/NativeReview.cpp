/*
 * Asks the store for a review ticket and, once that arrives, launches the review dialog with it,
 * as a coroutine that waits on each operation in turn and only logs how it ended.
 */
#include "game/ads/NativeReview.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/services/review.h"

void NativeReview::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void NativeReview::OnDestroy() {
    // A duplicate turned away in Awake never became Instance, so its destruction must not clear
    // the reference to the survivor.
    if (Instance == this) Instance = nullptr;
}

void NativeReview::RequestReview() {
    StartCoroutine(ReviewRoutine());
}

eng::Routine NativeReview::ReviewRoutine() {
    eng::LogInfo("Review request Started");
    eng::ReviewService& manager = eng::ReviewService::Of(engine());
    auto request = manager.RequestReviewFlow();
    // The frame keeps the operation alive; the predicate only looks at it.
    const auto* requested = request.get();
    co_await eng::WaitUntil{[requested] { return requested->isDone; }};
    if (request->Error != eng::ReviewErrorCode::NoError) {
        eng::LogInfo("Review request failed: " +
                     std::string(eng::ReviewErrorCodeName(request->Error)));
        // Without a successful request there is no result to launch with, so the routine ends here
        // and the caller is not told.
        co_return;
    }
    const eng::ReviewInfo info = request->result;
    auto launch = manager.LaunchReviewFlow(info);
    const auto* launched = launch.get();
    co_await eng::WaitUntil{[launched] { return launched->isDone; }};
    if (launch->Error != eng::ReviewErrorCode::NoError)
        eng::LogInfo("Review launch failed: " +
                     std::string(eng::ReviewErrorCodeName(launch->Error)));
    else
        eng::LogInfo("Review flow completed!");
}
