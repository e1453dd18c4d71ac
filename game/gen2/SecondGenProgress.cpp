/*
 * Makes the saved second-generation record the current one and raises its unlock counters in
 * memory.
 */
#include "game/gen2/SecondGenProgress.h"

#include <algorithm>
#include <memory>

#include "game/core/GameManager.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SubModes.h"

namespace second_gen {

void InitializeGame() {
    GameManager::CustomDebugLog("Init gameplay");
    // Starts from defaults, so no older value survives under a key the file lacks. Pointers into
    // the former record end here.
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    KZT_SaveLoadnew::LoadProgress();
    GameManagernew::Instance().Initialized = true;
}

void EnsureInitialized() {
    if (!GameManagernew::Instance().Initialized || !SaveDatanew::Instance) InitializeGame();
}

bool UnlockNextLevel(int modeNo, int level) {
    if (!SaveDatanew::Instance) return false;
    int* counter = sub_modes::UnlockCounter(*SaveDatanew::Instance, modeNo);
    if (!counter) return false;
    const int next = std::min(level + 1, sub_modes::LevelCount(modeNo));
    // Replaying career level 3 with the counter at 7 changes nothing.
    if (*counter >= next) return false;
    *counter = next;
    return true;
}

}  // namespace second_gen
