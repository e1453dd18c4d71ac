// Saves that cannot reach the disk: the progress stays in memory, every later save point
// writes it again, the player is told once on screen, and a save the game may not read is left
// where it is rather than replaced by fresh progress.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "content/ui/save_notice.h"
#include "engine/platform/log.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/ProgressFile.h"
#include "game/core/Saturating.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;
namespace fs = std::filesystem;

namespace {

// Makes saves fail for real by turning the data folder into a plain file or by taking away read
// permission, then checks what the game keeps, retries and reports. Both progress records share
// one list of pending saves in progress_file, so a save of either record can also write what the
// other still owes. A typical test starts a run, breaks the folder, saves, mends the folder, saves
// again and reloads. Further tests cover number limits, level repair and a profile whose writes
// are switched off.
struct SaveFailureTest : CoreTest, ::testing::Test {
    // dir belongs to the CoreTest base, which is constructed before this member. The name is a
    // sibling of the folder, not a path inside it, so the folder can be renamed to it.
    fs::path away = dir.string() + "-away";

    void FreshRun() {
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        KZT_SaveLoadnew::LoadProgress();
    }
    // The data folder turns into a plain file: every write fails with "Not a directory".
    void BreakFolder() {
        fs::rename(dir, away);
        WriteFileAtomicTo(dir, "not a folder");
    }
    void MendFolder() {
        // The plain file has to go first: a directory cannot be renamed onto an existing file.
        fs::remove(dir);
        fs::rename(away, dir);
    }
    // Kept as a separate void function because ASSERT_TRUE returns from the function it stands in.
    static void WriteFileAtomicTo(const fs::path& p, const std::string& text) {
        ASSERT_TRUE(eng::WriteFileAtomic(p, text, false));
    }
    // Puts the folder back when a test stopped between breaking and mending it. This runs before
    // the base classes are torn down, and it uses error codes because an exception must not leave
    // a destructor.
    ~SaveFailureTest() override {
        std::error_code ec;
        if (fs::is_directory(away, ec)) {
            fs::remove(dir, ec);
            fs::rename(away, dir, ec);
        }
    }
};

// Runs `body` under an account that is not root (root reads every file whatever its mode):
// in a child process when the tests run as root. The body's result is the child's status.
int AsPlainUser(const std::function<int()>& body) {
    // Without root the body runs in this very process, so its changes to the records and the save
    // problems stay; in a forked child they vanish with it.
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to do it. Status 100 lies above any sum of the fault bits used below, which is at most
        // 15.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 101 marks a child that did not exit normally, for example one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

}  // namespace

TEST_F(SaveFailureTest, AFailedSaveKeepsTheProgressAndTheNextSavePointWritesIt) {
    FreshRun();
    SaveData::Instance->Coins = 320;
    KZT_SaveLoad::SaveProgress();
    EXPECT_FALSE(progress_file::AnySaveFailed());

    BreakFolder();
    eng::LogCapture log;
    SaveData::Instance->Coins = 420;
    KZT_SaveLoad::SaveProgress();
    SaveDatanew::Instance->Coins = 9;
    KZT_SaveLoadnew::SaveProgress();
    KZT_SaveLoad::SaveProgress();  // still failing: said once per file, not at every save
    EXPECT_TRUE(progress_file::AnySaveFailed());
    const auto pending = progress_file::PendingSaves();
    // Three failed saves leave two entries, one for each file, in the order in which the files
    // first failed.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].file, "SavedGame.json");
    EXPECT_EQ(pending[0].reason, "Not a directory");
    EXPECT_EQ(pending[1].file, "SavedGameNew.json");
    int said = 0;
    for (const auto& [level, line] : log.Lines())
        said += line.find("Progress not saved to SavedGame.json (Not a directory)") !=
                std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(SaveData::Instance->Coins, 420);  // still in memory

    // The first failure is for the player, once.
    auto problem = progress_file::TakeProblemToAnnounce();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->file, "SavedGame.json");
    // The second file is pending too, but only one problem is handed out for the player.
    EXPECT_FALSE(progress_file::TakeProblemToAnnounce());

