/*
 * Rebuilds the list on each enable, recording every image before asking the world to destroy it.
 */
#include "game/core/DestroyChild.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

void DestroyChild::OnEnable() {
    CoinsArrays.clear();
    for (eng::Image* image : gameObject().GetComponentsInChildren<eng::Image>()) {
        CoinsArrays.emplace_back(image);
        world().Destroy(image);
    }
}
