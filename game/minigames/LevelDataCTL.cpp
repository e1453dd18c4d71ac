/*
 * Publishes a layout through a static reference that each enabling overwrites.
 */
#include "game/minigames/LevelDataCTL.h"

void LevelDataCTL::OnEnable() {
    instance = this;
}
