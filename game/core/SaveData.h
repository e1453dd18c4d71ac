#pragma once
// The player's lasting progress: coins, unlocked levels per mode, vehicle, mode and
// environment locks, and the daily-rewards calendar. One current record, SaveData::Instance;
// screens change it and call KZT_SaveLoad::SaveProgress() to rewrite the whole file.
// Field order is the file's member order.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PlayerSaveableAttributes {
    std::string Name;  // the vehicle's display name
    bool Locked = false;
};

struct ModeSelectionSaveableAttributes {
    std::string modeName;  // GameMode member name, e.g. "CAREER"
    bool isLocked = false;
    int rewardedVideosToWatch = 0;  // rewarded adverts still to watch before it unlocks
};

struct EnvironmentSaveableAttributes {
    std::string name;  // EnvironmentEnum member name, e.g. "SUNNY"
    bool locked = false;
};

struct KZT_DailyRewardSaveableAttributes {
    std::string name;  // the calendar day's label
    bool isClaimed = false;
};

// The fresh claim time: the minimum date and time, so the first reward is available at once.
inline constexpr const char* kMinimumDateTimeText = "0001-01-01T00:00:00";

struct KZT_DailyRewardsSaveableData {
    std::vector<KZT_DailyRewardSaveableAttributes> rewards;
    std::string lastRewardClaimTime = kMinimumDateTimeText;  // local time, ISO 8601
};

class SaveData {
public:
    bool RemoveAds = false;
    int Level = 1;              // highest unlocked career level, 1-based
    int GtStuntsModeLevel = 1;  // highest unlocked GT-stunts level
    int freelvl = 1;
    int timelvl = 1;  // shared by time trial and monster truck
    int monsterlvl = 1;
    int Coins = 0;
    std::vector<PlayerSaveableAttributes> players;  // one per vehicle of the selection list
    std::string hashOfSaveData;                     // digest of the rest of the record
    KZT_DailyRewardsSaveableData dailyRewardsData;
    std::vector<ModeSelectionSaveableAttributes> gameModes;
    std::vector<EnvironmentSaveableAttributes> environments;

    static inline std::unique_ptr<SaveData> Instance;  // the current record; may be empty

    SaveData() = default;
    // Every member but the digest, which stays empty.
    SaveData(bool RemoveAds, int Level, int Coins, std::vector<PlayerSaveableAttributes> players,
             KZT_DailyRewardsSaveableData dailyRewardsData,
             std::vector<EnvironmentSaveableAttributes> environments,
             std::vector<ModeSelectionSaveableAttributes> gameModes, int GtStuntsModeLevel,
             int freelvl, int timelvl, int monsterlvl);

    nlohmann::ordered_json ToJson() const;
    // Overwrites the members the file has; the others keep their values.
    void ReadFrom(const nlohmann::ordered_json& file);
    // Raises a level counter below 1 (a file signed with 0 or -5) to 1, so every mode has a
    // playable level. Applied after the digest check; true when a counter was raised.
    bool KeepLevelsPlayable();
};
