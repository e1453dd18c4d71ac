// Level files: any text gives a slot that is either playable or carries its reason, the file
// loader agrees with the text parser, the static checks run on every slot, and a playable slot
// builds its scene objects in both modes.

#include "content/levels/level_file.h"
#include "content/levels/level_checks.h"
#include "content/levels/level_geometry.h"
#include "engine/platform/log.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    const std::string text = fuzz::AsText(data, size);
    const std::string name = "levels/career/01.json";
    const levels::LevelFile level = levels::ParseLevelText(text, name);
    FUZZ_CHECK(level.path == name);
    FUZZ_CHECK(level.playable == level.error.empty());
    if (!level.playable) FUZZ_CHECK(level.error.rfind(name + ":", 0) == 0);

    const std::vector<std::string> problems = levels::CheckLevel(level);
    if (!level.playable) {
        FUZZ_CHECK(problems.size() == 1 && problems.front() == level.error);
    }
    for (const std::string& p : problems) FUZZ_CHECK(!p.empty());

    // The same bytes read from disk give the same verdict.
    const auto dir = fuzz::Scratch() / "levels";
    fuzz::EmptyFolder(dir);
    const auto file = dir / "01.json";
    fuzz::WriteBytes(file, text);
    const levels::LevelFile fromDisk = levels::LoadLevelFile(file);
    FUZZ_CHECK(fromDisk.playable == level.playable);
    FUZZ_CHECK(fromDisk.geometry.pieces.size() == level.geometry.pieces.size());
    FUZZ_CHECK(fromDisk.record.Objectives.size() == level.record.Objectives.size());

    eng::Engine& engine = fuzz::TheEngine();
    for (const bool monster : {false, true}) {
        const levels::BuiltLevel built =
            levels::BuildLevelGeometry(engine.world(), level, {monster});
        FUZZ_CHECK((built.root != nullptr) == level.playable);
        if (!built.root) continue;
        FUZZ_CHECK(built.spawnPoint != nullptr);
        // Monster-truck mode is won at delivery targets only: no ordinary finish is built.
        FUZZ_CHECK(built.finishPoints.size() == (monster ? 0 : level.record.Objectives.size()));
        FUZZ_CHECK(built.items.size() == built.itemSpawnPoints.size());
        engine.world().Destroy(built.root);
        engine.Step(1.0 / 60);  // destruction happens at the end of the frame
    }
    return 0;
}
