#include "game/stunt/TruckBoardingZone.h"

#include "game/stunt/KZT_GameController.h"
#include "game/stunt/OnFootWalker.h"

void TruckBoardingZone::TriggerEntered(eng::GameObject& other) {
    auto controller = KZT_GameController::instance;
    auto* player = PlayerEntering(other);
    if (!player || !controller) return;
    // Only the driver on foot boards; a truck driving through does not.
    if (!player->GetComponent<OnFootWalker>()) return;
    controller->currTruck = truckIndex;
    controller->Activetruck();
}
