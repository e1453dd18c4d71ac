#include "game/zigzag/CoinPorgress.h"

#include "engine/ui/image.h"
#include "game/zigzag/UlkGameController.h"

void CoinPorgress::TriggerEntered(eng::GameObject& other) {
    if (!PlayerEntering(other)) return;
    auto* c = UlkGameController::instance.get();
    if (!c) return;
    ++c->collectedCoins;
    // A bar of no coins is full from the start rather than a division by zero.
    const float target = c->totalCoins > 0 ? static_cast<float>(c->collectedCoins) /
                                                 static_cast<float>(c->totalCoins)
                                           : 1.0f;
    StartCoroutine(Fill(target));
}

eng::Routine CoinPorgress::Fill(float target) {
    co_await eng::NextFrame{};
    auto* c = UlkGameController::instance.get();
    if (c && c->progressBar && c->progressBar->fillAmount < target)
        c->progressBar->SetFillAmount(target);
}
