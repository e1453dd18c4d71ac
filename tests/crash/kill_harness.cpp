#include "crash/kill_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string_view>

#include "engine/platform/atomic_file.h"

namespace crash {
namespace {

namespace fs = std::filesystem;

// One pipe message from the saving child; 8 bytes, so a write is never split.
struct Report {
    int32_t kind;  // kBegun or kDone
    int32_t counter;
};
constexpr int32_t kBegun = 1;
constexpr int32_t kDone = 2;

void Send(int fd, int32_t kind, int counter) {
    const Report r{kind, counter};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
}

bool Receive(int fd, Report& r) {
    for (;;) {
        const ssize_t got = ::read(fd, &r, sizeof r);
        if (got == static_cast<ssize_t>(sizeof r)) return true;
        if (got < 0 && errno == EINTR) continue;
        return false;  // end of the pipe: the child is gone
    }
}

// The same bytes written over the file in place, the unsafe way: in small pieces, as a
// buffered stream would, flushed once half-way, so the cut-short file lasts a while on any
// storage (a disk flush on a disk, dozens of writes in memory).
void RewriteInPlace(const fs::path& file) {
    const auto bytes = eng::ReadFile(file);
    if (!bytes) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return;
    constexpr size_t kPiece = 64;  // bytes per write
    const size_t half = bytes->size() / 2;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes->size(); at += kPiece) {
        const size_t n = std::min(kPiece, bytes->size() - at);
        ok = ::write(fd, bytes->data() + at, n) == static_cast<ssize_t>(n);
        if (ok && at <= half && half < at + n) ok = ::fdatasync(fd) == 0;
    }
    ::close(fd);
    if (!ok) ::_exit(4);
}

// One save as the saving process makes it, the unsafe rewrite included when asked.
std::function<void(int)> MakeSaver(const Store& store, const fs::path& dataDir, bool tornRewrite) {
    auto save = store.makeSaver(dataDir);
    if (!tornRewrite) return save;
    return [save, file = dataDir / store.fileName](int n) {
        save(n);
        RewriteInPlace(file);
    };
}

[[noreturn]] void SaveForever(const Store& store, const fs::path& dataDir, int from, int fd,
                              bool tornRewrite) {
    const auto save = MakeSaver(store, dataDir, tornRewrite);
    for (int n = from;; ++n) {
        Send(fd, kBegun, n);
        save(n);
        Send(fd, kDone, n);
    }
}

struct Child {
    pid_t pid = -1;
    int reports = -1;  // the read end of its pipe
};

Child StartSaver(const Store& store, const fs::path& dataDir, int from, bool tornRewrite) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        SaveForever(store, dataDir, from, fds[1], tornRewrite);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Kills the saver and reads the rest of its reports. Returns the last save begun (starting
// from `lastBegun`, the last one read so far), and sets *lastDone to the last one complete
// when given; -1 when the saver had ended before the kill.
int Stop(const Child& c, int lastBegun, int* lastDone = nullptr) {
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    Report report{};
    while (Receive(c.reports, report)) {
        if (report.kind == kBegun) {
            lastBegun = report.counter;
        } else if (lastDone != nullptr) {
            *lastDone = report.counter;
        }
    }
    ::close(c.reports);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? lastBegun : -1;
}

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Temporaries of the atomic write beside the store's file ("<file>.tmp.<pid>.<n>").
std::vector<fs::path> Temporaries(const fs::path& dataDir, const char* fileName) {
    std::vector<fs::path> found;
    const std::string prefix = std::string(fileName) + ".tmp.";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

void SleepMicros(double micros) {
    const auto ns = static_cast<long long>(micros * 1000.0);
    timespec t{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

}  // namespace

int RoundsFromEnvironment(int fallback) {
    const char* text = std::getenv("SKV_CRASH_ROUNDS");
    if (text == nullptr) return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && n > 0 && n <= 1000000 ? static_cast<int>(n) : fallback;
}

Tally RunKillRounds(const Store& store, const fs::path& dataDir, const Options& options) {
    Tally tally;
    // Sleeps end when asked rather than up to 50 us later, so short delays stay distinct.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    // A known first record, and the time one save takes here (fsync makes it vary a lot
    // between machines), which sets how far apart the kills are spread.
    constexpr int kWarmSaves = 20;
    int onDisk = kWarmSaves;
    {
        const auto save = MakeSaver(store, dataDir, options.tornRewrite);
        const auto start = Clock::now();
        for (int n = 1; n <= kWarmSaves; ++n) save(n);
        tally.saveMicros = MicrosSince(start) / kWarmSaves;
    }
    // A freshly forked saver's first save is slower than a warm one (it copies every page it
    // touches first), which matters where the storage is fast: time a few.
    std::vector<double> firstSaves;
    for (int i = 0; i < 5; ++i) {
        const Child c = StartSaver(store, dataDir, onDisk + 1, options.tornRewrite);
        if (c.pid < 0) {
            tally.error = "fork failed";
            return tally;
        }
        Report report{};
        const bool begun = Receive(c.reports, report);
        const auto start = Clock::now();
        const bool done = begun && Receive(c.reports, report);
        firstSaves.push_back(MicrosSince(start));
        const int last = Stop(c, report.counter);
        if (!done || last < 0) {
            tally.error = "the saving process ended by itself";
            return tally;
        }
        onDisk = last + 1;
        store.makeSaver(dataDir)(onDisk);  // back to a known record
        std::error_code ec;
        for (const auto& t : Temporaries(dataDir, store.fileName)) fs::remove(t, ec);
    }
    std::sort(firstSaves.begin(), firstSaves.end());
    tally.firstSaveMicros = firstSaves[2];
    // A save and a half: kills fall at every phase of the first save and the start of the
    // second. Longer would only cost time, as rounds are paced by the disk's flushes.
    tally.spreadMicros = std::max(1.5 * std::max(tally.saveMicros, tally.firstSaveMicros), 200.0);

    std::mt19937 rng(options.seed);
    std::uniform_real_distribution<double> delay(0.0, tally.spreadMicros);
    for (int round = 0; round < options.rounds; ++round) {
        const Child c = StartSaver(store, dataDir, onDisk + 1, options.tornRewrite);
        if (c.pid < 0) {
            tally.error = "fork failed";
            return tally;
        }
        Report report{};
        if (Receive(c.reports, report)) SleepMicros(delay(rng));  // the first save has begun
        int lastBegun = report.counter;
        int lastDone = onDisk;
        if (Stop(c, lastBegun, &lastDone) < 0) {
            tally.error = "round " + std::to_string(round) + ": the saving process ended by itself";
            return tally;
        }
        if (!Temporaries(dataDir, store.fileName).empty()) ++tally.killedInWrite;

        const Loaded loaded = store.load(dataDir);
        if (loaded.sound && loaded.counter == lastDone) {
            ++tally.previous;
            onDisk = loaded.counter;
        } else if (loaded.sound && loaded.counter == lastDone + 1) {
            ++tally.next;
            onDisk = loaded.counter;
        } else {
            ++tally.other;
            if (tally.otherSamples.size() < 5) {
                tally.otherSamples.push_back(
                    "round " + std::to_string(round) + ": save " + std::to_string(lastDone) +
                    " complete, " + std::to_string(lastBegun) + " begun; the load found " +
                    (loaded.sound ? "save " + std::to_string(loaded.counter)
                                  : "no sound record (" + loaded.why + ")"));
            }
            // Back to a known record for the next round.
            onDisk = lastBegun + 1;
            store.makeSaver(dataDir)(onDisk);
        }

        const auto left = Temporaries(dataDir, store.fileName);
        if (!left.empty()) ++tally.leftovers;
        std::error_code ec;
        // Removed here so a store that leaves them is counted once per round.
        for (const auto& t : left) fs::remove(t, ec);
    }
    return tally;
}

}  // namespace crash
