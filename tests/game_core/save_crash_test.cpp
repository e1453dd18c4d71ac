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

// Saves a changing record over and over; tells the parent once the first save is done, so
// every kill lands among later saves however slow the machine is.
[[noreturn]] void SaveForever(int firstSaveDone) {
    const int start = SaveData::Instance->Coins;
    for (int n = start + 1;; ++n) {
        SaveData& r = *SaveData::Instance;
        r.Coins = n;
        r.players.assign(1 + n % 60, PlayerSaveableAttributes{"Vehicle", n % 2 == 0});
        KZT_SaveLoad::SaveProgress();
        if (n == start + 1) {
            const char done = 1;
            if (::write(firstSaveDone, &done, 1) != 1) ::_exit(2);
        }
    }
}

}  // namespace

TEST(SaveCrashTest, KillingTheSaverAtRandomMomentsNeverBreaksTheFile) {
    CoreTest t;
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();

    std::mt19937 rng(20261223);
    int previousCoins = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(pipeFds[1]);
        char done = 0;
        ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::usleep(rng() % 3000);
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
        // At least the child's first save, never an older record.
        ASSERT_GT(r.Coins, previousCoins);
        previousCoins = r.Coins;
    }
    // The load cleared the temporaries that the killed saves left behind.
    for (auto& e : std::filesystem::directory_iterator(t.dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}
