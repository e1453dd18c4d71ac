// The secondary save file (SavedGameNew.json): the record loaded is exactly what the file held
// when its digest matched, or fresh progress, and the file left behind loads back to it.

#include "engine/platform/digest.h"
#include "engine/platform/log.h"
#include "fuzz/fuzz_support.h"
#include "game/core/ProgressFile.h"
#include "game/gen2/KZT_SaveLoadnew.h"

namespace {

using progress_file::Json;

// The digest input: the record's text with the digest empty and usevibration at its fresh
// value (the vibration choice is not covered by the digest).
Json DigestInput(const SaveDatanew& record) {
    Json tree = record.ToJson();
    tree["hashOfSaveDatanew"] = "";
    tree["usevibration"] = SaveDatanew().usevibration;
    return tree;
}

bool DigestMatches(const SaveDatanew& record) {
    return eng::Sha256Hex(progress_file::Serialize(DigestInput(record))) ==
           record.hashOfSaveDatanew;
}

SaveDatanew LoadFresh() {
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    KZT_SaveLoadnew::LoadProgress();
    FUZZ_CHECK(SaveDatanew::Instance != nullptr);
    return *SaveDatanew::Instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::TheEngine();
    eng::LogCapture quiet;
    const auto dir = engine.platform().DataDir();
    fuzz::EmptyFolder(dir);
    const std::string bytes = fuzz::AsText(data, size);
    fuzz::WriteBytes(dir / KZT_SaveLoadnew::kFileName, bytes);

    const SaveDatanew loaded = LoadFresh();
    FUZZ_CHECK(DigestMatches(loaded));

    const Json file = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    SaveDatanew held;
    if (file.is_object()) held.ReadFrom(file);
    if (file.is_object() && DigestMatches(held)) {
        FUZZ_CHECK(loaded.ToJson() == held.ToJson());
    } else {
        Json fresh = SaveDatanew().ToJson();
        Json got = loaded.ToJson();
        fresh["hashOfSaveDatanew"] = got["hashOfSaveDatanew"] = "";
        FUZZ_CHECK(got == fresh);
    }

    FUZZ_CHECK(std::filesystem::is_regular_file(KZT_SaveLoadnew::GetSavePath()));
    const SaveDatanew again = LoadFresh();
    FUZZ_CHECK(again.ToJson() == loaded.ToJson());
    SaveDatanew::Instance.reset();
    return 0;
}
