#pragma once
// Mode buttons that unlock after a career level or after a number of watched rewarded
// videos; the lock state lives in the save file's gameModes list.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/GameMode.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

enum class ModeUnlockType { LevelPassed = 0, RewardedVideo = 1 };
enum class LevelPassedType { CareerModeLevels = 0, MultiplayerModeLevels = 1 };

struct ModeUnlockMechanism {
    ModeUnlockType unlockType = ModeUnlockType::LevelPassed;
    LevelPassedType levelPassedType = LevelPassedType::CareerModeLevels;
    int value = 0;  // level to reach, or videos still to watch
};

struct GameModeEntry {
    GameMode mode = GameMode::CAREER;
    eng::Ref<eng::Button> modeBtn;
    eng::Ref<eng::GameObject> rewardedVideoButton;  // may be absent
    bool isLocked = false;
    std::vector<ModeUnlockMechanism> unlockMechanisms;
};

class ModeSelection : public eng::Component {
public:
    std::vector<GameModeEntry> _gameModes;

    void ConsumeRewardedVideoForMode(int modeIndex);
    static std::string GetDisplayableModeName(GameMode mode);

    void LocalLoadGameModesData();
    void LocalSaveGameModesData();
    void CheckGameModesLockStatus();
    void UpdateUi();
};
