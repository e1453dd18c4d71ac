// The level files: every shipped level loads and passes its checks; broken files are reported
// with their path and member and keep their slot; a file overrides only what it names.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "content/levels/level_checks.h"
#include "content/levels/level_file.h"
#include "content/levels/track_geometry.h"
#include "engine/platform/log.h"
#include "levels/good_level.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;
using namespace levels;

namespace {

// SKV_DATA_DIR is not defined here; the build has to supply it as a string naming the directory
// that holds the shipped levels.
const fs::path kDataDir = SKV_DATA_DIR;

using level_fixtures::kGoodLevel;

// Owns a scratch directory for one test. The destructor removes the tree even when an ASSERT
// returns early. Keep it a plain local: a copy would hold the same path, and whichever went first
// would delete the directory under the other.
class TempDir {
public:
    TempDir() : path_(test_support::FreshDir("levels")) {}
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Creates the parent directories first, since an ofstream does not. Binary mode keeps newlines as
// given, and the temporary stream closes at the end of the statement, so the file is complete
// before a loader opens it.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Puts one problem on each line, for the failure message.
std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

}  // namespace

// CheckLevel also counts load warnings as problems, so a misspelt member in a shipped file fails
// here even though the level would still be playable.
TEST(ShippedLevels, EveryFileLoadsAndPassesTheChecks) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(kDataDir);
    // Literal counts rather than the loader's constants, so changing a constant does not quietly
    // change what is expected. ASSERT, because with an empty family the loop below would pass
    // without testing anything.
    ASSERT_EQ(set.career.size(), 25u);
    ASSERT_EQ(set.gt.size(), 10u);
    // Loops over pointers to the two lists, which avoids copying the levels.
    for (const auto* family : {&set.career, &set.gt}) {
        for (const LevelFile& level : *family) {
            SCOPED_TRACE(level.path);
            EXPECT_TRUE(level.playable) << level.error;
            EXPECT_FALSE(level.name.empty());
            std::vector<std::string> problems = CheckLevel(level);
            EXPECT_TRUE(problems.empty()) << Join(problems);
        }
    }
}

TEST(ShippedLevels, CareerLevelsCarryTheMonsterTruckPiecesAndGtLevelsDoNot) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(kDataDir);
    for (const LevelFile& level : set.career) {
        SCOPED_TRACE(level.path);
        // ASSERT rather than EXPECT: the next line dereferences the optional.
        ASSERT_TRUE(level.geometry.monsterTruck.has_value());
        // One target for each pointer value; the loader accepts 0 to 3.
        EXPECT_EQ(level.geometry.monsterTruck->targets.size(), 4u);
    }
    for (const LevelFile& level : set.gt) EXPECT_FALSE(level.geometry.monsterTruck.has_value());
}

// Compares only the first and last career levels. The steady rise between them is not tested, so
// reordering the middle levels would go unnoticed.
TEST(ShippedLevels, DifficultyRisesFromOneRampToChainsOfLoopsGapsAndPlatforms) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(kDataDir);
    // Counts the pieces that satisfy a predicate. Each piece is a variant, so the predicates below
    // ask which alternative it holds.
    auto count = [](const LevelFile& f, auto pred) {
        int n = 0;
        for (const PieceDesc& p : f.geometry.pieces) n += pred(p) ? 1 : 0;
        return n;
    };
    // Kickers and quarter pipes both count as launches; a plain "ramp" piece does not.
    auto isLaunch = [](const PieceDesc& p) {
        return std::holds_alternative<KickerDesc>(p) || std::holds_alternative<QuarterPipeDesc>(p);
    };
    auto isLoop = [](const PieceDesc& p) { return std::holds_alternative<LoopDesc>(p); };
    auto isGap = [](const PieceDesc& p) { return std::holds_alternative<GapDesc>(p); };
    auto isPlatform = [](const PieceDesc& p) {
        return std::holds_alternative<MovingPlatformDesc>(p);
    };
    const LevelFile& first = set.career.front();
    // Exactly one launch, with loops and platforms ruled out by the next line. Gaps are left open,
    // so the first level may have one.
    EXPECT_EQ(count(first, isLaunch), 1);
    EXPECT_EQ(count(first, isLoop) + count(first, isPlatform), 0);
    const LevelFile& last = set.career.back();
    EXPECT_GE(count(last, isLoop), 2);
    EXPECT_GE(count(last, isGap), 2);
    EXPECT_GE(count(last, isPlatform), 2);
    // A clean run of the last level is much longer than the first one's.
    auto trackLength = [](const LevelFile& f) {
        float len = 0;
        for (const PieceDesc& p : f.geometry.pieces) len += PieceLength(p);
        return len;
    };
    EXPECT_GT(trackLength(last), 3 * trackLength(first));
}

