// Writes the save-file seeds of the corpus with the game's own save code: a fresh save and a
// played one for each progress record, and a settings file with each kind of value. Run by
// hand (fuzz_make_seeds CORPUS_FOLDER) when a record's form changes; the output is committed.

#include <climits>
#include <cstdio>
#include <filesystem>

#include "engine/engine.h"
#include "engine/settings/settings_store.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/gen2/KZT_SaveLoadnew.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    const fs::path data = fs::temp_directory_path() / "skv-make-seeds";
    fs::remove_all(data);
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = false;
    o.platform.dataDir = data;
    eng::Engine engine(o);

    // A first start: no file, the fresh record's file is written.
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    fs::copy_file(KZT_SaveLoad::GetSavePath(), corpus / "save_progress" / "fresh.json",
                  fs::copy_options::overwrite_existing);
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    KZT_SaveLoadnew::LoadProgress();
    fs::copy_file(KZT_SaveLoadnew::GetSavePath(), corpus / "save_progress_new" / "fresh.json",
                  fs::copy_options::overwrite_existing);

    // Some evenings of play later.
    SaveData& s = *SaveData::Instance;
    s.Level = 7;
    s.GtStuntsModeLevel = 3;
    s.freelvl = 2;
    s.timelvl = 4;
    s.monsterlvl = 2;
    s.Coins = 12450;
    s.players = {{"Rally", false}, {"Buggy", false}, {"Muscle", true}, {"Monster", true}};
    s.dailyRewardsData.rewards = {{"Day 1", true}, {"Day 2", true}, {"Day 3", false}};
    s.dailyRewardsData.lastRewardClaimTime = "2026-12-21T19:42:05";
    s.gameModes = {
        {"CAREER", false, 0}, {"FREE", false, 0}, {"TIME_TRIAL", true, 2}, {"GT_STUNTS", true, 3}};
    s.environments = {{"SUNNY", false}, {"SNOW", true}, {"NIGHT", true}};
    KZT_SaveLoad::SaveProgress();
    fs::copy_file(KZT_SaveLoad::GetSavePath(), corpus / "save_progress" / "played.json",
                  fs::copy_options::overwrite_existing);

    // Signed as the game signs, at the ends of the ranges: a full purse and no playable level.
    s.Coins = INT_MAX;
    s.Level = 0;
    s.GtStuntsModeLevel = -5;
    KZT_SaveLoad::SaveProgress();
    fs::copy_file(KZT_SaveLoad::GetSavePath(), corpus / "save_progress" / "signed_edges.json",
                  fs::copy_options::overwrite_existing);

    SaveDatanew& n = *SaveDatanew::Instance;
    n.ModeNo = 3;
    n.EasyLevel = 5;
    n.TimeLevel = 2;
    n.Coins = 830;
    n.ParkingLevel = 4;
    n.usevibration = false;
    n.BarrierPowerUps = 2;
    n.HammerPowerUps = 1;
    n.BarrierPowerUpTutorial = true;
    n.musicOn = false;
    n.rightControl = false;
    KZT_SaveLoadnew::SaveProgress();
    fs::copy_file(KZT_SaveLoadnew::GetSavePath(), corpus / "save_progress_new" / "played.json",
                  fs::copy_options::overwrite_existing);

    eng::SettingsStore settings(data / "settings.json");
    settings.SetFloat("MusicVolume", 0.8f);
    settings.SetFloat("SoundVolume", 0.1f);
    settings.SetInt("ControlType", 2);
    settings.SetInt("BannerShow", 1);
    settings.SetString("LastVehicle", "Rally");
    settings.SetString("PlayerName", "Ren\xc3\xa9");
    settings.Save();
    fs::copy_file(data / "settings.json", corpus / "settings_store" / "played.json",
                  fs::copy_options::overwrite_existing);
    fs::remove_all(data);
    return 0;
}
