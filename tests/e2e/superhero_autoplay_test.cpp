// The super-hero modes playing themselves as the executable runs them, from the boot through
// the mode panel: the first stunt level's heroes flown and its cars and motorbikes driven to
// the complete panel, paid into SavedGame.json (the doubled reward when the viewer watches the
// rewarded advert), its markers stored in settings.json and the modes they open then entered
// from the same profile; the timed run opened by the third stunt level; all four layouts of
// both modes won in one run each.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/run_game.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunGame;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return in.good() ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json{};
}

void WriteSettings(const fs::path& dir, const nlohmann::json& settings) {
    std::ofstream(dir / "settings.json") << settings.dump();
}

std::string Play(const fs::path& dir, const std::string& args, int* status, int seconds = 900) {
    return RunGame("--headless --autoplay --log-level error --seconds " + std::to_string(seconds) +
                       " --data-dir " + dir.string() + " " + args,
                   status);
}

// The first day's calendar pays 100 coins before the mode is entered.
constexpr int kCalendarCoins = 100;

TEST(SuperHeroAutoplay, TheFirstStuntLevelPaysStoresItsMarkersAndOpensTheirModes) {
    struct Row {
        const char* args;
        int paid;  // 500 + 500 x level 0, or the doubled reward 2000 + 1000 x level 0
    } rows[] = {{"--network off", 500}, {"--ad-viewer watch --network on --memory-mb 4096", 2000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        fs::path dir = test_support::FreshDir("e2e-superhero");
        int status = -1;
        std::string out = Play(dir, std::string("--mode Superherostunt ") + row.args, &status);
        EXPECT_EQ(status, 0) << out;
        for (const char* line :
             {"scene GT_Level", "hero 1 takes off", "vehicle 1 driving", "hero 2 takes off",
              "vehicle 2 driving", "Superherostunt level 1: next"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_NE(out.find("level 1 won, " + std::to_string(row.paid) + " coins paid"),
                  std::string::npos)
            << out;
        const nlohmann::json settings = ReadJson(dir / "settings.json");
        EXPECT_EQ(settings.value("Level", -1), 1);
        EXPECT_EQ(settings.value("Monstermod", 0), 1);
        EXPECT_EQ(settings.value("ZigZagMode", 0), 1);
        EXPECT_EQ(settings.value("SuperHeroNew", 0), 0) << "the timed run opens later";
        EXPECT_EQ(ReadJson(dir / "SavedGame.json").value("Coins", -1), kCalendarCoins + row.paid);
        fs::remove_all(dir);
    }

    // The same profile enters the monster-truck and zigzag modes from the mode panel, and the
    // timed run is still locked.
    fs::path dir = test_support::FreshDir("e2e-superhero-opens");
    int status = -1;
    std::string out = Play(dir, "--network off --mode Superherostunt", &status);
    ASSERT_EQ(status, 0) << out;
    struct Opens {
        const char* mode;
        const char* scene;
    } opens[] = {{"Monster_Truck", "scene GamePlay"}, {"Zigzag", "scene Zigzag"}};
    for (const Opens& o : opens) {
        SCOPED_TRACE(o.mode);
        out = Play(dir, std::string("--network off --mode ") + o.mode, &status, 40);
        EXPECT_EQ(out.find("locked"), std::string::npos) << out;
        EXPECT_NE(out.find(o.scene), std::string::npos) << out;
    }
    out = Play(dir, "--network off --mode SuperHeroTime", &status);
    EXPECT_EQ(status, 3) << out;
    EXPECT_NE(out.find("SuperHeroTime is locked on the mode panel"), std::string::npos) << out;
    fs::remove_all(dir);
}

// "SuperHeroNew" comes with the completion of the third stunt level (stored "Level" 2), not
// the second; then the timed run is entered from the mode panel.
TEST(SuperHeroAutoplay, TheThirdStuntLevelOpensTheTimedRun) {
    struct Row {
        int level;
        int opens;
    } rows[] = {{1, 0}, {2, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        fs::path dir = test_support::FreshDir("e2e-superhero-time");
        WriteSettings(dir, {{"Level", row.level}});
        int status = -1;
        std::string out = Play(dir, "--network off --mode Superherostunt", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(ReadJson(dir / "settings.json").value("SuperHeroNew", 0), row.opens);
        out = Play(dir, "--network off --mode SuperHeroTime", &status);
        EXPECT_EQ(status, row.opens ? 0 : 3) << out;
        EXPECT_EQ(out.find("SuperHeroTime level 1 won") != std::string::npos, row.opens == 1)
            << out;
        fs::remove_all(dir);
    }
}

// All four layouts of each mode in one run: the stunt run stays on its last level, the timed
// run starts over and returns to the selection after its last.
TEST(SuperHeroAutoplay, AllFourLayoutsOfBothModesAreWon) {
    struct Row {
        const char* mode;
        nlohmann::json preset;
        const char* key;
        int after;
    } rows[] = {{"Superherostunt", nlohmann::json::object(), "Level", 3},
                {"SuperHeroTime", {{"SuperHeroNew", 1}}, "LevelTime", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        fs::path dir = test_support::FreshDir("e2e-superhero-all");
        WriteSettings(dir, row.preset);
        int status = -1;
        std::string out =
            Play(dir, std::string("--network off --levels 4 --mode ") + row.mode, &status);
        EXPECT_EQ(status, 0) << out;
        for (int n = 1; n <= 4; ++n)
            EXPECT_NE(out.find(std::string(row.mode) + " level " + std::to_string(n) + " won"),
                      std::string::npos)
                << n << "\n"
                << out;
        EXPECT_NE(out.find("cut-scene skipped"), std::string::npos) << out;
        EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
        EXPECT_EQ(ReadJson(dir / "settings.json").value(row.key, -1), row.after);
        fs::remove_all(dir);
    }
}

}  // namespace
