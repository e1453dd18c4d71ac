/*
 * Awake registers the two messages by name before Start schedules them with Invoke, so the strings
 * in both methods must match.
 */
#include "game/menus/KZT_SplashScreen.h"

#include "engine/engine.h"
#include "game/core/GameManager.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"

void KZT_SplashScreen::Awake() {
    OnMessage("InitializeGame", [this] { InitializeGame(); });
    OnMessage("StartGame", [this] { StartGame(); });
}

void KZT_SplashScreen::Start() {
    // Both delays below count game time, so a time scale left at zero would hold them up.
    menus::ResetTimeAndAudio(engine());
    engine().platform().SetSleepTimeout(eng::Platform::kSleepNever);
    if (!GameManager::Instance().Initialized) Invoke("InitializeGame", kInitializeDelay);
    UpdateQualitySetting();
    Invoke("StartGame", WaitTime);
}

void KZT_SplashScreen::InitializeGame() {
    menus::InitializeGame();
}

// Each lower bound belongs to the higher tier: 2199 MB gives 0, 2200 gives 1 and 3200 gives 2.
int KZT_SplashScreen::QualityTierFor(int memoryMB) {
    if (memoryMB < kMediumTierMemoryMB) return 0;
    if (memoryMB < kHighTierMemoryMB) return 1;
    return 2;
}

void KZT_SplashScreen::UpdateQualitySetting() {
    auto& platform = engine().platform();
    platform.SetQualityLevel(QualityTierFor(platform.SystemMemoryMB()), true);
}

void KZT_SplashScreen::StartGame() {
    MenuServices::Get().HideBanner();
    engine().scenes().LoadScene(SceneName(NextScene), eng::LoadSceneMode::Single);
}
