// The second-generation sub-modes playing themselves as the executable runs them, each on a
// fresh data folder from the boot through the main menu's EXTRA MODES and the level grid
// (adverts shown and closed on the way): the levels won one after the other, each win's panel
// read, the coins in SavedGameNew.json rising with every win and the sub-mode's counter at
// the next level; the endless run's top speed read at each of its steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/run_game.h"
#include "e2e/saved_files.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

const char* kRun = "--headless --autoplay --network on --log-level error --data-dir ";

// The coins SavedGameNew.json held at each line that reports it, in order.
std::vector<int> CoinsReported(const std::string& out) {
    static const std::regex coins(R"(SavedGameNew\.json: Coins (\d+))");
    std::vector<int> seen;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), coins);
         it != std::sregex_iterator(); ++it)
        seen.push_back(std::stoi((*it)[1].str()));
    return seen;
}

TEST(SecondGenAutoplay, EachSubModePlaysFromTheBootThroughExtraModesToItsEnd) {
    struct Case {
        const char* args;
        std::vector<std::string> lines;  // in the order they must come
        int easy, time, multiplayer;     // the counters in SavedGameNew.json afterwards
    } cases[] = {
        {"--mode SecondCareer --levels 3",
         {"scene MainMenu", "scene GamePlaynew", "Carrer 01 driving", "CAREER level 1 won",
          "Carrer 02 driving", "CAREER level 2 won", "Carrer 03 driving", "CAREER level 3 won"},
         4,
         1,
         1},
        {"--mode SecondRamps --levels 3",
         {"scene GamePlaynew", "RAMPS level 1 won", "Skyvault 02 driving", "RAMPS level 2 won",
          "RAMPS level 3 won"},
         1,
         4,
         1},
        {"--mode SecondCareerRandom", {"Carrer 01 driving", "RANDOM CAR level 1 won"}, 2, 1, 1},
        {"--mode SecondMultiplayer", {"Multiplayer01 driving", "MULTIPLAYER level 1 won"}, 1, 1, 2},
        {"--mode SecondEndless",
         {"endless run driving", "endless run at 200 KMH after 110 s", "endless run over after",
          "top speed read 120 KMH at 0 s, 140 KMH at 15 s, 160 KMH at 45 s, 180 KMH at 75 s, "
          "200 KMH at 105 s"},
         1,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path dir = test_support::FreshDir("e2e-gen2");
        int status = -1;
        const std::string out = e2e::RunGame(kRun + dir.string() + " " + c.args, &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
        EXPECT_NE(out.find("advert closed"), std::string::npos) << out;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            const size_t found = out.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << out;
            if (found != std::string::npos) at = found + line.size();
        }
        // Every win read its panel's reward.
        static const std::regex panel(R"(won, the panel says \+\d+ coins)");
        const auto wins = std::distance(std::sregex_iterator(out.begin(), out.end(), panel),
                                        std::sregex_iterator());
        static const std::regex won(R"( won[ ,])");
        EXPECT_EQ(wins, std::distance(std::sregex_iterator(out.begin(), out.end(), won),
                                      std::sregex_iterator()))
            << out;

        const e2e::Saved saved = e2e::Load(dir);
        EXPECT_EQ(saved.warnings, 0) << "the file read back without a reset";
        EXPECT_EQ(saved.second.EasyLevel, c.easy);
        EXPECT_EQ(saved.second.TimeLevel, c.time);
        EXPECT_EQ(saved.second.MultiplayerLevel, c.multiplayer);
        const std::vector<int> coins = CoinsReported(out);
        ASSERT_FALSE(coins.empty()) << out;
        EXPECT_GT(coins.front(), 0);
        for (size_t i = 1; i < coins.size(); ++i) EXPECT_GT(coins[i], coins[i - 1]) << out;
        EXPECT_EQ(saved.second.Coins, coins.back());
        fs::remove_all(dir);
    }
}

}  // namespace
