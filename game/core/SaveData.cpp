/*
 * Turns the progress record into JSON and back, and repairs level counters that are too low.
 * ToJson builds the tree through the Object and Array helpers, while ReadFrom lays a parsed file
 * over whatever the record already holds, so a fresh record keeps its defaults where the file is
 * silent. The digest is only carried along here, neither computed nor checked. Both directions
 * spell the member names separately, so a rename has to be made in both.
 */
#include "game/core/SaveData.h"

#include <algorithm>

#include "game/core/ProgressFile.h"

using progress_file::Json;
using progress_file::ReadArray;
using progress_file::ReadMember;

// Inside the parentheses each name means the parameter, not the member. The parameters do not
// follow the field order: Coins comes third and the four mode counters come last, so swapped
// integers would still compile.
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

namespace {

// Members are appended in the order given; building each node in place keeps a save cheap.
template <class... Members>
Json Object(Members&&... members) {
    // A key given twice keeps its first value, because emplace does not replace an existing
    // member.
    Json o = Json::object();
    (o.emplace(std::forward<Members>(members).first, std::forward<Members>(members).second), ...);
    return o;
}

template <class T, class F>
Json Array(const std::vector<T>& items, F toJson) {
    // Starting as an array makes an empty list come out as []. A default Json would stay null,
    // which ReadArray skips, so the old list would survive a reload.
    Json a = Json::array();
    a.get_ref<Json::array_t&>().reserve(items.size());
    for (const T& item : items) a.push_back(toJson(item));
    return a;
}

}  // namespace

Json SaveData::ToJson() const {
    using P = std::pair<const char*, Json>;
    // This order fixes the bytes of the file and of any digest made from them, so moving a member
    // changes the digest of an unchanged record. Vehicles use "Name" with a capital, the other
    // lists do not.
    return Object(
        P{"RemoveAds", RemoveAds}, P{"Level", Level}, P{"GtStuntsModeLevel", GtStuntsModeLevel},
        P{"freelvl", freelvl}, P{"timelvl", timelvl}, P{"monsterlvl", monsterlvl},
        P{"Coins", Coins},
        P{"players", Array(players,
                           [](const PlayerSaveableAttributes& p) {
                               return Object(P{"Name", p.Name}, P{"Locked", p.Locked});
                           })},
        P{"hashOfSaveData", hashOfSaveData},
        P{"dailyRewardsData",
          Object(
              P{"rewards", Array(dailyRewardsData.rewards,
                                 [](const KZT_DailyRewardSaveableAttributes& d) {
                                     return Object(P{"name", d.name}, P{"isClaimed", d.isClaimed});
                                 })},
              P{"lastRewardClaimTime", dailyRewardsData.lastRewardClaimTime})},
        P{"gameModes", Array(gameModes,
                             [](const ModeSelectionSaveableAttributes& m) {
                                 return Object(P{"modeName", m.modeName}, P{"isLocked", m.isLocked},
                                               P{"rewardedVideosToWatch", m.rewardedVideosToWatch});
                             })},
        P{"environments", Array(environments, [](const EnvironmentSaveableAttributes& e) {
              return Object(P{"name", e.name}, P{"locked", e.locked});
          })});
}

bool SaveData::KeepLevelsPlayable() {
    bool raised = false;
    for (int* counter : {&Level, &GtStuntsModeLevel, &freelvl, &timelvl}) {
        // Tested before the clamp, which would hide the low value. With counters 3, -5, 1 and 0
        // the result is 3, 1, 1 and 1, and the return is true.
        raised |= *counter < 1;
        *counter = std::max(*counter, 1);
    }
    return raised;
}

void SaveData::ReadFrom(const Json& file) {
    ReadMember(file, "RemoveAds", RemoveAds);
    ReadMember(file, "Level", Level);
    ReadMember(file, "GtStuntsModeLevel", GtStuntsModeLevel);
    ReadMember(file, "freelvl", freelvl);
    ReadMember(file, "timelvl", timelvl);
    ReadMember(file, "monsterlvl", monsterlvl);
    ReadMember(file, "Coins", Coins);
    // The list is replaced, not merged: a file with three vehicles read over a list of five leaves
    // three. An element that is not an object becomes a default entry, so later ones keep their
    // index.
    ReadArray(file, "players", players, [](const Json& e, PlayerSaveableAttributes& p) {
        ReadMember(e, "Name", p.Name);
        ReadMember(e, "Locked", p.Locked);
    });
    ReadMember(file, "hashOfSaveData", hashOfSaveData);
    // When this member is missing or not an object, both the rewards and the claim time stay as
    // they were.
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