// One broken file and the error it must give. The path is left out of `error` because the
// temporary directory is known only when the test runs.
struct MalformedCase {
    const char* label;
    std::string text;
    std::string error;  // after "<path>: "
};

// Gives GoogleTest the label to print in place of the struct's bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.label;
}

class MalformedFile : public ::testing::TestWithParam<MalformedCase> {};

// Each row goes through a real file on disk, laid out like a career level. The same message must
// appear in three places: the level's `error`, the log, and as the only result of CheckLevel.
TEST_P(MalformedFile, IsReportedWithItsPathAndMemberAndLeftUnplayable) {
    const MalformedCase& c = GetParam();
    TempDir dir;
    fs::path file = dir.path() / "levels" / "career" / "07.json";
    WriteText(file, c.text);
    // Has to exist before the load, or the error would be logged with nothing to capture it.
    eng::LogCapture log;
    LevelFile level = LoadLevelFile(file);
    // The loader reports paths with forward slashes, so the expected text uses generic_string()
    // too.
    std::string expected = file.generic_string() + ": " + c.error;
    EXPECT_FALSE(level.playable);
    EXPECT_EQ(level.error, expected);
    EXPECT_TRUE(level.geometry.pieces.empty());  // nothing of the half-read file is kept
    EXPECT_TRUE(log.Contains(expected));
    // Exactly one error: the loader stops at the first fault and does not log it a second time on
    // the way out.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(CheckLevel(level), std::vector<std::string>{expected});
}

// `n` copies of `item`, comma-separated, for the size limits.
std::string Repeat(const std::string& item, int n) {
    std::string out;
    // The separator goes before every item but the first, because JSON does not allow a trailing
    // comma. Repeat("{}", 3) gives "{}, {}, {}".
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out;
}

