// Seven simulated minutes of the game playing itself in a loop, with the soak's run script:
// levels won and lost, a lost level retried with the real Retry button, a restart from the
// pause menu, pauses from the script's Escape, and the process's memory about where it was
// after the first minutes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "e2e/run_game.h"
#include "game/core/ShippedData.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

std::string RunGame(const std::string& args, int* status) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer holds freed memory back (256 MB by default) and the resident size climbs
    // until that is full; a small hold keeps the game's own growth in view.
    return e2e::RunGame(args, status, true,
                        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8\"");
#else
    return e2e::RunGame(args, status, true);
#endif
}

// The number after `label` in the summary's counts ("soak: levels won ..."), or -1.
double Figure(const std::string& out, const std::string& label) {
    size_t at = out.find("soak: levels won");
    if (at == std::string::npos) return -1;
    std::string counts = out.substr(at, out.find('\n', at) - at);
    std::smatch m;
    if (!std::regex_search(counts, m, std::regex(label + " ([0-9.]+)"))) return -1;
    return std::stod(m[1]);
}

TEST(Soak, SevenMinutesOfLevelsRetriesAndPausesKeepTheirMemory) {
    fs::path dir = test_support::FreshDir("e2e-soak");
    fs::path script = ShippedDataDir() / "scripts" / "soak.txt";
    ASSERT_TRUE(fs::is_regular_file(script)) << script;
    int status = -1;
    std::string out = RunGame(
        "--headless --autoplay --soak --seconds 420 --network on --memory-mb 4096 --ad-viewer "
        "watch "
        "--log-level error --data-dir " +
            dir.string() + " --script " + script.string(),
        &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("soak: 420.0 simulated s in"), std::string::npos)
        << "the run lasts its seven minutes\n"
        << out;
    EXPECT_GE(Figure(out, "levels won"), 3) << out;
    // A careless attempt is lost and retried from the fail panel; another one is restarted
    // from the pause menu.
    EXPECT_GE(Figure(out, "lost"), 1) << out;
    EXPECT_GE(Figure(out, "retried"), 1) << out;
    EXPECT_GE(Figure(out, "restarted on purpose"), 1) << out;
    EXPECT_GE(Figure(out, "pauses"), 1) << out;
    EXPECT_NE(out.find("autoplay: minute 6: memory"), std::string::npos)
        << "a memory line every minute\n"
        << out;

    // Memory after the first two minutes and at the end: resident and peak in MB.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m,
        std::regex("memory at [0-9.]+ s: ([0-9.]+) MB resident, ([0-9.]+) MB peak; "
                   "at the end: ([0-9.]+) MB resident, ([0-9.]+) MB peak")))
        << out;
    const double startPeak = std::stod(m[2]), endResident = std::stod(m[3]),
                 endPeak = std::stod(m[4]);
    EXPECT_GT(startPeak, 0);
    EXPECT_LE(endPeak, startPeak * 1.2 + 8) << "memory grows while the game loops\n" << out;
    EXPECT_LE(endResident, endPeak);
    fs::remove_all(dir);
}

// Seven minutes of each super-hero mode alone: its levels one after the other with pauses on
// the way, home after the third through the menus (a mini-game on the trip) and back into
// the mode.
TEST(Soak, EachSuperHeroModeLoopsItsLevelsPausesAndComesBackFromTheMenus) {
    for (const char* mode : {"Superherostunt", "SuperHeroTime"}) {
        SCOPED_TRACE(mode);
        fs::path dir = test_support::FreshDir("e2e-soak-hero");
        std::ofstream(dir / "settings.json") << R"({"SuperHeroNew": 1})";
        int status = -1;
        std::string out = RunGame(
            std::string("--headless --autoplay --soak --seconds 420 --network on --memory-mb 4096 "
                        "--log-level error --mode ") +
                mode + " --data-dir " + dir.string(),
            &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
        EXPECT_GE(Figure(out, "levels won"), 4) << out;
        EXPECT_GE(Figure(out, "pauses"), 1) << out;
        EXPECT_GE(Figure(out, "menu trips"), 1) << out;
        size_t visits = 0;
        for (size_t at = out.find("scene GT_Level"); at != std::string::npos;
             at = out.find("scene GT_Level", at + 1))
            ++visits;
        EXPECT_GE(visits, 2u) << "back into the mode after the trip\n" << out;
        EXPECT_NE(out.find(std::string(mode) + " level 3: home"), std::string::npos) << out;
        fs::remove_all(dir);
    }
}

// The second-generation sub-modes in a soak: a sub-mode soaked alone goes from level to level
// (or run to run), back to the main menu and in through EXTRA MODES each time; the ordinary
// soak takes in a second-generation visit on its way back from a mini-game.
TEST(Soak, TheSecondGenerationIsSoakedAloneAndVisitedByTheOrdinarySoak) {
    struct Case {
        const char* mode;  // "": the ordinary soak
        int wins, runs;    // at least this many levels won and endless runs
        size_t visits;     // and arrivals in "GamePlaynew"
    } cases[] = {{"SecondMultiplayer", 4, 0, 4}, {"SecondEndless", 0, 2, 2}, {"", 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::path dir = test_support::FreshDir("e2e-soak-gen2");
        int status = -1;
        std::string out = RunGame(
            std::string("--headless --autoplay --soak --seconds 600 --network on --memory-mb 4096 "
                        "--log-level error --data-dir ") +
                dir.string() + (*c.mode ? std::string(" --mode ") + c.mode : std::string()),
            &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
        size_t visits = 0;
        for (size_t at = out.find("scene GamePlaynew"); at != std::string::npos;
             at = out.find("scene GamePlaynew", at + 1))
            ++visits;
        EXPECT_GE(visits, c.visits) << out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            out, m,
            std::regex("soak: second-generation levels won ([0-9]+), lost ([0-9]+); endless "
                       "runs ([0-9]+)")))
            << out;
        EXPECT_GE(std::stoi(m[1]), c.wins) << out;
        EXPECT_GE(std::stoi(m[1]) + std::stoi(m[3]), 1) << out;
        EXPECT_GE(std::stoi(m[3]), c.runs) << out;
        fs::remove_all(dir);
    }
}

}  // namespace
