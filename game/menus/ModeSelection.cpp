/*
 * Keeps the lock state of the mode buttons in step with the career level, the watched videos and
 * the save data. Each change goes through CheckGameModesLockStatus, which clears locks that are
 * earned, then saves the list and redraws the buttons. Because that check writes the list back,
 * LocalLoadGameModesData has to run before it; otherwise the stored locks and video counts are
 * replaced by this component's own values.
 */
#include "game/menus/ModeSelection.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"

namespace {

// Gives 0 when the mode has no mechanism of that type. A 0 saved this way unlocks nothing, since
// the lock check looks only at mechanisms the mode really has.
int FirstValue(const GameModeEntry& e, ModeUnlockType type) {
    for (const auto& m : e.unlockMechanisms)
        if (m.unlockType == type) return m.value;
    return 0;
}

}  // namespace

// Counts one watched video for the mode. An index out of range or a mode already unlocked is
// ignored, so the count stops falling once the mode is open.
void ModeSelection::ConsumeRewardedVideoForMode(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= static_cast<int>(_gameModes.size())) return;
    GameModeEntry& e = _gameModes[static_cast<size_t>(modeIndex)];
    if (!e.isLocked) return;
    for (auto& m : e.unlockMechanisms)
        if (m.unlockType == ModeUnlockType::RewardedVideo) m.value -= 1;
    // Unlocking is left to the shared check: a count going from 1 to 0 opens the mode there, and
    // the new count is saved even if the mode stays locked.
    CheckGameModesLockStatus();
}

std::string ModeSelection::GetDisplayableModeName(GameMode mode) {
    switch (mode) {
        case GameMode::FREE:
            return "Free Mode";
        case GameMode::CAREER:
            return "Career Mode";
        case GameMode::TIME_TRIAL:
            return "Time Trial Mode";
        case GameMode::MULTIPLAYER:
            return "Multiplayer Mode";
        default:
            return "";
    }
}

// One satisfied mechanism is enough to unlock, and this method never sets a lock again. With level
// 5, a required level of 5 unlocks and 6 does not. Without save data the level counts as 1.
void ModeSelection::CheckGameModesLockStatus() {
    const int level = SaveData::Instance ? SaveData::Instance->Level : 1;
    for (auto& e : _gameModes) {
        for (const auto& m : e.unlockMechanisms) {
            if (m.unlockType == ModeUnlockType::RewardedVideo) {
                if (m.value <= 0) e.isLocked = false;
            } else {
                GameManager::CustomDebugLog(std::to_string(level) +
                                            "========================" + std::to_string(m.value) +
                                            "=============" + (e.isLocked ? "True" : "False"));
                if (level >= m.value) e.isLocked = false;
            }
        }
    }
    LocalSaveGameModesData();
    UpdateUi();
}

void ModeSelection::LocalSaveGameModesData() {
    if (!SaveData::Instance) return;
    std::vector<ModeSelectionSaveableAttributes> out;
    for (const auto& e : _gameModes)
        out.push_back({std::string(GameModeName(e.mode)), e.isLocked,
                       FirstValue(e, ModeUnlockType::RewardedVideo)});
    // The whole list is replaced, in the order of _gameModes, which is the order loading relies
    // on.
    SaveData::Instance->gameModes = std::move(out);
    KZT_SaveLoad::SaveProgress();
}

// Entries are matched by position, not by the saved mode name, so reordering _gameModes would give
// old saves to the wrong modes. Extra entries on either side are left alone. Required levels are
// not read from the save; they stay as set on the component.
void ModeSelection::LocalLoadGameModesData() {
    if (!SaveData::Instance) return;
    const auto& saved = SaveData::Instance->gameModes;
    for (size_t i = 0; i < saved.size() && i < _gameModes.size(); ++i) {
        _gameModes[i].isLocked = saved[i].isLocked;
        for (auto& m : _gameModes[i].unlockMechanisms)
            if (m.unlockType == ModeUnlockType::RewardedVideo)
                m.value = saved[i].rewardedVideosToWatch;
    }
}

void ModeSelection::UpdateUi() {
    for (auto& e : _gameModes) {
        // A mode without a button is skipped; the lock cover, the description and the video button
        // are each optional too.
        eng::Button* btn = e.modeBtn.get();
        if (!btn) continue;
        eng::GameObject* lock = btn->gameObject().FindChild("Lock");
        eng::GameObject* descObj = btn->gameObject().FindChild("Description");
        eng::Text* desc = descObj ? descObj->GetComponent<eng::Text>() : nullptr;
        btn->interactable = !e.isLocked;
        if (lock) lock->SetActive(e.isLocked);
        if (e.isLocked) {
            if (desc)
                desc->text = "Unlocks after\n level " +
                             std::to_string(FirstValue(e, ModeUnlockType::LevelPassed)) + " of\n" +
                             GetDisplayableModeName(e.mode);
            if (eng::GameObject* video = e.rewardedVideoButton.get()) {
                video->SetActive(true);
                if (auto* t = video->GetComponentInChildren<eng::Text>(true))
                    t->text = "WATCH <color=red>" +
                              std::to_string(FirstValue(e, ModeUnlockType::RewardedVideo)) +
                              "</color> VIDEOS\nTO UNLOCK";
            }
        } else {
            if (desc) desc->text.clear();
            if (eng::GameObject* video = e.rewardedVideoButton.get()) video->SetActive(false);
        }
    }
}