// Some numbers are chosen with care. 1e39 is past the largest float, about 3.4e38, so it counts as
// no number at all, while 1e9 fits and gets the range message. 18446744073709551611 is 2^64 - 5,
// which would wrap to a harmless-looking -5 if cast to a signed type. The props row has 300 + 201
// = 501, with each list under 500 on its own, so only the combined total can catch it. The track
// row is 2 * 10000 + 1 = 20001 m, from pieces that are each within bounds.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedFile,
    ::testing::Values(
        MalformedCase{"length_not_a_number",
                      R"({"pieces": [{"kind": "straight"}, {"kind": "straight"},
                          {"kind": "curve"}, {"kind": "straight", "length": "long"}]})",
                      "pieces[3].length: expected a number"},
        MalformedCase{"length_beyond_float_range",
                      R"({"pieces": [{"kind": "straight", "length": 1e39}]})",
                      "pieces[0].length: expected a number"},
        MalformedCase{"position_beyond_float_range", R"({"props": [{"position": [0, -1e300, 0]}]})",
                      "props[0].position: expected an array of 3 numbers of at most 10000"},
        MalformedCase{"huge_unsigned_band",
                      R"({"record": {"RewardLevels": [{"MinTime": 18446744073709551611}]}})",
                      "record.RewardLevels[0].MinTime: expected an integer from -1000000 to "
                      "1000000"},
        MalformedCase{"negative_width", R"({"pieces": [{"kind": "ramp", "width": -2}]})",
                      "pieces[0].width: expected a positive number"},
        MalformedCase{"unknown_kind", R"({"pieces": [{"kind": "spiral"}]})",
                      "pieces[0].kind: expected one of \"straight\", \"curve\", \"ramp\", "
                      "\"kicker\", \"gap\", \"loop\", \"quarterPipe\", \"narrowBridge\", "
                      "\"movingPlatform\""},
        MalformedCase{"missing_kind", R"({"pieces": [{"length": 5}]})", "pieces[0].kind: missing"},
        MalformedCase{"pieces_not_an_array", R"({"pieces": {"kind": "straight"}})",
                      "pieces: expected an array"},
        MalformedCase{"piece_not_an_object", R"({"pieces": [3]})", "pieces[0]: expected an object"},
        MalformedCase{"position_of_two", R"({"pieces": [{"kind": "gap", "position": [1, 2]}]})",
                      "pieces[0].position: expected an array of 3 numbers"},
        MalformedCase{"zero_size", R"({"failZones": [{"size": [10, 0, 10]}]})",
                      "failZones[0].size: expected an array of 3 positive numbers"},
        MalformedCase{"seconds_out_of_range", R"({"record": {"Seconds": 75}})",
                      "record.Seconds: expected an integer from 0 to 59"},
        MalformedCase{"minutes_fraction", R"({"record": {"Minutes": 1.5}})",
                      "record.Minutes: expected an integer"},
        MalformedCase{"flag_as_number", R"({"record": {"GiveReward": 1}})",
                      "record.GiveReward: expected true or false"},
        MalformedCase{"instruction_not_text",
                      R"({"record": {"Objectives": [{}, {"Instruction": 4}]}})",
                      "record.Objectives[1].Instruction: expected a string"},
        MalformedCase{"reward_type",
                      R"({"record": {"RewardLevels": [{"RewardInfo": [{"RewardType": "Gems"}]}]}})",
                      "record.RewardLevels[0].RewardInfo[0].RewardType: expected one of "
                      "\"Coins\", \"Other\""},
        MalformedCase{"pickup_without_type", R"({"pickups": [{"position": [0, 1, 0]}]})",
                      "pickups[0].pickupType: missing"},
        MalformedCase{"kicker_too_steep", R"({"pieces": [{"kind": "kicker", "angle": 75}]})",
                      "pieces[0].angle: expected a number from 1 to 60"},
        MalformedCase{"straight_curve", R"({"pieces": [{"kind": "curve", "angle": 0}]})",
                      "pieces[0].angle: expected a non-zero angle"},
        MalformedCase{"path_keys_out_of_order",
                      R"({"pieces": [{"kind": "movingPlatform", "path": [
                          {"time": 0}, {"time": 4, "offset": [0, 0, 9]}, {"time": 3}]}]})",
                      "pieces[0].path[2].time: expected a time later than the previous key's"},
        MalformedCase{"truck_pointer", R"({"monsterTruck": {"targets": [{"pointer": 4}]}})",
                      "monsterTruck.targets[0].pointer: expected an integer from 0 to 3"},
        MalformedCase{"top_is_array", "[]", "expected an object at the top"},
        MalformedCase{"syntax", "{\n  \"pieces\": [\n    {\"kind\": }\n  ]\n}",
                      "not valid JSON at line 3, column 14"},
        MalformedCase{"empty", "", "not valid JSON at line 1, column 1"},
        // The bounds on sizes and counts, each just past its limit.
        MalformedCase{"straight_a_million_km",
                      R"({"pieces": [{"kind": "straight", "length": 1e9}]})",
                      "pieces[0].length: expected a number from -10000 to 10000"},
        MalformedCase{"position_past_ten_km", R"({"checkpoints": [{"position": [0, 0, 10000.5]}]})",
                      "checkpoints[0].position: expected an array of 3 numbers of at most 10000"},
        MalformedCase{"too_wide", R"({"pieces": [{"kind": "straight", "width": 100.5}]})",
                      "pieces[0].width: expected a number of at most 100"},
        MalformedCase{"too_many_pieces",
                      "{\"pieces\": [" + Repeat(R"({"kind": "straight", "length": 1})", 501) + "]}",
                      "pieces: expected at most 500 entries, found 501"},
        MalformedCase{"too_many_pickups",
                      "{\"pickups\": [" + Repeat(R"({"pickupType": "Coin"})", 501) + "]}",
                      "pickups: expected at most 500 entries, found 501"},
        MalformedCase{"too_many_props_together",
                      "{\"props\": [" + Repeat("{}", 300) + "], \"gravityProps\": [{\"props\": [" +
                          Repeat("{}", 201) + "]}]}",
                      "props: 501 props, items and gravity props' props, more than 500"},
        MalformedCase{"track_too_long",
                      "{\"pieces\": [" + Repeat(R"({"kind": "straight", "length": 10000})", 2) +
                          ", " + R"({"kind": "straight", "length": 1})" + "]}",
                      "pieces: the track is 20001 m long, more than 20000"},
        MalformedCase{"nested_too_deep",
                      "{\"pieces\": [{\"kind\": \"gap\", \"x\": " + std::string(100000, '[') +
                          std::string(100000, ']') + "}]}",
                      "is nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.label); });

// Covers failures before any JSON is read: the message is "cannot be read", with no line or
// column.
TEST(LevelFileLoader, AFileThatCannotBeReadIsReportedWithItsPath) {
    TempDir dir;
    eng::LogCapture log;
    LevelFile level = LoadLevelFile(dir.path() / "nope.json");
    EXPECT_FALSE(level.playable);
    EXPECT_EQ(level.error, (dir.path() / "nope.json").generic_string() + ": cannot be read");
    // A FIFO in its place is refused at once, not waited on for a writer.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0644), 0);
    // Nothing opens the other end of the pipe, so a plain blocking open would hang the whole test
    // run instead of failing this test.
    level = LoadLevelFile(dir.path() / "pipe.json");
    EXPECT_FALSE(level.playable);
    EXPECT_EQ(level.error, (dir.path() / "pipe.json").generic_string() + ": cannot be read");
}

// Writes a full set except for two bad slots, 7 with the wrong shape and 12 absent, and then
// checks that every other level is still found under its own number.
TEST(LevelFileLoader, ABrokenOrMissingFileKeepsItsSlotAndNoOtherLevelShifts) {
    TempDir dir;
    for (int n = 1; n <= kCareerLevelCount; ++n) {
        if (n == 12) continue;  // missing
        std::string text = kGoodLevel;
        // Replaces the six characters of "Test", quotes included, with a name carrying the number.
        // Without distinct names, a level loaded into the wrong slot would look the same as the
        // right one.
        text.replace(text.find("\"Test\""), 6, "\"Level " + std::to_string(n) + "\"");
        // The path comes from the same function the loader's results are compared with below, so
        // the file naming is not spelled out a second time here.
        WriteText(CareerLevelPath(dir.path(), n), n == 7 ? "{\"pieces\": 3}" : text);
    }
    for (int n = 1; n <= kGtLevelCount; ++n) WriteText(GtLevelPath(dir.path(), n), kGoodLevel);

    eng::LogCapture log;
    LevelSet set = LoadLevelSet(dir.path());
    ASSERT_EQ(set.career.size(), 25u);
    ASSERT_EQ(set.gt.size(), 10u);
    for (int n = 1; n <= kCareerLevelCount; ++n) {
        // Level numbers start at 1 and the list at 0, so level 12 is career[11].
        const LevelFile& level = set.career[n - 1];
        SCOPED_TRACE(n);
        // Checked for the two bad levels as well: an unplayable entry still carries the path it
        // should have been read from.
        EXPECT_EQ(level.path, CareerLevelPath(dir.path(), n).generic_string());
        EXPECT_EQ(level.playable, n != 7 && n != 12);
        if (level.playable) {
            EXPECT_EQ(level.name, "Level " + std::to_string(n));
        }
    }
    EXPECT_EQ(set.career[6].error,
              CareerLevelPath(dir.path(), 7).generic_string() + ": pieces: expected an array");
    // One error for the broken file and one for the missing one; the good levels add none.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    for (const LevelFile& level : set.gt) EXPECT_TRUE(level.playable);
}

// Leaves most members out and checks that they keep their defaults. Some are compared with the
// Default functions, so they follow a change there; others are literals, which pin the value
// itself.
TEST(LevelFileLoader, AFileOverridesOnlyWhatItNames) {
    eng::LogCapture log;
    LevelFile level = ParseLevelText(R"({
      "record": {"coinsReward": 250, "Objectives": [{"Instruction": "Go"}]},
      "pieces": [
        {"kind": "straight", "length": 12},
        {"kind": "loop", "position": [0, 0, 12], "radius": 9},
        {"kind": "movingPlatform", "width": 6}
      ],
      "pickups": [{"pickupType": "Nitro"}, {"pickupType": "Coin", "pickupValue": 5.9},
                  {"pickupType": "Star", "respawnAfterTime": false}],
      "nitroPads": [{"position": [0, 0, 30]}],
      "slowMotionZones": [{"resetTime": 3}]
    })",
                                     "t.json");
    ASSERT_TRUE(level.playable) << level.error;
    // Guards the test's own input: a misspelt member above would only warn, and the value would
    // silently stay at its default.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);

    const LevelRecordDesc defaults = DefaultLevelRecord();
    EXPECT_EQ(level.record.coinsReward, 250);
    EXPECT_EQ(level.record.Minutes, defaults.Minutes);
    EXPECT_EQ(level.record.GiveReward, defaults.GiveReward);
    EXPECT_EQ(level.record.playerSpawnPoint.position, defaults.playerSpawnPoint.position);
    // The result holds just the file's one objective, so a list given in a file replaces the
    // default list rather than adding to it.
    ASSERT_EQ(level.record.Objectives.size(), 1u);
    // The entry names only its instruction. The finish point stays empty and is not filled in with
    // some default position, which is how the checks can tell it is absent.
    EXPECT_FALSE(level.record.Objectives[0].FinishPoint.has_value());

    ASSERT_EQ(level.geometry.pieces.size(), 3u);
    // std::get throws if the piece holds another alternative, so this also proves the kind was
    // read correctly.
    const auto& straight = std::get<StraightDesc>(level.geometry.pieces[0]);
    EXPECT_EQ(straight.length, 12);
    EXPECT_EQ(straight.width, DefaultStraight().width);
    EXPECT_EQ(straight.thickness, DefaultStraight().thickness);
    const auto& loop = std::get<LoopDesc>(level.geometry.pieces[1]);
    EXPECT_EQ(loop.radius, 9);
    EXPECT_EQ(loop.offset, DefaultLoop().offset);
    EXPECT_EQ(loop.position, (eng::Vector3{0, 0, 12}));
    const auto& platform = std::get<MovingPlatformDesc>(level.geometry.pieces[2]);
    EXPECT_EQ(platform.width, 6);
    // No path was given, so the platform keeps the default one, keys included.
    EXPECT_EQ(platform.path.size(), DefaultMovingPlatform().path.size());

    ASSERT_EQ(level.geometry.pickups.size(), 3u);
    // Pickup defaults depend on the type, so the comparison asks for Nitro's own.
    EXPECT_EQ(level.geometry.pickups[0].pickupValue, DefaultPickup(PickupType::Nitro).pickupValue);
    // The fraction must survive: a value read as an integer would come out as 5.
    EXPECT_FLOAT_EQ(level.geometry.pickups[1].pickupValue, 5.9f);
    EXPECT_EQ(level.geometry.pickups[2].pickupType, PickupType::Star);
    EXPECT_FALSE(level.geometry.pickups[2].respawnAfterTime);
    // Setting respawnAfterTime to false must not disturb its neighbours, destroyAfterUse and
    // respawnDuration.
    EXPECT_TRUE(level.geometry.pickups[2].destroyAfterUse);
    EXPECT_EQ(level.geometry.pickups[2].respawnDuration, 5);

    ASSERT_EQ(level.geometry.nitroPads.size(), 1u);
    EXPECT_EQ(level.geometry.nitroPads[0].forceAmount, 70);
    EXPECT_EQ(level.geometry.nitroPads[0].durationOfNitro, 1.5f);
    EXPECT_EQ(level.geometry.nitroPads[0].volume.size, DefaultNitroPad().volume.size);
    ASSERT_EQ(level.geometry.slowMotionZones.size(), 1u);
    EXPECT_EQ(level.geometry.slowMotionZones[0].resetTime, 3);
    // The f suffix matters: 0.2 as a double differs from the float nearest to 0.2, and EXPECT_EQ
    // would fail.
    EXPECT_EQ(level.geometry.slowMotionZones[0].slowDownTimeScale, 0.2f);
    EXPECT_EQ(level.geometry.slowMotionZones[0].cameraPositionsToReach.size(), 1u);
}

