/*
 * Contact with the car, or a call from the magnet, ends in Collect. It passes the reward to the
 * save data, the fuel flag or the controller, then destroys the pickup.
 */
#include "game/minigames/LanePickup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/Saturating.h"
#include "game/core/SaveData.h"
#include "game/gen2/GameManagernew.h"
#include "game/minigames/GameplayController.h"

void LanePickup::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Collect();
}

void LanePickup::Collect() {
    // Car and magnet can both reach the same coin; this keeps the second call from paying again.
    if (taken_) return;
    taken_ = true;
    GameplayController* c = GameplayController::Instance.get();
    switch (kind) {
        case LanePickupKind::Coin:
            if (SaveData::Instance) {
                // The new balance is saved coin by coin, even when there is no controller.
                SaveData::Instance->Coins = SaturatingAdd(SaveData::Instance->Coins, coins);
                KZT_SaveLoad::SaveProgress();
            }
            if (c) c->UpdateCoins();
            break;
        case LanePickupKind::Fuel:
            GameManagernew::Instance().PetrolFilling = true;
            break;
        case LanePickupKind::Booster:
            if (c) c->AddBoosterLifeTime(seconds);
            break;
        case LanePickupKind::Magnet:
            if (c) c->AddMagnetLifeTime(seconds);
            break;
        case LanePickupKind::Bolt:
            // A fourth bolt leaves the count at 3 but is still used up.
            if (c) c->boltsCollected = std::min(kMaxBolts, c->boltsCollected + 1);
            break;
        case LanePickupKind::Time:
            if (c) c->AddGameplayTime(seconds);
            break;
    }
    world().Destroy(&gameObject());
}
