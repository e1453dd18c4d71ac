#include "game/minigames/LifterTruckTrigger.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/minigames/GameplayController.h"
#include "game/minigames/PlayerControl.h"

void LifterTruckTrigger::OnTriggerEnter(eng::Collider& other) {
    if (used_ || !other.gameObject().CompareTag("Player")) return;
    used_ = true;
    if (auto* c = GameplayController::Instance.get()) c->LoadTruck();
    if (auto* control = other.gameObject().GetComponent<PlayerControl>())
        control->isLoadTruck = true;
    // The lifter takes the car along: the truck leaves the road with it.
    world().Destroy(&transform().root().gameObject());
}
