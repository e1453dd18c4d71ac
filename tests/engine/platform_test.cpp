// Tests for the engine's platform layer: log, random numbers, text formatting, crash-safe
// files, hashing, XML reading and the device facade.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "engine/platform/digest.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/platform/text_format.h"
#include "engine/platform/xml.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A scratch folder per test, removed afterwards.
class ScratchDir {
public:
    // Needs a running test, since current_test_info() gives null outside one and its name is read
    // at once. The process id keeps test processes running side by side apart, and the counter
    // does so for several folders within one process.
    ScratchDir() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("skv-platform-" + std::string(info->name()) + "-" + std::to_string(::getpid()) +
                 "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // With the error code a failed removal is ignored instead of throwing out of a destructor,
        // which would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Lists direct entries only, without looking into subfolders. The set makes the result
    // independent of the order in which the folder is read.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    fs::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so callers must pass something that lives
    // as long as this object, such as a literal. The change holds for the whole process.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again rather than left empty, as the two
        // can mean different things to the code that reads them.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the old value a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Sends stderr into a file for one scope and hands back what was written.
class StderrToFile {
public:
    explicit StderrToFile(const fs::path& file) : file_(file) {
        // Sends text buffered earlier to the real stderr before descriptor 2 changes its meaning.
        std::fflush(stderr);
        // The only way back to the real stderr: after dup2 below, descriptor 2 refers to the file.
        saved_ = ::dup(2);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    std::string Finish() {
        // Has to come before descriptor 2 is restored, or text still in the buffer would go to the
        // real stderr and be absent from the file.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
            // Marks the restore as done. The destructor calls Finish again after a test has called
            // it, and that second call must leave descriptor 2 alone.
            saved_ = -1;
        }
        // A file that cannot be read gives a text no test expects, so the comparison fails
        // visibly.
        return ReadFile(file_).value_or("<unreadable>");
    }
    ~StderrToFile() { Finish(); }

private:
    fs::path file_;
    int saved_ = -1;
};

// ---- log ---------------------------------------------------------------------------------

TEST(LogTest, StderrGetsOneTaggedLinePerMessage) {
    ScratchDir dir;
    // Declared after the folder, so stderr is restored before the folder with the file in it is
    // removed.
    StderrToFile redirect(dir.path() / "stderr.txt");
    LogInfo("engine started");
    // The line break inside the message must come out as a space, which keeps one message on one
    // line.
    LogWarning("two\nlines");
    LogError("disk full");
    {
        // A plain capture holds messages back from stderr, and "kept from stderr" is indeed
        // missing from the expected text.
        LogCapture quiet;
        LogInfo("kept from stderr");
        // Made with true, a capture collects the message and lets it through to stderr as well. It
        // is the innermost of the two, so its setting decides for the line below.
        LogCapture echo(true);
        LogInfo("echoed");
        EXPECT_TRUE(echo.Contains("echoed"));
    }
    EXPECT_EQ(redirect.Finish(),
              "[info] engine started\n[warning] two lines\n[error] disk full\n[info] echoed\n");
}

TEST(LogTest, InnermostCaptureCollects) {
    LogCapture outer;
    LogWarning("to outer");
    {
        // While this one lives it takes all messages and outer receives none; when the block ends,
        // outer collects again.
        LogCapture inner;
        LogError("to inner");
        LogInfo("to inner too");
        EXPECT_EQ(inner.Lines().size(), 2u);
        EXPECT_EQ(inner.Lines()[0], std::make_pair(LogLevel::Error, std::string("to inner")));
        EXPECT_EQ(inner.Count(LogLevel::Error), 1);
        EXPECT_EQ(inner.Count(LogLevel::Warning), 0);
        EXPECT_TRUE(inner.Contains("inner too"));
        EXPECT_FALSE(inner.Contains("outer"));
        inner.Clear();
        EXPECT_TRUE(inner.Lines().empty());
    }
    LogInfo("outer again");
    // One warning from before the block and one info line from after it; the two lines logged
    // inside are not handed on.
    EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
    EXPECT_EQ(outer.Count(LogLevel::Info), 1);
    EXPECT_FALSE(outer.Contains("to inner"));
    EXPECT_TRUE(outer.Contains("outer again"));
}

TEST(LogTest, LinesBelowTheLevelAreDropped) {
    LogCapture capture;
    // The level holds for logging as a whole and not for this capture, so it is set back to Info
    // further down. Otherwise later tests would lose their info lines.
    SetLogLevel(LogLevel::Warning);
    LogInfo("chatter");
    LogWarning("kept warning");
    LogError("kept error");
    SetLogLevel(LogLevel::Error);
    LogWarning("dropped warning");
    SetLogLevel(LogLevel::Info);
    LogInfo("back");
    EXPECT_FALSE(capture.Contains("chatter"));
    EXPECT_FALSE(capture.Contains("dropped"));
    // The three are "kept warning", "kept error" and "back".
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(LogTest, ParseLogLevelNames) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    };
    // Upper and lower case are equal, but the whole text has to match: "warn", "errors" and "info
    // " with its trailing blank are refused. A refused text gives Info along with a false flag.
    const Case cases[] = {
        {"info", true, LogLevel::Info},    {"warning", true, LogLevel::Warning},
        {"ERROR", true, LogLevel::Error},  {"Warning", true, LogLevel::Warning},
        {"warn", false, LogLevel::Info},   {"", false, LogLevel::Info},
        {"errors", false, LogLevel::Info}, {"info ", false, LogLevel::Info},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a call that fails to write it is caught.
        bool ok = !c.ok;
        EXPECT_EQ(ParseLogLevel(c.text, &ok), c.level) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The flag is optional, and null is accepted for it.
    EXPECT_EQ(ParseLogLevel("error", nullptr), LogLevel::Error);
}

TEST(LogTest, LinesFromWorkerThreadsAllArriveWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The worker number is captured by value, since the loop changes t while the threads are
        // already running.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                LogInfo("worker " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    // All workers must be finished before the lines are read and counted.
    for (auto& thread : threads) thread.join();
    std::set<std::string> unique;
    for (const auto& line : capture.Lines()) unique.insert(line.second);
    // Both counts must be 4 * 500 = 2000. A lost line makes the first too small, and a line that
    // arrived twice in place of another makes the second too small.
    EXPECT_EQ(capture.Lines().size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_TRUE(unique.count("worker 3 line 499"));
}

// ---- random ------------------------------------------------------------------------------

TEST(RandomTest, IntRangeStaysInsideAndHitsEveryValue) {
    // The ranges include negative ends and {7, 8}, which can yield nothing but 7.
    const std::pair<int, int> ranges[] = {{0, 10}, {-5, 5}, {7, 8}, {-3, 0}, {0, 2}};
    Random random(7);
    for (const auto& [min, max] : ranges) {
        std::set<int> seen;
        // With ten values at most, 5000 draws leave practically no chance of missing one, and the
        // fixed seed makes each run draw the same numbers.
        for (int i = 0; i < 5000; ++i) {
            const int value = random.Range(min, max);
            ASSERT_GE(value, min);
            ASSERT_LT(value, max) << "upper bound is exclusive";
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(max - min)) << min << ".." << max;
    }
}

TEST(RandomTest, IntRangeEdges) {
    Random random(1);
    // When the upper end is not above the lower one there is nothing to choose from, and the first
    // argument comes back, even with the two ends of the int range swapped.
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(5, -2), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The distance between these ends is 2^32 - 1, too large for an int, so a width computed
        // in int would overflow.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive) << "the whole int range is used";
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(~uint64_t{0}), 1.0f);
    // Sets the lowest 40 of the 64 bits, exactly those below the top 24, so the result must still
    // be zero.
    EXPECT_EQ(Random::UnitFromBits((uint64_t{1} << 40) - 1), 0.0f) << "only the top 24 bits count";
    // Taking 2^40 off the all-ones value lowers the top 24 bits by one step, and that must already
    // be less than 1.
    EXPECT_LT(Random::UnitFromBits(~uint64_t{0} - (uint64_t{1} << 40)), 1.0f);
}

TEST(RandomTest, FloatRangeHitsBothEndsExactly) {
    // mt19937_64 output is fixed by the C++ standard; with this seed the first 2^22 draws
    // contain both an all-zero and an all-one 24-bit value.
    constexpr uint64_t kSeed = 54;
    Random random(kSeed);
    // Both start on the wrong side of the range, so the first draw replaces them.
    float low = 100.f;
    float high = -100.f;
    // There are 2^24 possible values and 2^22 draws, so each end turns up 0.25 times on average.
    // Most seeds would miss at least one of them; changing the seed or the number of random bits
    // used per draw calls for a new search.
    for (int i = 0; i < (1 << 22); ++i) {
        const float value = random.Range(-2.5f, 7.25f);
        ASSERT_GE(value, -2.5f);
        ASSERT_LE(value, 7.25f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Both ends can be held exactly in a float, so plain equality is right and a result that falls
    // just short counts as a failure.
    EXPECT_EQ(low, -2.5f);
    EXPECT_EQ(high, 7.25f);
}

TEST(RandomTest, FloatRangeAcceptsSwappedEnds) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        // Floats take their ends in either order, unlike the int version, which returns its first
        // argument when they are swapped.
        const float value = random.Range(4.f, -1.f);
        ASSERT_GE(value, -1.f);
        ASSERT_LE(value, 4.f);
    }
    EXPECT_EQ(random.Range(2.f, 2.f), 2.f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(99);
    Random b(99);
    Random other(100);
    bool differs = false;
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        ASSERT_EQ(x, b.Range(0, 1000));
        const float f = a.Value();
        ASSERT_EQ(f, b.Value());
        first.push_back(f);
        differs |= other.Range(0, 1000) != x;
        // The result is not needed, but the draw keeps this generator at the same place in its
        // sequence as a and b, so that the seed is the one difference.
        other.Value();
    }
    EXPECT_TRUE(differs);
    a.InitState(99);
    for (int i = 0; i < 100; ++i) {
        // The number is thrown away but has to be drawn: in the first run each Value came after a
        // Range call, and first[i] holds only the Value results.
        a.Range(0, 1000);
        ASSERT_EQ(a.Value(), first[i]) << "InitState restarts the sequence";
    }
}

TEST(RandomTest, DefaultSeedSequenceIsPinned) {
    // Replays and seeded levels depend on these exact numbers on every toolchain.
    Random random;
    // No seed is passed, so these numbers also fix the seed that the default constructor uses.
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(random.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{46, 21, 85, 54, 96, 45}));
    // Belongs to the place after the six Range calls; another draw before it would change the
    // result.
    EXPECT_EQ(random.Value(), 0.0286626834f);
}

// ---- text formatting ---------------------------------------------------------------------

TEST(TextFormatTest, RoundsHalvesToEven) {
    // 0.49999999999999994 is the last double below one half. Adding 0.5 to it gives 1 after
    // rounding, so floor(x + 0.5) would answer 1 instead of 0. Where 0 is expected for -0.5, a
    // negative zero passes as well, since the two compare equal.
    const std::pair<double, double> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0.0, 0},
        {7.0, 7},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
        {1e300, 1e300},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(RoundHalfToEven(input), expected) << input;
        // Of the table, only results that surely fit an int go through the int version as well;
        // what it does with larger input is checked below.
        if (std::fabs(expected) < 1e9) {
            EXPECT_EQ(RoundToIntHalfEven(input), static_cast<int>(expected)) << input;
        }
    }
    EXPECT_TRUE(std::isnan(RoundHalfToEven(NAN)));
    // Not a number becomes 0, and values beyond the int range stop at its nearest end instead of
    // wrapping around.
    EXPECT_EQ(RoundToIntHalfEven(NAN), 0);
    EXPECT_EQ(RoundToIntHalfEven(1e12), INT_MAX);
    EXPECT_EQ(RoundToIntHalfEven(-1e12), INT_MIN);
    EXPECT_EQ(RoundToIntHalfEven(INFINITY), INT_MAX);
}

