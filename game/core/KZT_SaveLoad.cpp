#include "game/core/KZT_SaveLoad.h"

#include "engine/platform/digest.h"
#include "engine/platform/log.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressFile.h"

namespace {

SaveData& Current() {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    return *SaveData::Instance;
}

}  // namespace

std::string KZT_SaveLoad::HashGenerator(const std::string& saveContent) {
    return eng::Sha256Hex(saveContent);
}

SaveData KZT_SaveLoad::SaveObjectCreator() {
    const SaveData& r = Current();
    return SaveData(r.RemoveAds, r.Level, r.Coins, r.players, r.dailyRewardsData, r.environments,
                    r.gameModes, r.GtStuntsModeLevel, r.freelvl, r.timelvl, r.monsterlvl);
}

std::string KZT_SaveLoad::SaveObjectJSON() {
    return progress_file::Serialize(SaveObjectCreator().ToJson());
}

std::filesystem::path KZT_SaveLoad::GetSavePath() {
    return progress_file::PathInDataFolder(kFileName);
}

void KZT_SaveLoad::SaveProgress() {
    if (!SaveData::Instance) {
        // Writing a fresh record here would wipe the player's file before it was loaded.
        eng::LogWarning("KZT_SaveLoad: no current progress record, nothing saved");
        return;
    }
    // One JSON tree serves both texts: with the digest member empty it is exactly
    // SaveObjectJSON() (the digest input), then it carries the digest for the file.
    SaveData& record = Current();
    progress_file::Json tree = record.ToJson();
    tree["hashOfSaveData"] = "";
    record.hashOfSaveData = HashGenerator(progress_file::Serialize(tree));
    tree["hashOfSaveData"] = record.hashOfSaveData;
    progress_file::Write(GetSavePath(), progress_file::Serialize(tree));
}

void KZT_SaveLoad::LoadProgress() {
    const auto path = GetSavePath();
    progress_file::Json file;
    if (progress_file::Read(path, file) != progress_file::ReadStatus::Loaded) {
        // No file, or a broken one already moved aside: start the fresh record's file.
        SaveData::Instance = std::make_unique<SaveData>();
        GameManager::CustomDebugLog("New Game Creation Successful --> " + path.string());
        SaveProgress();
        return;
    }
    SaveData& record = Current();
    record.ReadFrom(file);
    if (HashGenerator(SaveObjectJSON()) != record.hashOfSaveData) {
        SaveData::Instance = std::make_unique<SaveData>();
        DeleteProgress();
        SaveProgress();
        eng::LogWarning("Save file modification detected, Resetting your progress !");
    }
    if (Current().KeepLevelsPlayable()) SaveProgress();  // an unlock change, saved as every one is
    GameManager::CustomDebugLog("Game Load Successful --> " + path.string());
}

void KZT_SaveLoad::DeleteProgress() {
    std::error_code ec;
    std::filesystem::remove(GetSavePath(), ec);
}
