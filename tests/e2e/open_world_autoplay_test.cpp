// The open world playing itself as the executable runs it, on fresh data folders, from the
// boot through the mode panel: six rounds of every kind to the complete panel, the payout in
// SavedGame.json (doubled when the viewer watches the offer's advert), the mode's analytics
// events, and Home back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/run_game.h"
#include "e2e/saved_files.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

// The first day's calendar pays 100 coins before the mode is entered.
constexpr int kCalendarCoins = 100;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(OpenWorldAutoplay, SixRoundsOfEveryKindPayTheModeOnceAndHomeEndsIt) {
    const struct {
        const char* args;
        int paid;
        bool online;  // analytics go out only with the network on
    } rows[] = {{"--network off", 500, false},
                {"--ad-viewer watch --network on --memory-mb 4096", 1000, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const fs::path dir = test_support::FreshDir("e2e-open-world");
        int status = -1;
        const std::string out = e2e::RunGame(
            "--headless --autoplay --mode Vandor_Mode --log-level error --seconds 4000 "
            "--data-dir " +
                dir.string() + " " + row.args,
            &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
        for (int round = 1; round <= 6; ++round)
            EXPECT_NE(out.find("open world: round " + std::to_string(round) + " finished"),
                      std::string::npos)
                << round << "\n"
                << out;
        // Every kind entered in every round, each stage's end reached.
        for (const char* kind :
             {"Car", "MonsterTruck", "SpeedBoat", "Helicopter", "Aeroplane", "Bike"})
            EXPECT_EQ(Count(out, ", " + std::string(kind) + " "), 6) << kind << "\n" << out;
        EXPECT_EQ(Count(out, "checkpoint 5 reached"), 6) << out;
        EXPECT_NE(out.find("mode complete, " + std::to_string(row.paid) + " coins paid"),
                  std::string::npos)
            << out;
        const size_t home = out.rfind("open world: home");
        ASSERT_NE(home, std::string::npos) << out;
        EXPECT_NE(out.find("autoplay: scene MainMenu", home), std::string::npos)
            << "Home leads back to the main menu\n"
            << out;
        EXPECT_EQ(e2e::Load(dir).first.Coins, kCalendarCoins + row.paid);
        if (!row.online) continue;
        std::ifstream in(dir / "analytics.jsonl");
        std::stringstream events;
        events << in.rdbuf();
        for (const char* event :
             {"\"vandor_mode_started\"", "\"vandor_mode_complete\"", "\"vandor_mode_end\""})
            EXPECT_NE(events.str().find(event), std::string::npos) << event << "\n" << events.str();
    }
}

}  // namespace
