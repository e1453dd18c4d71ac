#include "game/core/SaveData.h"

#include "game/core/ProgressFile.h"

using progress_file::Json;
using progress_file::ReadArray;
using progress_file::ReadMember;

SaveData::SaveData(bool RemoveAds, int Level, int Coins,
                   std::vector<PlayerSaveableAttributes> players,
                   KZT_DailyRewardsSaveableData dailyRewardsData,
                   std::vector<EnvironmentSaveableAttributes> environments,
                   std::vector<ModeSelectionSaveableAttributes> gameModes, int GtStuntsModeLevel,
                   int freelvl, int timelvl, int monsterlvl)
    : RemoveAds(RemoveAds),
      Level(Level),
      GtStuntsModeLevel(GtStuntsModeLevel),
      freelvl(freelvl),
      timelvl(timelvl),
      monsterlvl(monsterlvl),
      Coins(Coins),
      players(std::move(players)),
      dailyRewardsData(std::move(dailyRewardsData)),
      gameModes(std::move(gameModes)),
      environments(std::move(environments)) {}

Json SaveData::ToJson() const {
    Json j = Json::object();
    j["RemoveAds"] = RemoveAds;
    j["Level"] = Level;
    j["GtStuntsModeLevel"] = GtStuntsModeLevel;
    j["freelvl"] = freelvl;
    j["timelvl"] = timelvl;
    j["monsterlvl"] = monsterlvl;
    j["Coins"] = Coins;
    Json list = Json::array();
    for (auto& p : players) list.push_back(Json{{"Name", p.Name}, {"Locked", p.Locked}});
    j["players"] = std::move(list);
    j["hashOfSaveData"] = hashOfSaveData;
    Json days = Json::array();
    for (auto& d : dailyRewardsData.rewards)
        days.push_back(Json{{"name", d.name}, {"isClaimed", d.isClaimed}});
    j["dailyRewardsData"] = Json{{"rewards", std::move(days)},
                                 {"lastRewardClaimTime", dailyRewardsData.lastRewardClaimTime}};
    Json modes = Json::array();
    for (auto& m : gameModes)
        modes.push_back(Json{{"modeName", m.modeName},
                             {"isLocked", m.isLocked},
                             {"rewardedVideosToWatch", m.rewardedVideosToWatch}});
    j["gameModes"] = std::move(modes);
    Json envs = Json::array();
    for (auto& e : environments) envs.push_back(Json{{"name", e.name}, {"locked", e.locked}});
    j["environments"] = std::move(envs);
    return j;
}

void SaveData::ReadFrom(const Json& file) {
    ReadMember(file, "RemoveAds", RemoveAds);
    ReadMember(file, "Level", Level);
    ReadMember(file, "GtStuntsModeLevel", GtStuntsModeLevel);
    ReadMember(file, "freelvl", freelvl);
    ReadMember(file, "timelvl", timelvl);
    ReadMember(file, "monsterlvl", monsterlvl);
    ReadMember(file, "Coins", Coins);
    ReadArray(file, "players", players, [](const Json& e, PlayerSaveableAttributes& p) {
        ReadMember(e, "Name", p.Name);
        ReadMember(e, "Locked", p.Locked);
    });
    ReadMember(file, "hashOfSaveData", hashOfSaveData);
    auto daily = file.find("dailyRewardsData");
    if (daily != file.end() && daily->is_object()) {
        ReadArray(*daily, "rewards", dailyRewardsData.rewards,
                  [](const Json& e, KZT_DailyRewardSaveableAttributes& d) {
                      ReadMember(e, "name", d.name);
                      ReadMember(e, "isClaimed", d.isClaimed);
                  });
        ReadMember(*daily, "lastRewardClaimTime", dailyRewardsData.lastRewardClaimTime);
    }
    ReadArray(file, "gameModes", gameModes, [](const Json& e, ModeSelectionSaveableAttributes& m) {
        ReadMember(e, "modeName", m.modeName);
        ReadMember(e, "isLocked", m.isLocked);
        ReadMember(e, "rewardedVideosToWatch", m.rewardedVideosToWatch);
    });
    ReadArray(file, "environments", environments,
              [](const Json& e, EnvironmentSaveableAttributes& v) {
                  ReadMember(e, "name", v.name);
                  ReadMember(e, "locked", v.locked);
              });
}
