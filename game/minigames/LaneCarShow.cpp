/*
 * Polls the controller every frame and mirrors its power-up state on the car, switching an object
 * only when its state differs.
 */
#include "game/minigames/LaneCarShow.h"

#include "engine/core/game_object.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/PlayerControl.h"

void LaneCarShow::Update() {
    GameplayController* c = GameplayController::Instance.get();
    if (!c) return;
    if (magnet && magnet->activeSelf() != c->IsMagnetActive())
        magnet->SetActive(c->IsMagnetActive());
    if (boosterFlame && boosterFlame->activeSelf() != c->IsBoosterActive())
        boosterFlame->SetActive(c->IsBoosterActive());
    // Clears the flag LifterTruckTrigger sets, once no ride is running.
    if (!c->_LifterTruck)
        if (auto* control = gameObject().GetComponent<PlayerControl>())
            control->isLoadTruck = false;
}
