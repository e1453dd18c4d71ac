/*
 * Each player contact raises this component's own count and restarts a frame-by-frame fill toward
 * that count's share of totalCoins.
 */
#include "game/zigzag/CoinProgress.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "game/core/GameManager.h"
#include "game/zigzag/UlkGameController.h"

void CoinProgress::TriggerEntered(eng::GameObject& other) {
    if (!PlayerEntering(other)) return;
    auto* c = UlkGameController::instance.get();
    if (!c) return;
    ++collectedCoins;
    GameManager::CustomDebugLog("currentProgress");
    // With 5 of 20 coins the target is 0.25; a total of zero gives a full bar.
    const float target =
        c->totalCoins > 0 ? static_cast<float>(collectedCoins) / static_cast<float>(c->totalCoins)
                          : 1.0f;
    GameManager::CustomDebugLog("currentProgress" + std::to_string(target));
    // Two running fills would each add their step every frame.
    StopCoroutine("Fill");
    StartCoroutine("Fill", Fill(target));
}

eng::Routine CoinProgress::Fill(float target) {
    for (;;) {
        auto* c = UlkGameController::instance.get();
        // Looked up again after every wait, since either may have gone; a bar already past the
        // target is never lowered.
        if (!c || !c->progressBar || c->progressBar->fillAmount >= target) co_return;
        float fill =
            std::min(target, c->progressBar->fillAmount + fillSpeed * eng::Time::deltaTime());
        c->progressBar->SetFillAmount(fill);
        GameManager::CustomDebugLog("currentProgress" + std::to_string(fill));
        co_await eng::NextFrame{};
    }
}
