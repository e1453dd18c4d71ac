// The progress save file (SavedGame.json) as the game loads it at start: whatever the bytes,
// the current record afterwards is either exactly the record the file held, when its digest
// matched, or fresh progress, and the file left behind loads back to that same record.

#include "engine/platform/digest.h"
#include "engine/platform/log.h"
#include "fuzz/fuzz_support.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/ProgressFile.h"

namespace {

using progress_file::Json;

Json WithoutDigest(const SaveData& record) {
    Json tree = record.ToJson();
    tree["hashOfSaveData"] = "";
    return tree;
}

// The digest rule the saver follows: SHA-256 of the record's text with the digest left empty.
bool DigestMatches(const SaveData& record) {
    return eng::Sha256Hex(progress_file::Serialize(WithoutDigest(record))) == record.hashOfSaveData;
}

SaveData LoadFresh() {
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    FUZZ_CHECK(SaveData::Instance != nullptr);
    return *SaveData::Instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::TheEngine();
    eng::LogCapture quiet;
    const auto dir = engine.platform().DataDir();
    fuzz::EmptyFolder(dir);
    const std::string bytes = fuzz::AsText(data, size);
    fuzz::WriteBytes(dir / KZT_SaveLoad::kFileName, bytes);

    const SaveData loaded = LoadFresh();
    FUZZ_CHECK(DigestMatches(loaded));

    const Json file = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    SaveData held;
    if (file.is_object()) held.ReadFrom(file);
    if (file.is_object() && DigestMatches(held)) {
        FUZZ_CHECK(loaded.ToJson() == held.ToJson());
    } else {
        FUZZ_CHECK(WithoutDigest(loaded) == WithoutDigest(SaveData()));
    }

    // What is on disk now is a sound file of the same record: the next start loads it as is.
    FUZZ_CHECK(std::filesystem::is_regular_file(KZT_SaveLoad::GetSavePath()));
    const SaveData again = LoadFresh();
    FUZZ_CHECK(again.ToJson() == loaded.ToJson());
    SaveData::Instance.reset();
    return 0;
}