TEST(TextFormatTest, FormatsHudNumbers) {
    // Some rules in the table: a sign is written in front of the padded digits, so -3 gives "-03".
    // Minutes may outgrow two digits, as 6000 s gives "100:00", and a negative time counts as
    // zero. A negative number of decimals acts like none, so 1.5 with -4 gives "2".
    const std::pair<std::string, std::string> cases[] = {
        {FormatTwoDigits(5), "05"},
        {FormatTwoDigits(0), "00"},
        {FormatTwoDigits(123), "123"},
        {FormatTwoDigits(-3), "-03"},
        {FormatTwoDigits(-42), "-42"},
        {FormatTwoDigits(INT_MIN), "-2147483648"},
        {FormatMinSec(0), "00:00"},
        {FormatMinSec(59), "00:59"},
        {FormatMinSec(65), "01:05"},
        {FormatMinSec(600), "10:00"},
        {FormatMinSec(6000), "100:00"},
        {FormatMinSec(-5), "00:00"},
        {FormatHMSUnpadded(1, 5, 9), "1:5:9"},
        {FormatHMSUnpadded(12, 0, 30), "12:0:30"},
        {FormatFixed(3.14159, 2), "3.14"},
        {FormatFixed(2.5, 0), "2"},
        {FormatFixed(3.5, 0), "4"},
        {FormatFixed(0.125, 2), "0.12"},  // exact tie: to even
        {FormatFixed(2.675, 2), "2.67"},  // really 2.67499999...
        {FormatFixed(-1.25, 1), "-1.2"},
        {FormatFixed(-0.001, 2), "0.00"},  // no "-0.00" on the HUD
        {FormatFixed(1234567.0, 0), "1234567"},
        {FormatFixed(0.1, 3), "0.100"},
        {FormatFixed(1.5, -4), "2"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// ---- crash-safe files --------------------------------------------------------------------

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTemporaries) {
    ScratchDir dir;
    const fs::path file = dir.path() / "save.dat";
    // The length has to be given, because the text contains a zero byte and would otherwise end
    // after "bin".
    const std::string binary("bin\0ary\xff", 8);
    ASSERT_TRUE(WriteFileAtomic(file, "first version, longer than the next"));
    EXPECT_EQ(ReadFile(file), "first version, longer than the next");
    // Shorter than the first version, so any rest of the old content left behind it would show in
    // the comparison.
    ASSERT_TRUE(WriteFileAtomic(file, binary, false));
    EXPECT_EQ(ReadFile(file), binary);
    ASSERT_TRUE(WriteFileAtomic(file, ""));
    // An empty file reads as an empty string, which differs from the nullopt of a file that cannot
    // be read.
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"save.dat"});
}

