/*
 * Update averages the frame rate over windows of just over one real second; a window at or above
 * TargetFPS clears the total that leads to Downgrade.
 */
#include "game/menus/ResolutionHandler.h"

#include "engine/engine.h"

void ResolutionHandler::Start() {
    const auto r = engine().platform().ScreenResolution();
    width = static_cast<float>(r.width);
    height = static_cast<float>(r.height);
}

void ResolutionHandler::Update() {
    auto& clock = engine().clock();
    m_deltaTime += clock.unscaledDeltaTime();
    m_frameCount += 1;
    if (m_deltaTime <= 1.0f) return;
    // For example, 50 frames in 1.25 s give 40 fps.
    fps = static_cast<float>(m_frameCount) / m_deltaTime;
    m_deltaTime = 0;
    m_frameCount = 0;
    if (fps < static_cast<float>(TargetFPS)) {
        nextAtempt += clock.deltaTime();
        if (nextAtempt > 0.5f && atempts < kMaxAttempts) Downgrade();
    } else {
        nextAtempt = 0;
    }
}

void ResolutionHandler::Downgrade() {
    atempts += 1;
    nextAtempt = 0;
    // The size is kept as floats so truncation does not add up: 1920 goes to 1600, then 1333.3,
    // then 1111.1.
    width /= kStep;
    height /= kStep;
    engine().platform().SetScreenResolution(static_cast<int>(width), static_cast<int>(height),
                                            true);
}
