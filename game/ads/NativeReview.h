#pragma once
// Runs the store's in-app review flow. One instance for the whole run.

#include "engine/core/component.h"

class NativeReview : public eng::Component {
public:
    static inline NativeReview* Instance = nullptr;

    void RequestReview();

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine ReviewRoutine();
};