    // The folder is back: the secondary record's next save writes both files.
    MendFolder();
    KZT_SaveLoadnew::SaveProgress();
    EXPECT_TRUE(progress_file::PendingSaves().empty());
    // Two separate states: the pending list empties once the files are written, while the record
    // that a save has failed stays set.
    EXPECT_TRUE(progress_file::AnySaveFailed());  // the run still ends non-zero
    eng::LogCapture reload;
    FreshRun();
    EXPECT_FALSE(reload.Contains("Resetting your progress"));
    EXPECT_EQ(SaveData::Instance->Coins, 420);
    EXPECT_EQ(SaveDatanew::Instance->Coins, 9);
}

TEST_F(SaveFailureTest, QuitRetriesWhatIsStillPending) {
    FreshRun();
    BreakFolder();
    SaveData::Instance->Coins = 77;
    KZT_SaveLoad::SaveProgress();
    // A failed retry must leave the entry pending, or the second retry would have nothing to
    // write.
    EXPECT_FALSE(progress_file::RetryPendingSaves());
    MendFolder();
    EXPECT_TRUE(progress_file::RetryPendingSaves());
    EXPECT_EQ(progress_file::Json::parse(ReadText("SavedGame.json"))["Coins"], 77);
}

TEST_F(SaveFailureTest, ThePlayerIsToldOnceOnScreenWhy) {
    auto& notice = engine->AddSystem<content::SaveProblemNotice>();
    FreshRun();
    Frame();
    EXPECT_EQ(notice.strip(), nullptr);
    BreakFolder();
    KZT_SaveLoad::SaveProgress();
    Frame();
    ASSERT_NE(notice.strip(), nullptr);
    eng::GameObject* text = world().Find("SaveProblemText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<eng::Text>()->text,
              "Progress could not be saved (SavedGame.json: Not a directory). It is kept, and "
              "the game tries again at every save.");
    // 540 frames are enough for the strip to take itself off the screen.
    for (int i = 0; i < 60 * 9; ++i) Frame();
    EXPECT_EQ(notice.strip(), nullptr);
    // Later failures of the same run put nothing more on screen.
    KZT_SaveLoadnew::SaveProgress();
    // The folder is still broken, so the save above fails for a second file; the frames give the
    // notice a chance to react to it.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(notice.strip(), nullptr);
}

TEST_F(SaveFailureTest, ASaveTheGameMayNotReadIsLeftInPlaceAndNeverSavedOver) {
    for (const char* name : {"SavedGame.json", "SavedGameNew.json"}) {
        SCOPED_TRACE(name);
        // Clears the problems of the previous round, since a recorded failure outlasts a later
        // successful save.
        ResetRun();
        FreshRun();
        SaveData::Instance->Coins = 555;
        SaveDatanew::Instance->Coins = 555;
        KZT_SaveLoad::SaveProgress();
        KZT_SaveLoadnew::SaveProgress();
        const fs::path file = dir / name;
        const std::string before = ReadText(name);
        ASSERT_EQ(::chmod(file.c_str(), 0), 0);
        // Lets the other account create and rename files in the folder. The unreadable save then
        // stays because the game leaves it alone, not because the folder refuses the change.
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        const int status = AsPlainUser([&] {
            progress_file::ResetSaveProblems();
            eng::LogCapture log;
            FreshRun();
            KZT_SaveLoad::SaveProgress();
            KZT_SaveLoadnew::SaveProgress();
            // Each fault has its own bit, so the exit status names all of them: 5 would mean that
            // the message was missing (1) and that no failure was recorded (4).
            int faults = 0;
            if (!log.Contains(std::string("Save file ") + name +
                              " cannot be read: Permission denied; left as it is"))
                faults |= 1;
            if (log.Contains("kept as")) faults |= 2;  // not moved aside as corrupt
            if (!progress_file::AnySaveFailed()) faults |= 4;
            // Only the unreadable file may be pending; the other record has to save normally
            // beside it.
            if (progress_file::PendingSaves().size() != 1) faults |= 8;
            return faults;
        });
        EXPECT_EQ(status, 0);
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        EXPECT_EQ(ReadText(name), before);
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".corrupt")));
    }
}

