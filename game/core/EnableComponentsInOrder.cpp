/*
 * Waits before the first object, after each one and once more before destroying its own object. An
 * empty entry shows nothing but still costs its wait.
 */
#include "game/core/EnableComponentsInOrder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

void EnableComponentsInOrder::Start() {
    StartCoroutine(EnableInOrder());
}

eng::Routine EnableComponentsInOrder::EnableInOrder() {
    co_await eng::WaitForSecondsRealtime{delayValue};
    for (size_t i = 0; i < componentsToEnableWithDelay.size(); ++i) {
        if (auto& go = componentsToEnableWithDelay[i]) go->SetActive(true);
        co_await eng::WaitForSecondsRealtime{delayValue};
    }
    co_await eng::WaitForSecondsRealtime{delayValue};
    world().Destroy(&gameObject());
}