TEST(AtomicFileTest, FailedWriteKeepsTheTargetAndCleansUp) {
    ScratchDir dir;
    // A folder where the file should go: the rename fails after the temporary was written.
    fs::create_directories(dir.path() / "blocked" / "inside");
    LogCapture capture;
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "blocked", "data"));
    // Here the parent folder does not exist, so the write cannot even begin. It is not created
    // either: Names() below finds only "blocked".
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "file", "data"));
    // One error per failed call, and each must name its own target path.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains((dir.path() / "blocked").string() + ": "));
    EXPECT_TRUE(capture.Contains((dir.path() / "missing" / "file").string() + ": "));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"blocked"});
    // The failed rename must leave the folder in its place with its contents.
    EXPECT_TRUE(fs::exists(dir.path() / "blocked" / "inside"));
}

TEST(AtomicFileTest, ReadFileRefusesWhatIsNotAReadableFile) {
    ScratchDir dir;
    EXPECT_EQ(ReadFile(dir.path() / "missing"), std::nullopt);
    // A folder exists but is not a file, and gets the same answer as a missing path.
    EXPECT_EQ(ReadFile(dir.path()), std::nullopt);
    const std::string big(300 * 1024, 'x');  // several read chunks
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "big", big, false));
    EXPECT_EQ(ReadFile(dir.path() / "big"), big);
}

