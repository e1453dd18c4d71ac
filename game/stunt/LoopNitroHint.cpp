/*
 * Shows the nitro hint only when a player enters with enough nitro and too little speed, checking
 * the cheap conditions before searching for the text.
 */
#include "game/stunt/LoopNitroHint.h"

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/Helper.h"
#include "game/stunt/NitroManager.h"
#include "game/stunt/StuntPhysics.h"

void LoopNitroHint::TriggerEntered(eng::GameObject& other) {
    eng::GameObject* player = PlayerEntering(other);
    if (!player) return;
    NitroManager* nitro = NitroManager::Instance.get();
    // With a share of 0.1 and a tank of 100, an amount of 9 gives no hint and 10 does.
    if (!nitro || nitro->currentNitroAmount < minNitroShare * nitro->maxNitroAmount) return;
    if (StuntPhysics::Get().SpeedKmh(*player) >= neededSpeedKmh) return;
    // Searched once, then remembered in `hintText`.
    if (!hintText)  // the HUD belongs to the gameplay scene, this piece to the level's
        for (eng::Text* t : world().FindObjectsOfType<eng::Text>(true))
            if (t->gameObject().name == kHintTextName) hintText = t;
    if (hintText)
        Helper::ShowMessage(hintText.get(), kHint, eng::Color::FromBytes(255, 200, 40),
                            showSeconds);
}
