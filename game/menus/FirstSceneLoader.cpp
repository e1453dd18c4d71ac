/*
 * Opens the next scene through a delayed call, whose name must be registered before Invoke uses
 * it.
 */
#include "game/menus/FirstSceneLoader.h"

#include "engine/engine.h"

void FirstSceneLoader::Awake() {
    OnMessage("delayedLoad", [this] { delayedLoad(); });
    Invoke("delayedLoad", kDelay);
}

void FirstSceneLoader::delayedLoad() {
    engine().scenes().LoadSceneAsync(1, eng::LoadSceneMode::Single);
}
