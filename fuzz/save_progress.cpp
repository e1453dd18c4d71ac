// The progress save file (SavedGame.json) as the game loads it at start: whatever the bytes,
// the current record afterwards is either exactly the record the file held, when its digest
// matched, or fresh progress, and the file left behind loads back to that same record.

#include "engine/platform/digest.h"
#include "fuzz/save_file_check.h"
#include "game/core/KZT_SaveLoad.h"

namespace {

// The digest rule the saver follows: SHA-256 of the record's text with the digest left empty.
bool DigestMatches(const SaveData& record) {
    progress_file::Json tree = record.ToJson();
    tree["hashOfSaveData"] = "";
    return eng::Sha256Hex(progress_file::Serialize(tree)) == record.hashOfSaveData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::CheckSaveFile<SaveData, KZT_SaveLoad>(data, size, "hashOfSaveData", DigestMatches);
}
