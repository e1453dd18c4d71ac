/*
 * Imitates an in-app review in two steps: a request yields a token, and a launch needs that token.
 * Each call returns an operation object at once and completes it later from a main-loop task, so
 * callers watch isDone rather than pass a callback. Settings entries, read at the moment of the
 * call, choose the error each step ends with.
 */
#include "engine/services/review.h"

namespace eng {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::ApiNotAvailable:
            return "ApiNotAvailable";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
        case ReviewErrorCode::ErrorUnknown:
            return "ErrorUnknown";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer.
    return "ErrorUnknown";
}

// An empty name means no error, while an unrecognised one gives ErrorUnknown, so a misspelt
// setting still fails the step. A new code must be added to this list and to the switch above.
ReviewErrorCode ParseReviewErrorCode(std::string_view name) {
    if (name.empty()) return ReviewErrorCode::NoError;
    for (auto c : {ReviewErrorCode::NoError, ReviewErrorCode::StoreNotFound,
                   ReviewErrorCode::ApiNotAvailable, ReviewErrorCode::InvalidRequest,
                   ReviewErrorCode::InternalError, ReviewErrorCode::ErrorUnknown})
        if (ReviewErrorCodeName(c) == name) return c;
    return ReviewErrorCode::ErrorUnknown;
}

ReviewService::ReviewService(Engine& engine, ReviewOptions options)
    : engine_(engine),
      options_(options),
      worker_(std::make_unique<ServiceWorker>(engine.queue())) {}

ReviewService& ReviewService::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<ReviewService>()) return *s;
    return engine.AddSystem<ReviewService>(engine);
}

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
    // After Shutdown the operation is returned but never becomes done; a caller that waits on
    // isDone needs its own way out.
    if (!worker_) return op;
    const ReviewErrorCode error =
        ParseReviewErrorCode(engine_.settings().GetString("ReviewSdk.RequestError"));
    // The first token is "review-1". A request that fails uses up a number too, but its token
    // stays out of the result.
    const std::string token = "review-" + std::to_string(++serial_);
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.latencySeconds);
    worker_->Run(due, [op, error, token]() -> MainLoopQueue::Task {
        return [op, error, token] {
            op->Error = error;
            if (error == ReviewErrorCode::NoError) op->result.token = token;
            // Set last, so that a done operation already has its error and token. The task shares
            // ownership, so the caller may drop the operation early.
            op->isDone = true;
        };
    });
    return op;
}

std::shared_ptr<ReviewOperation<ReviewLaunched>> ReviewService::LaunchReviewFlow(
    const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation<ReviewLaunched>>();
    if (!worker_) return op;
    ReviewErrorCode error =
        ParseReviewErrorCode(engine_.settings().GetString("ReviewSdk.LaunchError"));
    // A missing token overrides whatever the setting says, so launching with the result of a
    // failed request ends as InvalidRequest.
    if (info.token.empty()) error = ReviewErrorCode::InvalidRequest;
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.latencySeconds);
    worker_->Run(due, [this, op, error]() -> MainLoopQueue::Task {
        return [this, op, error] {
            op->Error = error;
            // Counts completed launches without an error, not calls.
            if (error == ReviewErrorCode::NoError) ++launched_;
            op->isDone = true;
        };
    });
    return op;
}

}  // namespace eng
