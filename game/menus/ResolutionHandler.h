#pragma once
// The frame-rate guard: while the frame rate stays below TargetFPS it lowers the render
// resolution by 1/1.2 a step, at most three steps per run of the component.

#include "engine/core/component.h"

class ResolutionHandler : public eng::Component {
public:
    int TargetFPS = 30;
    float height = 0, width = 0;  // current render resolution, pixels
    float m_deltaTime = 0;        // seconds of real time measured
    int m_frameCount = 0;
    float fps = 0;
    int atempts = 0;       // downgrades done
    float nextAtempt = 0;  // low-frame-rate time gathered, seconds

    static constexpr float kStep = 1.2f;
    static constexpr int kMaxAttempts = 3;

    void Start() override;
    void Update() override;

private:
    void Downgrade();
};