TEST(AtomicFileTest, MoveAsideNumbersLaterCopies) {
    ScratchDir dir;
    const fs::path file = dir.path() / "settings.json";
    // Each name also serves as the content of its file. Reading it back shows that every move took
    // a new name and wrote over none of the earlier copies.
    for (const char* expected :
         {"settings.json.corrupt", "settings.json.corrupt.1", "settings.json.corrupt.2"}) {
        ASSERT_TRUE(WriteFileAtomic(file, expected, false));
        EXPECT_EQ(MoveAside(file, ".corrupt"), dir.path() / expected);
        EXPECT_EQ(ReadFile(dir.path() / expected), expected);
        EXPECT_FALSE(fs::exists(file));
    }
    LogCapture capture;
    // The last move took the file away, so there is nothing to move now: the result is an empty
    // path and a log line naming the file.
    EXPECT_EQ(MoveAside(file, ".corrupt"), fs::path());
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_EQ(dir.Names().size(), 3u);
}

// ---- digest ------------------------------------------------------------------------------

TEST(DigestTest, KnownSha256Vectors) {
    // The lengths are chosen around the 64-byte block of SHA-256: no data, 3 bytes within one
    // block, 56 bytes, where the end mark and the 8-byte length no longer fit and need a second
    // block, and a million bytes over many blocks.
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The message shows the length and not the input, which is a million characters long in one
    // case.
    for (const auto& [input, hex] : cases) EXPECT_EQ(Sha256Hex(input), hex) << input.size();
}

// ---- xml ---------------------------------------------------------------------------------

TEST(XmlTest, ReadsElementsAttributesAndText) {
    const std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- vehicle table -->
<cars version="2">
  <car id="buggy" mass="850">Dune &amp; Sand<![CDATA[ <fast> ]]></car>
  <car id="truck"/>
  <note>first</note>
  <car id="caf&#233;"><wheel side="left"/></car>
</cars>)";
    std::string error;
    const std::optional<XmlElement> root = ParseXml(text, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "cars");
    EXPECT_EQ(root->Attr("version"), "2");
    EXPECT_EQ(root->Attr("missing", "fallback"), "fallback");
    EXPECT_EQ(root->Attr("missing"), "");
    // The comment before the root and the blanks between elements do not count: three cars and one
    // note make four.
    ASSERT_EQ(root->children.size(), 4u);

    // The result points into the tree held by root and copies nothing, so root has to outlive it.
    const std::vector<const XmlElement*> cars = root->Children("car");
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[0]->Attr("mass"), "850");
    // Text and CDATA are joined in document order. The entity is decoded, while the angle brackets
    // inside CDATA stay plain text and open no element.
    EXPECT_EQ(cars[0]->text, "Dune & Sand <fast> ");
    EXPECT_EQ(cars[1]->Attr("id"), "truck");
    EXPECT_TRUE(cars[1]->children.empty());
    // Character reference 233 is E9 in hexadecimal, so the attribute must hold the accented letter
    // itself.
    EXPECT_EQ(cars[2]->Attr("id"), "caf\u00e9");
    ASSERT_NE(cars[2]->Child("wheel"), nullptr);
    EXPECT_EQ(cars[2]->Child("wheel")->Attr("side"), "left");

    // Compares addresses, so both lookups must give the same element and not just an equal one.
    EXPECT_EQ(root->Child("car"), cars[0]) << "Child gives the first match";
    EXPECT_EQ(root->Child("note")->text, "first");
    EXPECT_EQ(root->Child("engine"), nullptr);
    EXPECT_TRUE(root->Children("engine").empty());
}

