#pragma once
// The check both save-file targets share: whatever the bytes, the record the game loads is
// exactly what the file held when its digest matched, or fresh progress, and the file left
// behind loads back to that same record. Each target brings its record, its save service and
// its digest rule.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"
#include "fuzz/fuzz_support.h"
#include "game/core/ProgressFile.h"

namespace fuzz {

template <class Record, class Saver>
int CheckSaveFile(const uint8_t* data, size_t size, const char* digestMember,
                  bool (*digestMatches)(const Record&)) {
    using progress_file::Json;
    auto loadFresh = [] {
        Record::Instance = std::make_unique<Record>();
        Saver::LoadProgress();
        FUZZ_CHECK(Record::Instance != nullptr);
        return *Record::Instance;
    };
    auto withoutDigest = [digestMember](const Record& r) {
        Json tree = r.ToJson();
        tree[digestMember] = "";
        return tree;
    };

    eng::Engine& engine = TheEngine();
    eng::LogCapture quiet;
    const auto dir = engine.platform().DataDir();
    EmptyFolder(dir);
    const std::string bytes = AsText(data, size);
    WriteBytes(dir / Saver::kFileName, bytes);

    const Record loaded = loadFresh();
    FUZZ_CHECK(digestMatches(loaded));

    const Json file = eng::JsonNestedTooDeep(bytes)
                          ? Json(Json::value_t::discarded)
                          : Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    Record held;
    if (file.is_object()) held.ReadFrom(file);
    if (file.is_object() && digestMatches(held)) {
        // The record the game plays with: level counters below 1 are raised to 1 (and saved
        // with a new digest, which the check above holds to the record's content).
        if constexpr (requires { held.KeepLevelsPlayable(); }) held.KeepLevelsPlayable();
        FUZZ_CHECK(withoutDigest(loaded) == withoutDigest(held));
    } else
        FUZZ_CHECK(withoutDigest(loaded) == withoutDigest(Record()));

    // What is on disk now is a sound file of the same record: the next start loads it as is.
    FUZZ_CHECK(std::filesystem::is_regular_file(Saver::GetSavePath()));
    const Record again = loadFresh();
    FUZZ_CHECK(again.ToJson() == loaded.ToJson());
    Record::Instance.reset();
    return 0;
}

}  // namespace fuzz