TEST(Saturating, CoinAndCounterAdditionsStopAtTheEnds) {
    struct Case {
        int a, b, sum, product;
    };
    // INT_MIN times -1 would be one more than INT_MAX, so it is held at INT_MAX, and so is 2^30
    // times 2. INT_MAX - 50 plus 50, and INT_MIN + 1 times -1, land exactly on a limit without
    // being cut.
    const Case cases[] = {
        {INT_MAX, 100, INT_MAX, INT_MAX},
        {INT_MAX - 50, 50, INT_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN, INT_MAX},
        {INT_MIN + 1, -1, INT_MIN, INT_MAX},
        {INT_MAX, -3, INT_MAX - 3, INT_MIN},
        {320, 100, 420, 32000},
        {-5, 3, -2, -15},
        {INT_MAX / 2 + 1, 2, INT_MAX / 2 + 3, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product);
    }
    // Fractions are dropped towards zero, so -2.5 gives -2 and not -3. Values outside the int
    // range stop at the nearer end, and NaN, which has no nearer end, becomes 0.
    EXPECT_EQ(SaturatingTruncate(50.7), 50);
    EXPECT_EQ(SaturatingTruncate(-2.5), -2);
    EXPECT_EQ(SaturatingTruncate(1e30), INT_MAX);
    EXPECT_EQ(SaturatingTruncate(-1e30), INT_MIN);
    EXPECT_EQ(SaturatingTruncate(std::nan("")), 0);
}

TEST_F(SaveFailureTest, ASignedFileWithNoPlayableLevelIsRaisedToLevelOne) {
    for (int stored : {0, -5, INT_MIN}) {
        SCOPED_TRACE(stored);
        ResetRun();
        FreshRun();
        SaveData::Instance->Level = stored;
        SaveData::Instance->GtStuntsModeLevel = stored;
        SaveData::Instance->freelvl = stored;
        SaveData::Instance->timelvl = stored;
        SaveData::Instance->Coins = 12;
        KZT_SaveLoad::SaveProgress();  // signed as the game signs it
        eng::LogCapture log;
        FreshRun();
        EXPECT_FALSE(log.Contains("Resetting your progress"));
        const SaveData& r = *SaveData::Instance;
        EXPECT_EQ(r.Coins, 12);
        // The digest matches, so this is not treated as tampering: the coins survive and only the
        // levels below 1 are lifted.
        EXPECT_EQ(r.Level, 1);
        EXPECT_EQ(r.GtStuntsModeLevel, 1);
        EXPECT_EQ(r.freelvl, 1);
        EXPECT_EQ(r.timelvl, 1);
    }
}

TEST_F(SaveFailureTest, ASecondGameOnTheProfileSavesNothingAndSaysWhyOnce) {
    auto& notice = engine->AddSystem<content::SaveProblemNotice>();
    // Has to come before the first load, because loading without a file writes the fresh record at
    // once.
    progress_file::SetWritesOff("Another game is running on this profile: nothing is saved.");
    FreshRun();
    SaveData::Instance->Coins = 50;
    KZT_SaveLoad::SaveProgress();
    EXPECT_FALSE(fs::exists(dir / "SavedGame.json"));
    EXPECT_FALSE(fs::exists(dir / "SavedGameNew.json"));
    EXPECT_FALSE(progress_file::AnySaveFailed());  // not a failure: the other game saves
    EXPECT_TRUE(progress_file::PendingSaves().empty());
    Frame();
    ASSERT_NE(notice.strip(), nullptr);
    EXPECT_EQ(notice.message(), "Another game is running on this profile: nothing is saved.");
}
