// The zigzag run from outside, on fresh data folders: a new player's first hint, three lost
// runs in three launches, the failure's analytics event, and the self-playing run from the
// menus to a revived run's end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/run_game.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

std::string RunGame(const std::string& args, int* status) {
    return e2e::RunGame(args, status, true);
}

struct DataDir {
    fs::path path;
    explicit DataDir(const std::string& tag) : path(test_support::FreshDir("e2e-zigzag-" + tag)) {}
    // Keys put in the settings store before the game starts, as a player's earlier runs left.
    void Preset(const nlohmann::json& keys) const {
        std::ofstream(path / "settings.json") << keys.dump();
    }
    nlohmann::json Settings() const {
        std::ifstream in(path / "settings.json");
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
    }
    std::string Analytics() const {
        std::ifstream in(path / "analytics.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Args() const { return " --data-dir " + path.string(); }
};

int Int(const nlohmann::json& settings, const char* key) {
    return settings.contains(key) && settings[key].is_number_integer() ? settings[key].get<int>()
                                                                       : -1;
}

TEST(ZigzagFromOutside, ANewPlayersRunStopsAtTheFirstHint) {
    DataDir data("new");
    int status = -1;
    std::string out =
        RunGame("--headless --mode Zigzag --seconds 20 --network off" + data.Args(), &status);
    ASSERT_EQ(status, 0) << out;
    const auto settings = data.Settings();
    EXPECT_EQ(Int(settings, "Tut"), 1) << settings.dump();
    EXPECT_LE(Int(settings, "DeathCounter"), 0) << "frozen on the hint, no life lost";
}

// With the tutorial done and no input, each launch loses a life at the first corner; after
// the third, the next start gives them back. The failures reach the analytics log.
TEST(ZigzagFromOutside, ThreeLaunchesWithoutATapLoseThreeLivesAndTheNextStartResetsThem) {
    DataDir data("lives");
    data.Preset({{"Tut", 2}});
    for (int expected = 1; expected <= 3; ++expected) {
        int status = -1;
        std::string out =
            RunGame("--headless --mode Zigzag --seconds 12 --network on" + data.Args(), &status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(Int(data.Settings(), "DeathCounter"), expected);
    }
    int status = -1;
    RunGame("--headless --mode Zigzag --seconds 1 --network on" + data.Args(), &status);
    EXPECT_EQ(Int(data.Settings(), "DeathCounter"), 0);
    const std::string events = data.Analytics();
    EXPECT_NE(events.find("zigzag_mode_failed"), std::string::npos) << events;
}

// From the boot through the menus into the run (its marker preset): taps at every corner,
// a score past 1,000 stored as the best, two runs lost on purpose, the third's revive offer
// taken through the rewarded video, and that run lost in the end.
TEST(ZigzagFromOutside, TheSelfPlayingRunRevivesOnceAndEnds) {
    DataDir data("autoplay");
    data.Preset({{"ZigZagMode", 1}});
    int status = -1;
    std::string out = RunGame(
        "--headless --autoplay --mode Zigzag --network on --seconds 900" + data.Args(), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay: scene Zigzag"), std::string::npos) << out;
    EXPECT_NE(out.find("zigzag run 1 over"), std::string::npos) << out;
    EXPECT_NE(out.find("zigzag run 3: revive offered"), std::string::npos) << out;
    EXPECT_NE(out.find("zigzag: revived at the checkpoint"), std::string::npos) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("zigzag run 1 over: score ([0-9]+)"))) << out;
    const int firstScore = std::stoi(m[1]);
    EXPECT_GT(firstScore, 1000);
    const auto settings = data.Settings();
    EXPECT_GE(Int(settings, "Zigzag_HighScore"), firstScore) << settings.dump();
    EXPECT_GT(Int(settings, "Money"), 3000) << "every run's score went into the money";
    EXPECT_EQ(Int(settings, "Tut"), 2);
}

TEST(ZigzagFromOutside, TheSelfPlayingRunStopsWhereTheModeIsStillLocked) {
    DataDir data("locked");
    int status = -1;
    std::string out = RunGame(
        "--headless --autoplay --mode Zigzag --network on --seconds 120" + data.Args(), &status);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find("Zigzag is locked on the mode panel"), std::string::npos) << out;
}

}  // namespace
