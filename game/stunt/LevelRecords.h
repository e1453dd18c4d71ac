#pragma once
// The level records authored in the gameplay scene: one Level_Data per level with the level's
// root object, spawn marker, movable items, objectives, clock and coin reward, plus the
// interface and sound references the level controller uses. Markers are scene objects whose
// transform gives a pose.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
class Image;
}  // namespace eng
class DelayedCounter;

struct ItemSpawner {
    eng::Ref<eng::GameObject> Item;        // object to place
    eng::Ref<eng::GameObject> SpawnPoint;  // marker giving its position and rotation
};

struct Objectives_Info {
    eng::Ref<eng::GameObject> FinishPoint;  // the objective's goal; may be empty
    std::string Instruction;                // shown while the objective is current
};

enum class RewardTypes { Coins = 0, Other = 1 };
const char* RewardTypeName(RewardTypes t);

struct Reward_Info {
    RewardTypes RewardType = RewardTypes::Coins;
    int RewardAmount = 0;
};

// A band of percent of the time limit left.
struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    std::vector<Reward_Info> RewardInfo;
};

struct Level_Data {
    eng::Ref<eng::GameObject> LevelObject;       // the level's root content
    eng::Ref<eng::GameObject> playerSpawnPoint;  // vehicle spawn pose
    std::vector<ItemSpawner> Items;
    std::vector<Objectives_Info> Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool GiveReward = false;
    int coinsReward = 0;  // coins paid for a win
    int coinsBonus = 0;
    std::vector<Reward_Data> RewardLevels;
};

// One game-over reason.
struct GameOver {
    std::string Icon;  // picture name
    std::string Reason;
};

struct SFX_Objects {
    std::vector<eng::Ref<eng::GameObject>> BGMusicLoops;  // objects playing background music
    eng::AudioClipPtr LevelCompleteSFX;
    eng::AudioClipPtr LevelFailedSFX;
    eng::Ref<eng::GameObject> CountDown;  // plays the last-seconds warning
};

// The scene's interface references used by the level controller.
struct Game_Dialogues {
    eng::Ref<eng::GameObject> careerLevelComplete;
    eng::Ref<eng::GameObject> timeTrialMode_LevelComplete;
    eng::Ref<eng::GameObject> freeMode_LevelComplete;
    eng::Ref<eng::GameObject> gtStuntsMode_LevelComplete;
    eng::Ref<eng::GameObject> FinalComplete;  // after the last playable level
    eng::Ref<eng::GameObject> LevelFailed;
    eng::Ref<eng::GameObject> ReasonObject;
    eng::Ref<eng::Image> GameOverLogo;
    eng::Ref<eng::Text> GameOverText;
    eng::Ref<eng::GameObject> GameExit;
    eng::Ref<eng::GameObject> PauseMenu;
    eng::Ref<eng::GameObject> HelpScreen;
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::GameObject> Timer;
    eng::Ref<eng::Text> Timer_txt;
    eng::Ref<eng::Text> InstructionText;
    eng::Ref<DelayedCounter> coinsTextMountainClimbMode;  // animated picked-up coins
    eng::Ref<eng::Text> tipTextOnLoading;
    std::vector<std::string> tips;
    eng::Ref<eng::GameObject> carCanvas;  // the driving controls
};

// A vehicle of a second-generation level with its control panel group.
struct Player_Attributes {
    eng::Ref<eng::GameObject> PlayerObject;
    eng::Ref<eng::GameObject> PlayerControls;
};