TEST(XmlTest, MalformedInputIsRefusedWithAReason) {
    // Besides broken tags, the list has input without any element, a repeated attribute, an
    // unquoted value, a second root and text outside the root. The entry with a zero byte needs
    // its length of 7, or the string would end at that byte.
    const std::string inputs[] = {
        "",
        "   ",
        "not xml at all",
        "<cars>",
        "<cars></car>",
        "<cars a=\"1\" a=\"2\"/>",
        "<cars a=1/>",
        "<!-- only a comment -->",
        "<cars>&bogus;</cars><",
        std::string("<a>\0</a", 7),
        "<a/><b/>",
        "loose text<a/>",
        "<a/>loose text",
    };
    for (const std::string& input : inputs) {
        std::string error;
        // PrintToString escapes zero bytes and other unprintable characters, so the failing input
        // can be read in the message.
        EXPECT_EQ(ParseXml(input, &error), std::nullopt) << ::testing::PrintToString(input);
        EXPECT_FALSE(error.empty()) << ::testing::PrintToString(input);
    }
    // The reason is optional: a caller may pass null and still gets the refusal.
    EXPECT_EQ(ParseXml("<a>", nullptr), std::nullopt);
}

std::string Nested(int depth) {
    std::string text;
    // All tags are opened before the first is closed, so a depth of 2 gives <n><n></n></n>.
    for (int i = 0; i < depth; ++i) text += "<n>";
    for (int i = 0; i < depth; ++i) text += "</n>";
    return text;
}

TEST(XmlTest, NestingIsCapped) {
    std::string error;
    // The limit itself is still allowed, and one level more, tried below, is refused.
    const std::optional<XmlElement> deepest = ParseXml(Nested(kMaxXmlDepth), &error);
    ASSERT_TRUE(deepest) << error;
    int depth = 1;
    // Goes down through the first child of each level. Counting starts at 1 for the root, so the
    // sum can be compared with kMaxXmlDepth directly.
    for (const XmlElement* e = &*deepest; !e->children.empty(); e = &e->children[0]) ++depth;
    EXPECT_EQ(depth, kMaxXmlDepth);
    EXPECT_EQ(ParseXml(Nested(kMaxXmlDepth + 1), &error), std::nullopt);
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    // Far beyond the cap: this must end in a normal refusal, where a parser calling itself for
    // each level without a limit could run out of stack.
    EXPECT_EQ(ParseXml(Nested(200000), &error), std::nullopt);
}

TEST(XmlTest, ArbitraryBytesNeverCrash) {
    // A quick in-test shake; the fuzz target does the long run.
    Random random(2024);
    // Fragments of real markup reach deeper into the parser than random bytes alone, which would
    // mostly fail at the first character.
    const std::string pieces[] = {"<a",  ">",         "</a>", "<b x='1'>", "</b>", "&amp;",
                                  "&#",  "<![CDATA[", "]]>",  "<?",        "?>",   "<!--",
                                  "-->", "\"",        "'",    "=",         " ",    "\xff"};
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        const int parts = random.Range(0, 30);
        for (int i = 0; i < parts; ++i) {
            // Range(0, 4) gives 0 to 3, so about one part in four is a random byte and the others
            // come from the table.
            if (random.Range(0, 4) == 0) {
                input += static_cast<char>(random.Range(0, 256));
            } else {
                input += pieces[random.Range(0, static_cast<int>(std::size(pieces)))];
            }
        }
        std::string error;
        const std::optional<XmlElement> root = ParseXml(input, &error);
        // Either outcome is fine, but a refusal must come with a reason.
        ASSERT_TRUE(root.has_value() || !error.empty()) << ::testing::PrintToString(input);
    }
}

// ---- platform ----------------------------------------------------------------------------

