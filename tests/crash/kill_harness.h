#pragma once
// Kills a process that saves a store in a loop, over and over at random moments, and loads
// what the file holds after each kill the way the next start of the game would. Every store
// under test is one `Store` row; the rounds, the kill timing and the counting are shared.
//
// Each save carries a counter one above the save before it. The saving child reports on a
// pipe when a save begins and when it is complete, so after the kill the parent knows the
// last complete save ("previous") and the one that was in flight ("new", previous + 1).
// Anything else the load finds (an older record, fresh progress after a reset, an empty
// store, a record mixing two saves) is "other".

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace crash {

// What a load at game start found.
struct Loaded {
    int counter = 0;     // the save counter of the loaded record; 0 for fresh or none
    bool sound = false;  // exactly the record saved with `counter`, loaded without a warning
    std::string why;     // what was wrong, when not sound
};

struct Store {
    const char* name;      // test name part, e.g. "Progress"
    const char* fileName;  // the file in the data folder
    // Called in the saving process: returns a function that makes the record for a counter
    // current and saves it with the game's own saving code.
    std::function<void(int counter)> (*makeSaver)(const std::filesystem::path& dataDir);
    // Called after each kill: loads the file with the game's own loading code.
    Loaded (*load)(const std::filesystem::path& dataDir);
};

// Test names and failure messages show the store by its name.
inline void PrintTo(const Store& store, std::ostream* os) {
    *os << store.name;
}

struct Options {
    int rounds = 1000;
    uint32_t seed = 20261223;
    // After each real save, the same bytes are written over the file in place, piece by
    // piece: what a saver without the temporary and the rename would do. Kills inside
    // that rewrite must show up as "other" loads, which proves the counting can see a fault.
    bool tornRewrite = false;
};

struct Tally {
    int previous = 0;
    int next = 0;  // "new": the save in flight at the kill
    int other = 0;
    int killedInWrite = 0;       // a temporary lay beside the file: the kill hit the atomic write
    int leftovers = 0;           // rounds whose load left such a temporary in the data folder
    double saveMicros = 0;       // mean time of one save, measured before the rounds
    double firstSaveMicros = 0;  // median time of a freshly started saver's first save
    double spreadMicros = 0;     // kills land uniformly within this long after the first save began
    std::vector<std::string> otherSamples;  // the first few "other" loads, described
    std::string error;                      // the harness itself could not go on
};

Tally RunKillRounds(const Store& store, const std::filesystem::path& dataDir,
                    const Options& options);

// SKV_CRASH_ROUNDS when set to a positive number, else `fallback`.
int RoundsFromEnvironment(int fallback);

}  // namespace crash
