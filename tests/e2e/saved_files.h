#pragma once
// A data folder's save files read back the way the game's next start reads them.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"

namespace e2e {

// The files as the game loads them on its next start: the warnings (a reset says so), both
// records.
struct Saved {
    SaveData first;
    SaveDatanew second;
    int warnings = 0;
};
inline Saved Load(const std::filesystem::path& dir) {
    eng::EngineOptions o;
    o.persistSettings = false;
    o.platform.dataDir = dir;
    eng::Engine engine(o);
    eng::LogCapture log;
    Saved s;
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    s.first = *SaveData::Instance;
    SaveData::Instance.reset();
    SaveDatanew::Instance = std::make_unique<SaveDatanew>();
    KZT_SaveLoadnew::LoadProgress();
    s.second = *SaveDatanew::Instance;
    SaveDatanew::Instance.reset();
    s.warnings = log.Count(eng::LogLevel::Warning);
    return s;
}

}  // namespace e2e
