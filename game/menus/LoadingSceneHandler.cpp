/*
 * Start launches one coroutine that spaces its work out with waits, frees unused assets midway and
 * then switches to the scene named in SceneToLoad.
 */
#include "game/menus/LoadingSceneHandler.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/core/GameManager.h"
#include "game/menus/MenuCommon.h"

void LoadingSceneHandler::Start() {
    StartCoroutine(LoadGameplay());
}

eng::Routine LoadingSceneHandler::LoadGameplay() {
    // The WaitForSeconds steps below run on game time, so a scale left near zero would stall the
    // load.
    engine().clock().SetTimeScale(1.0f);
    GameManager::CustomDebugLog("Gameplay loading start");
    co_await eng::WaitForSecondsRealtime{0.1f};
    GameManager::CustomDebugLog("Gameplay Starting");
    co_await eng::WaitForSeconds{1.0f};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSeconds{2.0f};
    if (SceneToLoad.empty()) {
        // A caller forgot to name the scene: stay here rather than guess one.
        eng::LogWarning("LoadingScene opened with no scene to load");
        co_return;
    }
    engine().scenes().LoadSceneAsync(SceneToLoad, eng::LoadSceneMode::Single);
}