// Covers an unknown member at three depths: the top level, the record and a piece.
TEST(LevelFileLoader, UnknownMembersAreReportedButTheLevelStaysPlayable) {
    eng::LogCapture log;
    LevelFile level = ParseLevelText(R"({
      "titel": "x",
      "record": {"Minutes": 2, "minutes": 3},
      "pieces": [{"kind": "straight", "lenght": 50}]
    })",
                                     "levels/career/03.json");
    EXPECT_TRUE(level.playable);
    // Member names are case-sensitive: "minutes" is reported as unknown and its 3 does not replace
    // the 2.
    EXPECT_EQ(level.record.Minutes, 2);
    // The misspelt length is dropped, not guessed at, so the piece has the default length and not
    // 50.
    EXPECT_EQ(std::get<StraightDesc>(level.geometry.pieces[0]).length, DefaultStraight().length);
    std::vector<std::string> expected = {"levels/career/03.json: record.minutes: unknown member",
                                         "levels/career/03.json: pieces[0].lenght: unknown member",
                                         "levels/career/03.json: titel: unknown member"};
    // Both lists are sorted, so the test does not depend on the order in which the loader finds
    // the members.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> got = level.warnings;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3);
    // A shipped level may not carry a typo: the checks count warnings as problems.
    std::vector<std::string> problems = CheckLevel(level);
    // Looks for each warning among the problems instead of comparing the lists, since a level this
    // bare may break other rules too.
    for (const std::string& w : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), w), problems.end()) << w;
}

