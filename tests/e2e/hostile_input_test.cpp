// The executable under hostile and unlucky input: what it must refuse, survive or report,
// each case run as a player or a script would run it, with a time limit so a hang fails the
// case instead of the suite.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

GameRun RunGame(const std::string& args, int limitSeconds = 120) {
    const std::string cmd = "timeout -s KILL " + std::to_string(limitSeconds) + " " +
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