PlatformOptions QuietOptions(const fs::path& dataDir) {
    PlatformOptions options;
    options.dataDir = dataDir;
    // Keeps tests from starting a real browser. OpenURL still checks each link, and those it
    // accepts are still listed in OpenedUrls.
    options.openUrlEnabled = false;
    return options;
}

TEST(PlatformTest, OpenUrlAcceptsOnlyWebAndStoreLinks) {
    ScratchDir dir;
    Platform platform(QuietOptions(dir.path()));
    // The scheme is compared without regard to case and must match in full, so "marketplace:" does
    // not pass as "market:". Something has to follow it, and a blank, a control character or the
    // byte 7F refuses the link wherever it stands. The entry with a zero byte is given its length
    // of 11 so that the part after that byte counts too.
    const std::pair<std::string, bool> cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.skyvaulter.game", true},
        {"Market:details?id=x", true},
        {"https://a;rm", true},  // harmless: it only ever travels as one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"marketplace:x", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"http://x y", false},
        {"https://a;rm -rf /", false},
        {" http://x", false},
        {"https://x\n", false},
        {"https://x\t", false},
        {std::string("https://x\0y", 11), false},
        {"https://x\x7f", false},
        {"", false},
        {"http:", false},
        {"http:/x", false},
        {"https://", false},
        {"market:", false},
        {"example.com", false},
        {"-https://x", false},
    };
    std::vector<std::string> accepted;
    LogCapture capture;
    int refused = 0;
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(platform.OpenURL(url), ok) << ::testing::PrintToString(url);
        if (ok) {
            accepted.push_back(url);
        } else {
            ++refused;
        }
    }
    // Accepted links are kept in the order of the calls and exactly as passed, with upper case
    // left as it was.
    EXPECT_EQ(platform.OpenedUrls(), accepted);
    // Each refusal logs one warning, and an accepted link logs none.
    EXPECT_EQ(capture.Count(LogLevel::Warning), refused);
}

TEST(PlatformTest, StoreSchemeComesFromOptions) {
    ScratchDir dir;
    PlatformOptions options = QuietOptions(dir.path());
    options.storeUriScheme = "appstore";
    LogCapture capture;
    Platform platform(options);
    EXPECT_TRUE(platform.OpenURL("appstore:skyvaulter"));
    // The option replaces the default store scheme and does not add to it, so "market" is no
    // longer accepted here.
    EXPECT_FALSE(platform.OpenURL("market://details?id=x"));
    EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{"appstore:skyvaulter"});
}

TEST(PlatformTest, OpenUrlHandsTheLinkToTheOpenerAsOneArgument) {
    ScratchDir dir;
    // A stand-in xdg-open that records how many arguments it got and the first one.
    const fs::path opener = dir.path() / "xdg-open";
    // The script writes to a temporary name and renames it at the end, so once the .out file
    // exists it is complete and the waiting loop cannot read half of it.
    ASSERT_TRUE(WriteFileAtomic(opener,
                                "#!/bin/sh\n"
                                "printf '%s\\n%s\\n' \"$#\" \"$1\" > \"$0.tmp\"\n"
                                "mv \"$0.tmp\" \"$0.out\"\n",
                                false));
    // Without the execute bit the script could not be started.
    fs::permissions(opener, fs::perms::owner_all);
    // The scratch folder comes first, so this xdg-open is found before an installed one. The
    // system folders stay in the list because the script needs mv.
    ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");

    PlatformOptions options = QuietOptions(dir.path());
    options.openUrlEnabled = true;
    Platform platform(options);
    // Full of characters with a meaning to a shell: separators, substitutions, a redirection and
    // quotes. If a shell took the text apart, the argument recorded by the script would differ
    // from the link.
    const std::string url = "https://example.com/?a=1;touch${IFS}pwned&b=$(id)|`id`>x'\"";
    ASSERT_TRUE(platform.OpenURL(url));

    const fs::path out = dir.path() / "xdg-open.out";
    // The opener is a process of its own, and its output may appear after OpenURL has returned.
    // The loop waits for it for at most 500 * 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The first line is the number of arguments and the second the link, which has to arrive
    // unchanged.
    EXPECT_EQ(ReadFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
}

TEST(PlatformTest, MissingOpenerOnlyLogs) {
    ScratchDir dir;
    // The search path is one empty folder, so no opener can be found even on a machine that has
    // one.
    ScopedEnv path("PATH", dir.path().string());
    PlatformOptions options = QuietOptions(dir.path());
    options.openUrlEnabled = true;
    Platform platform(options);
    LogCapture capture;
    // The result tells whether the link was accepted and not whether a program showed it, so it is
    // true here and the link is still recorded.
    EXPECT_TRUE(platform.OpenURL("https://example.com"));
    EXPECT_TRUE(capture.Contains("No URL opener; would open https://example.com"));
    EXPECT_EQ(platform.OpenedUrls().size(), 1u);
}

TEST(PlatformTest, DefaultDataDirFollowsXdgRule) {
    struct Case {
        // nullopt leaves the variable unset, which is a separate case from setting it to an empty
        // text.
        std::optional<std::string> xdg;
        std::string home;
        fs::path expected;
    };
    // XDG_DATA_HOME counts only as an absolute path. Unset, empty or relative, it gives way to
    // .local/share under HOME.
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/skyvaulter"},
        {std::nullopt, "/home/p", "/home/p/.local/share/skyvaulter"},
        {"", "/home/p", "/home/p/.local/share/skyvaulter"},
        {"relative/data", "/home/p", "/home/p/.local/share/skyvaulter"},
    };
    for (const Case& c : cases) {
        // Both variables return to their old values at the end of each pass, so no case sees the
        // settings of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultDataDir(), c.expected) << c.xdg.value_or("<unset>");
    }
}

