/*
 * Keeps the player's progress record, SaveDatanew::Instance, in one JSON file that carries its own
 * digest. SaveProgress hashes the record's text and stores the result beside the data;
 * LoadProgress rebuilds the same text from what it read and compares. On a mismatch the record and
 * the file both start over from fresh values. LoadProgress has to run before the first save,
 * because SaveProgress writes nothing while there is no record.
 */
#include "game/gen2/KZT_SaveLoadnew.h"

#include "engine/platform/digest.h"
#include "engine/platform/log.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressFile.h"

namespace {

SaveDatanew& Current() {
    if (!SaveDatanew::Instance) SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    return *SaveDatanew::Instance;
}

}  // namespace

std::string KZT_SaveLoadnew::HashGenerator(const std::string& saveContent) {
    return eng::Sha256Hex(saveContent);
}

SaveDatanew KZT_SaveLoadnew::SaveObjectCreator() {
    // The arguments go by position. A field that ToJson writes but this call leaves out would be
    // hashed with its real value on saving and its fresh value on loading, so the progress would
    // be reset once the two differ.
    const SaveDatanew& r = Current();
    return SaveDatanew(r.RemoveAds, r.ModeNo, r.EasyLevel, r.TimeLevel, r.MultiplayerLevel, r.Coins,
                       r.ParkingLevel, r.BarrierPowerUps, r.CharacterPowerUps, r.HammerPowerUps,
                       r.BarrierPowerUpTutorial, r.CharacterPowerUpTutorial,
                       r.HammerPowerUpTutorial, r.ParkingJamModeCompleted, r.musicOn, r.soundOn,
                       r.rightControl, r.vibrationOn, r.ReverseCam, r.Magnet);
}

std::string KZT_SaveLoadnew::SaveObjectJSON() {
    return progress_file::Serialize(SaveObjectCreator().ToJson());
}

std::filesystem::path KZT_SaveLoadnew::GetSavePath() {
    return progress_file::PathInDataFolder(kFileName);
}

void KZT_SaveLoadnew::SaveProgress() {
    if (!SaveDatanew::Instance) {
        // Writing a fresh record here would wipe the player's file before it was loaded.
        eng::LogWarning("KZT_SaveLoadnew: no current progress record, nothing saved");
        return;
    }
    // One JSON tree serves both texts: with the digest empty and usevibration at its fresh
    // value it is exactly SaveObjectJSON() (the digest input), then it takes the record's
    // own values for the file.
    SaveDatanew& record = Current();
    progress_file::Json tree = record.ToJson();
    tree["hashOfSaveDatanew"] = "";
    tree["usevibration"] = SaveDatanew().usevibration;
    record.hashOfSaveDatanew = HashGenerator(progress_file::Serialize(tree));
    // Has to follow the hashing: LoadProgress hashes a text with an empty digest and the fresh
    // usevibration.
    tree["hashOfSaveDatanew"] = record.hashOfSaveDatanew;
    tree["usevibration"] = record.usevibration;
    progress_file::Write(GetSavePath(), progress_file::Serialize(tree));
}

void KZT_SaveLoadnew::LoadProgress() {
    progress_file::Json file;
    // Any result but Loaded, such as on a first run, ends in a fresh record. It is created before
    // SaveProgress, which returns early without one.
    if (progress_file::Read(GetSavePath(), file) != progress_file::ReadStatus::Loaded) {
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        SaveProgress();
        return;
    }
    SaveDatanew& record = Current();
    record.ReadFrom(file);
    if (HashGenerator(SaveObjectJSON()) == record.hashOfSaveDatanew) return;
    // This destroys the object `record` refers to, so the reference must not be used below.
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    DeleteProgress();
    SaveProgress();
    eng::LogWarning("Save file modification detected, Resetting your progress !");
}

void KZT_SaveLoadnew::DeleteProgress() {
    GameManager::CustomDebugLog("Reset Data");
    std::error_code ec;
    // The error_code overload doesn't throw, and a file that isn't there is no error. The record
    // in memory stays, so the next SaveProgress writes the file again.
    std::filesystem::remove(GetSavePath(), ec);
}
