#pragma once
// The progress of something that finishes over several frames (a scene load or unload).
// Routines can co_await it; shared so the caller may keep it after the loader is done.

#include <memory>

namespace eng {

struct AsyncOperationState {
    float progress = 0.0f;  // 0..0.9 while loading, 1 once done
    bool isDone = false;
    bool allowSceneActivation = true;
};

class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<AsyncOperationState>()) {}
    explicit AsyncOperation(std::shared_ptr<AsyncOperationState> s) : state_(std::move(s)) {}

    float progress() const { return state_->progress; }
    bool isDone() const { return state_->isDone; }
    bool allowSceneActivation() const { return state_->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { state_->allowSceneActivation = allow; }
    const std::shared_ptr<AsyncOperationState>& state() const { return state_; }
    bool valid() const { return state_ != nullptr; }

private:
    std::shared_ptr<AsyncOperationState> state_;
};

}  // namespace eng
