// The secondary save file (SavedGameNew.json): the record loaded is exactly what the file held
// when its digest matched, or fresh progress, and the file left behind loads back to it.

#include "engine/platform/digest.h"
#include "fuzz/save_file_check.h"
#include "game/gen2/KZT_SaveLoadnew.h"

namespace {

// The digest input: the record's text with the digest empty and usevibration at its fresh
// value (the vibration choice is not covered by the digest).
bool DigestMatches(const SaveDatanew& record) {
    progress_file::Json tree = record.ToJson();
    tree["hashOfSaveDatanew"] = "";
    tree["usevibration"] = SaveDatanew().usevibration;
    return eng::Sha256Hex(progress_file::Serialize(tree)) == record.hashOfSaveDatanew;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::CheckSaveFile<SaveDatanew, KZT_SaveLoadnew>(data, size, "hashOfSaveDatanew",
                                                             DigestMatches);
}
