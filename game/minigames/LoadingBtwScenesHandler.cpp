/*
 * Waits in real time, with the memory release halfway through the hold, then loads the menu.
 */
#include "game/minigames/LoadingBtwScenesHandler.h"

#include "engine/engine.h"
#include "game/gen2/ExtraModesMenu.h"
#include "game/menus/MenuCommon.h"

void LoadingBtwScenesHandler::Start() {
    menus::ResetTimeAndAudio(engine());
    StartCoroutine(Load());
}

eng::Routine LoadingBtwScenesHandler::Load() {
    co_await eng::WaitForSecondsRealtime{kHold / 2};
    menus::ReleaseUnusedMemory(engine());
    co_await eng::WaitForSecondsRealtime{kHold / 2};
    // Set before the load, as a static flag that outlives this scene.
    ExtraModesMenu::OpenOnArrival = true;
    engine().scenes().LoadSceneAsync("MainMenu", eng::LoadSceneMode::Single);
}
