// The two mini-games playing themselves as the executable runs them, from the boot through the
// main menu's EXTRA MODES: clear-the-lot's first two levels won by taps and paid into
// SavedGameNew.json, with "Next" storing the level reached; the lane runner driven round the
// traffic and over a ramp truck for two minutes, its coins kept in SavedGame.json; and a soak
// of clear-the-lot that leaves for the menus and comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/run_game.h"
#include "e2e/saved_files.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunGame;

using e2e::Load;
using e2e::Saved;

const char* kRun = "--headless --autoplay --network off --log-level error --data-dir ";

TEST(MiniGamesAutoplay, ClearTheLotsFirstLevelsAreWonByTapsPaidAndNextStoresTheLevel) {
    fs::path dir = test_support::FreshDir("e2e-lot");
    int status = -1;
    std::string out = RunGame(kRun + dir.string() + " --mode ClearTheLot --levels 2", &status);
    EXPECT_EQ(status, 0) << out;
    for (const char* line : {"scene MainMenu", "scene ClearTheLot", "clear-the-lot level 1 won",
                             "clear-the-lot level 2 won"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    Saved saved = Load(dir);
    EXPECT_EQ(saved.warnings, 0);
    EXPECT_EQ(saved.second.Coins, 100 + 200) << "levels 1 and 2 pay 100 and 200";
    std::ifstream settings(dir / "settings.json");
    ASSERT_TRUE(settings.good());
    EXPECT_EQ(nlohmann::json::parse(settings).value("LevelNo", -1), 1);
    fs::remove_all(dir);
}

TEST(MiniGamesAutoplay, TheLaneRunnerWeavesThroughTrafficOverARampTruckForTwoMinutes) {
    fs::path dir = test_support::FreshDir("e2e-lane");
    int status = -1;
    std::string out = RunGame(kRun + dir.string() + " --mode LaneRunner", &status);
    EXPECT_EQ(status, 0) << out;
    for (const char* line :
         {"scene LaneRunner", "lane runner: run started", "over the traffic from a ramp truck",
          "changing lanes again after the ramp-truck jump", "lane runner ran 130.0 s"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("run over"), std::string::npos) << out;
    Saved saved = Load(dir);
    EXPECT_EQ(saved.warnings, 0);
    // The first day's calendar coins, and the run's coins on top.
    EXPECT_GT(saved.first.Coins, 100) << out;
    fs::remove_all(dir);
}

TEST(MiniGamesAutoplay, AClearTheLotSoakGoesHomeAndComesBack) {
    fs::path dir = test_support::FreshDir("e2e-lot-soak");
    int status = -1;
    std::string out =
        RunGame(kRun + dir.string() + " --soak --seconds 240 --mode ClearTheLot", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
    size_t visits = 0;
    for (size_t at = out.find("scene ClearTheLot"); at != std::string::npos;
         at = out.find("scene ClearTheLot", at + 1))
        ++visits;
    EXPECT_GE(visits, 2u) << out;
    EXPECT_NE(out.find("scene LoadingBtwScenes"), std::string::npos) << out;
    EXPECT_NE(out.find("soak: clear-the-lot levels won"), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
