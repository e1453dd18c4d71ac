/*
 * Closing deactivates the whole game object instead of destroying it.
 */
#include "game/menus/PlayerProfileWindow.h"

#include "engine/core/game_object.h"

void PlayerProfileWindow::DisableWindow() {
    gameObject().SetActive(false);
}