TEST(PlatformTest, DataDirIsCreatedOnFirstUse) {
    ScratchDir dir;
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.path().string());
        // An empty data folder in the options means the default one, which the variable set above
        // places inside the scratch folder.
        Platform platform(QuietOptions({}));
        // Has to be checked before DataDir() is called, because that call creates the folder.
        EXPECT_FALSE(fs::exists(dir.path() / "skyvaulter"));
        EXPECT_EQ(platform.DataDir(), dir.path() / "skyvaulter");
        EXPECT_TRUE(fs::is_directory(dir.path() / "skyvaulter"));
    }
    // Neither "a" nor "b" exists yet, so the missing parent folder has to be created as well.
    Platform chosen(QuietOptions(dir.path() / "a" / "b"));
    EXPECT_EQ(chosen.DataDir(), dir.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
}

TEST(PlatformTest, MemoryComesFromOverrideOrTheMachine) {
    ScratchDir dir;
    PlatformOptions options = QuietOptions(dir.path());
    options.memoryMbOverride = 512;
    EXPECT_EQ(Platform(options).SystemMemoryMB(), 512);

    // Physical pages times page size gives bytes, and dividing by 1024 * 1024 gives megabytes.
    const double machineMb = static_cast<double>(::sysconf(_SC_PHYS_PAGES)) *
                             static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    const int real = Platform(QuietOptions(dir.path())).SystemMemoryMB();
    // Two percent leaves room for rounding to whole megabytes and for a somewhat different source
    // of the figure.
    EXPECT_NEAR(real, machineMb, machineMb * 0.02);
}

TEST(PlatformTest, NetworkOverrideSwitchesAtRunTime) {
    ScratchDir dir;
    // Whether the test machine has a network is unknown, so its answer is noted first and only
    // compared at the end.
    const bool real = Platform(QuietOptions(dir.path())).IsNetworkReachable();
    PlatformOptions options = QuietOptions(dir.path());
    options.networkOverride = false;
    Platform platform(options);
    EXPECT_FALSE(platform.IsNetworkReachable());
    platform.SetNetworkOverride(true);
    EXPECT_TRUE(platform.IsNetworkReachable());
    platform.SetNetworkOverride(false);
    EXPECT_FALSE(platform.IsNetworkReachable());
    // Clearing the override is different from setting it to false: the real state counts again.
    platform.SetNetworkOverride(std::nullopt);
    EXPECT_EQ(platform.IsNetworkReachable(), real);
}

// The interfaces are looked at once per recheck period, not on every check (the menus ask
// every frame); a change shows once the period is over, and the override still wins at once.
TEST(PlatformTest, NetworkLookStandsForItsRecheckPeriod) {
    ScratchDir dir;
    bool up = true;
    int looks = 0;
    PlatformOptions options = QuietOptions(dir.path());
    // Stands in for the look at the interfaces. It reads up by reference, so the test can switch
    // the network on and off, and it counts how often it is asked.
    options.networkProbe = [&] {
        ++looks;
        return up;
    };
    // An hour, far longer than the test runs, so the period cannot end between two checks.
    options.networkRecheckSeconds = 3600;
    Platform cached(options);
    EXPECT_TRUE(cached.IsNetworkReachable());
    up = false;
    EXPECT_TRUE(cached.IsNetworkReachable()) << "within the period the last look stands";
    EXPECT_EQ(looks, 1);
    // The override applies without waiting for the period to end, and the check after it must not
    // return the remembered true.
    cached.SetNetworkOverride(false);
    EXPECT_FALSE(cached.IsNetworkReachable());
    cached.SetNetworkOverride(std::nullopt);

    // With a period of zero an answer is out of date at once, so the second check below must
    // notice the change.
    options.networkRecheckSeconds = 0;
    Platform fresh(options);
    up = true;
    EXPECT_TRUE(fresh.IsNetworkReachable());
    up = false;
    EXPECT_FALSE(fresh.IsNetworkReachable()) << "past the period the interfaces are looked at";
}

