#pragma once
// Saves and loads the current progress record, SaveData::Instance, as "SavedGame.json" in
// the player's data folder, with a SHA-256 digest of the record inside the file. A file
// whose digest does not match its contents is reset to fresh progress.

#include <filesystem>
#include <string>

#include "game/core/SaveData.h"

class KZT_SaveLoad {
public:
    static constexpr const char* kFileName = "SavedGame.json";

    // Stores the digest in the current record and rewrites the whole file.
    static void SaveProgress();
    // Loads the file into the current record and verifies it, or creates the file. The
    // caller makes a fresh record current first.
    static void LoadProgress();
    static void DeleteProgress();

    // 64 lowercase hex digits of the SHA-256 of the text.
    static std::string HashGenerator(const std::string& saveContent);
    // A copy of the current record with the digest left empty.
    static SaveData SaveObjectCreator();
    // The digest input: the file form of SaveObjectCreator()'s record.
    static std::string SaveObjectJSON();
    static std::filesystem::path GetSavePath();
};