TEST(LevelFileLoader, AFileAtEveryLimitLoadsAndIsChecked) {
    // 500 straights of 40 m (the whole 20 km of track) all laid over each other, the widest
    // deck, 500 props: the worst the limits let through, which the checks get through too.
    std::string pieces;
    // 500 * 40 = 20000 m, exactly the longest track allowed; the width of 100 and the z of 10000
    // are also at their limits. Raising any of them would make the file unplayable.
    for (int i = 0; i < kMaxListEntries; ++i)
        pieces += std::string(i ? ", " : "") +
                  R"({"kind": "straight", "length": 40, "width": 100, "position": [0, 0, 10000]})";
    // Empty objects are enough: each prop takes its defaults, and only the count matters here.
    std::string props;
    for (int i = 0; i < kMaxProps; ++i) props += std::string(i ? ", " : "") + "{}";
    const LevelFile level =
        ParseLevelText("{\"pieces\": [" + pieces + "], \"props\": [" + props + "]}", "max.json");
    // Shows that the limits are inclusive: a value equal to its limit still loads.
    ASSERT_TRUE(level.playable) << level.error;
    EXPECT_EQ(level.geometry.pieces.size(), 500u);
    EXPECT_EQ(level.geometry.props.size(), 500u);
    const std::vector<std::string> problems = CheckLevel(level);
    // Every piece from the third on runs into the first.
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) {
                                // Indices 2 to 499 make 498. Piece 1 is left out because it
                                // directly follows piece 0, and neighbours are expected to touch.
                                // Counting only this text ignores any other problems such a pile
                                // of pieces gives.
                                return p.find("runs into pieces[0]") != std::string::npos;
                            }),
              498);
}
