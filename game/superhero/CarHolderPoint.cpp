#include "game/superhero/CarHolderPoint.h"

#include "engine/core/game_object.h"
#include "engine/kits/hero_controller.h"
#include "engine/physics/collider.h"
#include "game/superhero/GT_ModeHandler.h"

void CarHolderPoint::OnTriggerEnter(eng::Collider& other) {
    GT_ModeHandler* handler = GT_ModeHandler::Instance.get();
    if (!handler || !handler->heroInPlay()) return;
    // Only a hero boards; its capsule may sit on a child of the hero's object.
    for (eng::Transform* t = &other.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<eng::HeroController>()) {
            handler->EnableVehicle();
            return;
        }
}
