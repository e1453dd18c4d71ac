#pragma once
// Saves and loads SaveDatanew::Instance as "SavedGameNew.json", by the same scheme as
// KZT_SaveLoad: a SHA-256 digest inside the file, reset to fresh progress on a mismatch.

#include <filesystem>
#include <string>

#include "game/gen2/SaveDatanew.h"

class KZT_SaveLoadnew {
public:
    // Must differ from SavedGame.json: each record's digest check rejects the other's content.
    static constexpr const char* kFileName = "SavedGameNew.json";

    static void SaveProgress();
    static void LoadProgress();
    static void DeleteProgress();
    static std::string HashGenerator(const std::string& saveContent);
    // A copy of the current record without the digest; usevibration stays at true.
    static SaveDatanew SaveObjectCreator();
    static std::string SaveObjectJSON();
    static std::filesystem::path GetSavePath();
};
