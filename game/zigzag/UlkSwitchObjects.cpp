/*
 * Shows one variant and stores the index of the next, so three variants run 0, 1, 2, 0 over
 * successive visits. A null entry shows nothing but still takes its turn.
 */
#include "game/zigzag/UlkSwitchObjects.h"

#include "engine/engine.h"

void UlkSwitchObjects::Awake() {
    instance = this;
}

void UlkSwitchObjects::Start() {
    if (switchObjects.empty()) return;
    auto& store = engine().settings();
    const int n = static_cast<int>(switchObjects.size());
    switchIndex = store.GetInt(playerPrefsName, switchIndex);
    if (switchIndex < 0 || switchIndex >= n) switchIndex = 0;  // fewer variants than before
    for (int i = 0; i < n; ++i)
        if (auto& go = switchObjects[static_cast<size_t>(i)]) go->SetActive(i == switchIndex);
    store.SetInt(playerPrefsName, (switchIndex + 1) % n);
}
