#pragma once
// The splash: loads the progress once per run, picks the graphics quality tier from the
// device's memory, and after WaitTime opens NextScene (the main menu).

#include "engine/core/component.h"
#include "game/core/Scenes.h"

class KZT_SplashScreen : public eng::Component {
public:
    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 3.0f;  // seconds of game time

    static constexpr float kInitializeDelay = 0.2f;  // seconds of game time
    static constexpr int kMediumTierMemoryMB = 2200;
    static constexpr int kHighTierMemoryMB = 3200;

    void Awake() override;
    void Start() override;
    void InitializeGame();
    void UpdateQualitySetting();
    void StartGame();
    // Tier 0, 1 or 2 for a device with that much memory.
    static int QualityTierFor(int memoryMB);
};
