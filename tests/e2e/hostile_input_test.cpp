// The executable under hostile and unlucky input: what it must refuse, survive or report,
// each case run as a player or a script would run it, with a time limit so a hang fails the
// case instead of the suite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/atomic_file.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;     // exit status; 124 when the time limit stopped it
    std::string output;  // stdout and stderr together
};

GameRun RunGame(const std::string& args, int limitSeconds = 120, const std::string& env = "") {
    const std::string cmd = env + "timeout -s KILL " + std::to_string(limitSeconds) + " " +
                            std::string(SKV_GAME_BINARY) + " " + args + " 2>&1";
    GameRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int rc = p ? ::pclose(p) : -1;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

fs::path Scratch(const std::string& tag) {
    static int counter = 0;
    fs::path dir =
        fs::temp_directory_path() / ("skv-e2e-hostile-" + tag + "-" + std::to_string(::getpid()) +
                                     "-" + std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(HostileInput, AHeadlessRunWhoseSavesFailEndsNonZeroAndSaysWhich) {
    const fs::path dir = Scratch("nosave");
    const fs::path notAFolder = dir / "data";
    ASSERT_TRUE(eng::WriteFileAtomic(notAFolder, "a file, not a folder", false));
    const GameRun r = RunGame("--headless --autoplay --levels 1 --log-level error --data-dir " +
                              notAFolder.string());
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("level 1 won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Progress not saved: SavedGame.json: Not a directory"),
              std::string::npos)
        << r.output;
    fs::remove_all(dir);
}

namespace {

std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

void WriteText(const fs::path& p, const std::string& text) {
    ASSERT_TRUE(eng::WriteFileAtomic(p, text, false));
}

}  // namespace

TEST(HostileInput, CommandLineAndDocumentsThatUsedToCrashAreRefusedOrRun) {
    const fs::path dir = Scratch("docs");
    WriteText(dir / "deep_remote.json", "{\"a\": " + Nested(200000) + "}");
    WriteText(dir / "deep_push.json", "{\"from\": \"x\", \"data\": " + Nested(100000) + "}");
    const std::string longPayload(300, 'x');
    struct Case {
        const char* what;
        std::string args;
        int status;
        const char* says;  // a line the run must print
    };
    const Case cases[] = {
        {"a long push message", "--push-message 'news:" + longPayload + "'", 0, ""},
        {"a long argument that is neither message nor file", "--push-message " + longPayload, 2,
         "is neither sender:payload nor a message file"},
        {"a remote document nested 200k deep",
         "--network on --remote-config " + (dir / "deep_remote.json").string(), 0,
         "deep_remote.json is nested deeper than 64 levels: using defaults"},
        {"a push-message file nested 100k deep",
         "--push-message " + (dir / "deep_push.json").string(), 2,
         "deep_push.json is nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / ("data-" + std::to_string(&c - cases));
        const GameRun r = RunGame("--headless --seconds 4 --log-level warning --data-dir " +
                                  data.string() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    }
    fs::remove_all(dir);
}

TEST(HostileInput, AFifoInPlaceOfAFileIsRefusedNotWaitedOn) {
    const fs::path dir = Scratch("fifo");
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    struct Case {
        const char* what;
        const char* inData;  // made a FIFO inside the data folder
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"progress file", "SavedGame.json", "", 0},
        {"settings store", "settings.json", "", 0},
        {"remote document", nullptr, "--network on --remote-config " + pipe.string(), 0},
        {"run script", nullptr, "--script " + pipe.string(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / ("data-" + std::to_string(&c - cases));
        fs::create_directories(data);
        if (c.inData) {
            ASSERT_EQ(::mkfifo((data / c.inData).c_str(), 0644), 0);
        }
        const GameRun r = RunGame(
            "--headless --seconds 4 --log-level warning --data-dir " + data.string() + " " + c.args,
            60);
        EXPECT_EQ(r.status, c.status) << r.output;
    }
    fs::remove_all(dir);
}

TEST(HostileInput, TimeValuesThatAreNotFiniteOrOutOfRangeAreRefused) {
    const fs::path dir = Scratch("time");
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--fps nan", "--fps: expected a number from 1 to 10000, got nan"},
        {"--fps inf", "--fps: expected a number from 1 to 10000, got inf"},
        {"--fps 0", "--fps: expected a number from 1 to 10000, got 0"},
        {"--seconds inf", "--seconds: expected a number from 0 to 1e9, got inf"},
        {"--seconds nan", "--seconds: expected a number from 0 to 1e9, got nan"},
        {"--seconds 1e16", "--seconds: expected a number from 0 to 1e9, got 1e16"},
        {"--seconds 1e308", "--seconds: expected a number from 0 to 1e9, got 1e308"},
        {"--seconds -1", "--seconds: expected a number from 0 to 1e9, got -1"},
        {"--seconds 2 --screenshot x.png --at nan", "--at: expected a number from 0 to 1e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun r =
            RunGame(std::string("--headless --data-dir ") + dir.string() + " " + c.args, 30);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.status, 124) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // The edges themselves run.
    const GameRun edge =
        RunGame("--headless --fps 10000 --seconds 0.5 --data-dir " + dir.string(), 60);
    EXPECT_EQ(edge.status, 0) << edge.output;
    fs::remove_all(dir);
}

TEST(HostileInput, AStuntLevelWhoseFileDoesNotLoadIsNotStarted) {
    // A copy of the shipped data with career level 3 emptied.
    const fs::path dir = Scratch("broken-level");
    fs::copy(SKV_DATA_DIR, dir / "data", fs::copy_options::recursive);
    WriteText(dir / "data" / "levels" / "career" / "03.json", "");
    const std::string env = "SKYVAULTER_DATA=" + (dir / "data").string() + " ";
    const GameRun r = RunGame(
        "--headless --seconds 5 --mode CAREER --level 3 --data-dir " + (dir / "profile").string(),
        60, env);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(
                  "--level: CAREER level 3 cannot be played: " + (dir / "data").generic_string() +
                  "/levels/career/03.json: not valid JSON at line 1, column 1"),
              std::string::npos)
        << r.output;
    // Its neighbours still start.
    const GameRun next = RunGame(
        "--headless --seconds 2 --mode CAREER --level 4 --data-dir " + (dir / "profile").string(),
        60, env);
    EXPECT_EQ(next.status, 0) << next.output;
    fs::remove_all(dir);
}

TEST(HostileInput, SigtermAndSigintEndTheRunThroughTheQuitPath) {
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        const fs::path dir = Scratch(std::string("signal-") + signal);
        const fs::path out = dir / "out.txt";
        // Killed while it plays itself in a long soak: the summary still comes, the status says
        // which signal ended it. The signal goes once the game plays (its first scene said),
        // however long a loaded machine takes to start it; a game still running a minute
        // after the signal is killed, so the test fails instead of waiting for the soak.
        const std::string cmd =
            "(" + std::string(SKV_GAME_BINARY) +
            " --headless --autoplay --soak --seconds 360000 --data-dir " +
            (dir / "profile").string() + " > " + out.string() +
            " 2>&1 & pid=$!; for i in $(seq 1200); do grep -q 'autoplay: scene' " + out.string() +
            " && break; sleep 0.1; done; kill -" + signal +
            " $pid; (sleep 60; kill -KILL $pid) >/dev/null 2>&1 & guard=$!; wait $pid; echo "
            "status=$?; kill $guard 2>/dev/null)";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string said;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) said += buf;
        ::pclose(p);
        const int expected = 128 + (std::string(signal) == "TERM" ? SIGTERM : SIGINT);
        EXPECT_NE(said.find("status=" + std::to_string(expected)), std::string::npos) << said;
        const std::string output = eng::ReadFile(out).value_or("");
        EXPECT_NE(output.find("soak: levels won"), std::string::npos) << output;
        EXPECT_TRUE(fs::exists(dir / "profile" / "settings.json"));
        fs::remove_all(dir);
    }
}

TEST(HostileInput, ASecondGameOnTheSameProfileSaysSoAndWritesNothing) {
    const fs::path dir = Scratch("two-games");
    const fs::path lock = dir / "skyvaulter.lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // the first game
    // A level won: both save files would be written.
    const std::string args =
        "--headless --autoplay --levels 1 --log-level warning --data-dir " + dir.string();
    const GameRun second = RunGame(args, 60);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find(
                  "Another Skyvaulter is running on this profile: this one plays without saving"),
              std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("level 1 won"), std::string::npos) << second.output;
    EXPECT_FALSE(fs::exists(dir / "SavedGame.json"));
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
    ::close(fd);

    // A first game that was killed leaves no lock behind.
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int held = ::open(lock.c_str(), O_RDWR);
        if (held < 0 || ::flock(held, LOCK_EX) != 0) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::usleep(200 * 1000);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    const GameRun after = RunGame(args, 60);
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output.find("Another Skyvaulter"), std::string::npos) << after.output;
    EXPECT_TRUE(fs::exists(dir / "SavedGame.json"));
    fs::remove_all(dir);
}
