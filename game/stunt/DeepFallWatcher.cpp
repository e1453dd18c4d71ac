#include "game/stunt/DeepFallWatcher.h"

#include "engine/core/transform.h"
#include "game/core/GameManager.h"
#include "game/menus/ReviveOfferWall.h"
#include "game/stunt/KZT_GameController.h"

void DeepFallWatcher::Update() {
    auto controller = KZT_GameController::instance;
    auto& gm = GameManager::Instance();
    if (!controller || !controller->player || gm.GameStatus == "Loose" ||
        gm.GameStatus == "Complete")
        return;
    if (controller->player->transform().position().y > controller->spawnPos.y - fallDepth) return;
    if (reviveOffer && !offered && KZT_GameController::lastSpawnPoint()) {
        offered = true;
        reviveOffer->gameObject().SetActive(true);
        reviveOffer->ShowOfferWall();
        // Until the offer is answered the car keeps falling: park it at the checkpoint's
        // height so this watcher does not fire again meanwhile.
        controller->player->transform().SetPosition(
            KZT_GameController::lastSpawnPoint()->transform().position());
        return;
    }
    gm.GameLoose(KZT_GameController::kReasonFell);
}
