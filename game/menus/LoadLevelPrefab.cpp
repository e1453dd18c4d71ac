/*
 * Start spawns the template at this object's own position and rotation.
 */
#include "game/menus/LoadLevelPrefab.h"

#include "engine/core/game_object.h"

void LoadLevelPrefab::Start() {
    if (!levelprefab) return;
    world().Instantiate(levelprefab, transform().position(), transform().rotation(), &transform());
}
