// A save killed at any moment leaves the previous or the next complete record, never a
// broken file that the next start would reset or throw away.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/platform/log.h"
#include "game/core/KZT_SaveLoad.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

[[noreturn]] void SaveForever() {
    const int start = SaveData::Instance->Coins;
    for (int n = start + 1;; ++n) {
        SaveData& r = *SaveData::Instance;
        r.Coins = n;
        r.players.assign(1 + n % 60, PlayerSaveableAttributes{"Vehicle", n % 2 == 0});
        KZT_SaveLoad::SaveProgress();
    }
}

}  // namespace

TEST(SaveCrashTest, KillingTheSaverAtRandomMomentsNeverBreaksTheFile) {
    CoreTest t;
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();

    std::mt19937 rng(20261223);
    int previousCoins = 0;
    int roundsThatSaved = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever();
        ::usleep(200 + rng() % 4000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::LogCapture log;
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
        ASSERT_EQ(log.Count(eng::LogLevel::Warning), 0) << log.Lines().front().second;
        const SaveData& r = *SaveData::Instance;
        if (r.Coins > 0) {
            ASSERT_EQ(r.players.size(), size_t(1 + r.Coins % 60));
        }
        ASSERT_GE(r.Coins, previousCoins);  // never an older record than the last one seen
        roundsThatSaved += r.Coins > previousCoins;
        previousCoins = r.Coins;
    }
    // The kills landed while saves were going on, not before the first one.
    EXPECT_GT(roundsThatSaved, 150);
    // The load cleared the temporaries that the killed saves left behind.
    for (auto& e : std::filesystem::directory_iterator(t.dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}