TEST(PlatformTest, DisplaySettingsDefaultsAndChangeNotices) {
    ScratchDir dir;
    Platform platform(QuietOptions(dir.path()));
    EXPECT_EQ(platform.PackageId(), "com.skyvaulter.game");
    EXPECT_EQ(platform.TargetFrameRate(), 60);
    EXPECT_EQ(platform.SleepTimeout(), Platform::kSleepNever);
    EXPECT_EQ(platform.ScreenResolution().width, 1280);
    EXPECT_EQ(platform.ScreenResolution().height, 720);
    EXPECT_FALSE(platform.Fullscreen());
    EXPECT_EQ(Platform::QualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));

    std::vector<std::string> heard;
    // The text arrives as a view and is copied into a string, because the view need not stay valid
    // after the call.
    platform.AddChangeListener([&](std::string_view what) { heard.emplace_back(what); });
    // Produces a "quality" notice, so 0 is not the level a new platform starts with.
    platform.SetQualityLevel(0);
    platform.SetQualityLevel(-3);  // clamps to 0: no change
    // Clamped to 2, the last of the three quality names. The false is what
    // LastQualityChangeApplied reports afterwards, and a call without it reports true again.
    platform.SetQualityLevel(9, false);
    EXPECT_EQ(platform.QualityLevel(), 2);
    EXPECT_FALSE(platform.LastQualityChangeApplied());
    platform.SetQualityLevel(1);
    EXPECT_TRUE(platform.LastQualityChangeApplied());
    platform.SetTargetFrameRate(30);
    // Sets the value already in force, so the expected list has "frameRate" just once.
    platform.SetTargetFrameRate(30);
    platform.SetSleepTimeout(Platform::kSleepSystemSetting);
    platform.SetScreenResolution(1920, 1080, false);
    // The size stays the same and only full screen changes, which still counts as a change. The
    // identical call after it does not, so two "resolution" notices remain.
    platform.SetScreenResolution(1920, 1080, true);
    platform.SetScreenResolution(1920, 1080, true);
    {
        LogCapture capture;
        // A width of zero is refused with a warning. No notice is sent, and the size checked below
        // is still 1920.
        platform.SetScreenResolution(0, 1080, false);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"quality", "quality", "quality", "frameRate",
                                               "sleep", "resolution", "resolution"}));
    EXPECT_EQ(platform.ScreenResolution().width, 1920);
    EXPECT_TRUE(platform.Fullscreen());
    EXPECT_EQ(platform.SleepTimeout(), Platform::kSleepSystemSetting);

    EXPECT_FALSE(platform.HasNotificationPermission());
    // The request is granted at once, so the answer has changed by the next line.
    platform.RequestNotificationPermission();
    EXPECT_TRUE(platform.HasNotificationPermission());
}

}  // namespace
}  // namespace eng

TEST(JsonDepth, DocumentsDeeperThanTheLimitAreCaughtBeforeTheParse) {
    // Builds plain nesting: depth 3 with square brackets gives [[[]]].
    auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<size_t>(depth), open) +
               std::string(static_cast<size_t>(depth), close);
    };
    struct Case {
        std::string text;
        bool tooDeep;
    };
    // The limit is 64 levels and the outer object counts as one: 1 + 63 is accepted and 1 + 64 is
    // too deep. The check only counts brackets and does not judge the syntax, so entries that are
    // not valid JSON, such as braces directly inside braces or a million open brackets, still get
    // an answer.
    const Case cases[] = {
        {nested(64, '[', ']'), false},
        {nested(65, '[', ']'), true},
        {"{\"a\": " + nested(63, '[', ']') + "}", false},
        {"{\"a\": " + nested(64, '{', '}') + "}", true},
        // Brackets in strings are text, escaped quotes included.
        {"[\"" + nested(100, '[', ']') + "\"]", false},
        {"[\"\\\"" + std::string(100, '[') + "\"]", false},
        // Closing brackets never count below zero, and one deep branch is enough.
        {std::string(500, ']') + nested(10, '[', ']'), false},
        {"[[1], " + nested(70, '[', ']') + "]", true},
        {std::string(1'000'000, '['), true},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters, since one of the texts is a million long.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(eng::JsonNestedTooDeep(c.text), c.tooDeep);
    }
    // The number in the message has to agree with the limit that the cases above test.
    EXPECT_EQ(eng::JsonTooDeepMessage(), "is nested deeper than 64 levels");
}
