#pragma once
// Stand-in for the store's in-app review SDK: requesting the review flow gives review
// information or an error code; launching the flow with that information completes or fails
// with an error code. Both are asynchronous operations that finish on the main loop.
//
// Settings-store keys: "ReviewSdk.RequestError" and "ReviewSdk.LaunchError" (string: the name
// of a ReviewErrorCode) make the next operations fail with that code.

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/services/service_worker.h"

namespace eng {

enum class ReviewErrorCode {
    NoError,
    StoreNotFound,
    ApiNotAvailable,
    InvalidRequest,
    InternalError,
    ErrorUnknown,
};
std::string_view ReviewErrorCodeName(ReviewErrorCode code);
// Unknown names give ErrorUnknown; the empty name NoError.
ReviewErrorCode ParseReviewErrorCode(std::string_view name);

struct ReviewInfo {
    std::string token;
};

// An operation the review routine waits for: done once the main loop has delivered it.
template <class T>
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    T result{};
};
struct ReviewLaunched {};

struct ReviewOptions {
    double latencySeconds = 0.5;  // simulated real time per operation
};

class ReviewService : public EngineSystem {
public:
    explicit ReviewService(Engine& engine, ReviewOptions options = {});
    static ReviewService& Of(Engine& engine);

    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow();
    std::shared_ptr<ReviewOperation<ReviewLaunched>> LaunchReviewFlow(const ReviewInfo& info);
    int flowsLaunched() const { return launched_; }

    void Shutdown(Engine&) override { worker_.reset(); }

private:
    Engine& engine_;
    ReviewOptions options_;
    int launched_ = 0;
    int serial_ = 0;
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace eng
