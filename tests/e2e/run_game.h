#pragma once
// Runs the game's executable with `args` and returns what it printed on standard output (and
// standard error too when `withErrors`); *status is its exit status (-1 when it did not exit).
// `environment`: variable settings put before the command ("NAME=value ...").
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace e2e {

inline std::string RunGame(const std::string& args, int* status, bool withErrors = false,
                           const std::string& environment = "") {
    std::string cmd = environment + (environment.empty() ? "" : " ") + SKV_GAME_BINARY + " " +
                      args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    int rc = p ? ::pclose(p) : -1;
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace e2e
