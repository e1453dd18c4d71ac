// The level validator's proof of a second-generation level, played in the real "GamePlaynew"
// scene with the level scenes: the player wins a race against a rival that really drives, and
// the rival racing alone wins it in the level's time; a level whose rival cannot get through
// is failed even though the player can still win it, and one the player cannot finish in its
// time is failed too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/gen2/second_gen_validation.h"
#include "game/gen2/SubModes.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;
using second_gen_validation::LevelRun;

namespace {

// A copy of the shipped data with one second-generation level file edited.
fs::path DataWith(const char* file, const std::function<void(nlohmann::json&)>& edit) {
    const fs::path dir = test_support::FreshDir("gen2-validate") / "data";
    fs::copy(SKV_DATA_DIR, dir, fs::copy_options::recursive);
    const fs::path level = dir / "levels" / "gen2" / file;
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(level));
    edit(doc);
    std::ofstream(level) << doc.dump(1);
    return dir;
}

struct DataFolder {
    explicit DataFolder(const fs::path& dir) { ::setenv("SKYVAULTER_DATA", dir.c_str(), 1); }
    ~DataFolder() { ::unsetenv("SKYVAULTER_DATA"); }
};

}  // namespace

TEST(RaceValidation, TheShippedRaceIsWonByEachSideAndABlockedRivalFailsIt) {
    {
        const LevelRun player = second_gen_validation::PlayLevel(sub_modes::kMultiplayer, 1);
        EXPECT_TRUE(player.won) << player.why;
        EXPECT_GT(player.coinsPaid, 0);
        // The race was run: the rival had gone a long way by the player's finish.
        EXPECT_GT(player.rivalMoved, 100) << player.rivalMoved;
        const LevelRun rival = second_gen_validation::RaceRivalAlone(1);
        EXPECT_TRUE(rival.won) << rival.why;
        EXPECT_GT(rival.seconds, player.seconds);
    }
    // A wall across the rival's half of the road, clear of the player's line.
    const DataFolder blocked(DataWith("multiplayer/01.json", [](nlohmann::json& doc) {
        doc["props"].push_back(
            {{"shape", "box"}, {"position", {7, 1.5, 70}}, {"size", {10, 3, 1}}});
    }));
    const LevelRun player = second_gen_validation::PlayLevel(sub_modes::kMultiplayer, 1);
    EXPECT_TRUE(player.won) << player.why;
    const LevelRun rival = second_gen_validation::RaceRivalAlone(1);
    EXPECT_FALSE(rival.won);
    EXPECT_NE(rival.why.find("the rival was not at the finish after 35 s"), std::string::npos)
        << rival.why;
}

// A career level whose time is far too short for its course: the drive is failed where the
// car was when the time ran out.
TEST(RaceValidation, ALevelThePlayerCannotFinishInItsTimeFails) {
    const DataFolder tight(
        DataWith("career/02.json", [](nlohmann::json& doc) { doc["record"]["Seconds"] = 6; }));
    const LevelRun run = second_gen_validation::PlayLevel(sub_modes::kCareer, 2);
    EXPECT_FALSE(run.won);
    EXPECT_NE(run.why.find("not at the finish after 6 s, the car at ("), std::string::npos)
        << run.why;
}
