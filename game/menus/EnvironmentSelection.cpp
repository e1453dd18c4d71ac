/*
 * Works out which environments are locked in the current game mode, shows that on their buttons
 * and records the player's pick. Each time the panel is enabled, RefreshLocks reads the saved
 * locks, recomputes them from the saved levels, saves them and only then updates the buttons.
 * SelectEnvironment puts the pick into the shared GameManager.
 */
#include "game/menus/EnvironmentSelection.h"

#include "engine/anim/animation_player.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"

namespace {

// Replaces the whole saved list in panel order. Needs a current SaveData, which RefreshLocks
// checks first.
void SaveLocks(const std::vector<GameplayEnvironment>& envs) {
    std::vector<EnvironmentSaveableAttributes> out;
    for (const auto& e : envs)
        out.push_back({std::string(EnvironmentName(e.environmentType)), e.locked});
    SaveData::Instance->environments = std::move(out);
    KZT_SaveLoad::SaveProgress();
}

int HintThreshold(const GameplayEnvironment& e, GameMode mode) {
    switch (mode) {
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL:
            return e.unlockAfterCareerLevels;
        case GameMode::GT_STUNTS:
            return e.unlockAfterGtStuntsLevels;
        case GameMode::MOUNTAIN_CLIMB:
            return e.unlockAfterMountainClimbLevels;
        // The lock test of monster truck compares this threshold, so the hint names it too.
        case GameMode::Monster_Truck:
            return e.unlockAfterMountainClimbLevels;
        default:
            return 0;
    }
}

}  // namespace

void EnvironmentSelection::OnEnable() {
    RefreshLocks();
}

void EnvironmentSelection::RefreshLocks() {
    if (!SaveData::Instance) return;
    SaveData& save = *SaveData::Instance;
    // Saved entries are matched by position, not by name, so reordering the panel's environments
    // would hand locks to the wrong ones. A list that is too short is rewritten from the panel's
    // own values.
    if (save.environments.size() >= environments.size()) {
        for (size_t i = 0; i < environments.size(); ++i)
            environments[i].locked = save.environments[i].locked;
    } else {
        SaveLocks(environments);
    }
    const GameMode mode = GameManager::Instance().currentGameMode;
    for (auto& e : environments) {
        switch (mode) {
            case GameMode::GT_STUNTS:
                // The threshold itself unlocks: with 5 required, a saved level of 4 is locked and
                // 5 is open.
                e.locked = save.GtStuntsModeLevel < e.unlockAfterGtStuntsLevels;
                break;
            case GameMode::Monster_Truck:
                e.locked = save.Level < e.unlockAfterMountainClimbLevels;
                break;
            case GameMode::MULTIPLAYER:
                // Multiplayer has no level test here and keeps the locks read from the save, which
                // are those last stored by whichever mode ran before.
                break;
            default:
                e.locked = save.Level < e.unlockAfterCareerLevels;
                break;
        }
    }
    // Saved after the pass, so the stored locks match what the buttons are about to show.
    SaveLocks(environments);
    for (auto& e : environments) {
        eng::Button* btn = e.environmentSelectBtn.get();
        if (!btn) continue;
        eng::GameObject* lock = btn->gameObject().FindChild("Lock");
        eng::GameObject* infoObj = btn->gameObject().FindChild("TextInfo");
        eng::Text* info = infoObj ? infoObj->GetComponent<eng::Text>() : nullptr;
        // The lock picture and the hint are both optional; a button lacking them is still enabled
        // or disabled.
        if (lock) lock->SetActive(e.locked);
        btn->interactable = !e.locked;
        if (info)
            info->text = e.locked ? "Unlocks after Level " + std::to_string(HintThreshold(e, mode))
                                  : std::string();
    }
}

// Takes the enum's numeric value, not a position in the list. Locks are not tested here; a locked
// environment is held back by its button not being interactable.
void EnvironmentSelection::SelectEnvironment(int env) {
    GameManager::Instance().currentSelectedEnvironment = static_cast<EnvironmentEnum>(env);
    for (auto& e : environments) {
        eng::Button* btn = e.environmentSelectBtn.get();
        if (!btn) continue;
        if (auto* highlight = btn->gameObject().GetComponent<eng::AnimationPlayer>())
            highlight->SetEnabled(static_cast<int>(e.environmentType) == env);
    }
}
