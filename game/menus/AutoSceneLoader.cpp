/*
 * Replaces the current scene after a real-time wait, which stopped game time does not hold up.
 */
#include "game/menus/AutoSceneLoader.h"

#include "engine/engine.h"

void AutoSceneLoader::Start() { StartCoroutine(Load()); }

eng::Routine AutoSceneLoader::Load() {
    co_await eng::WaitForSecondsRealtime{delay};
    engine().scenes().LoadScene(sceneName, eng::LoadSceneMode::Single);
}
