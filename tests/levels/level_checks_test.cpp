// The static level checks: each row breaks one rule of a level that otherwise passes.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/levels/level_checks.h"
#include "content/levels/level_file.h"
#include "engine/platform/log.h"
#include "levels/good_level.h"

using namespace levels;
using nlohmann::json;

namespace {

// Parses a fresh document on each call, so an edit made by one row cannot leak into the next.
json GoodLevel() {
    return json::parse(level_fixtures::kGoodLevel);
}

// Turns the edited document back into text and sends it through the real parser, so a row covers
// loading as well as checking. The edit must leave the level playable: a load error would replace
// the rule's own message. The name "lv.json" becomes the prefix of every problem returned.
std::vector<std::string> Check(const json& doc) {
    eng::LogCapture quiet;
    LevelFile level = ParseLevelText(doc.dump(), "lv.json");
    EXPECT_TRUE(level.playable) << level.error;
    return CheckLevel(level);
}

// One row of the table: `edit` damages the good level in place, and `problem` followed by
// `follows` is the entire report expected, in that order.
struct CheckCase {
    const char* label;
    std::function<void(json&)> edit;
    std::string problem;               // the problem expected, after "lv.json: "
    std::vector<std::string> follows;  // problems that necessarily come with it

    // Lets a row stop after its problem text. An empty `follows` is itself a claim: the edit
    // causes that one problem and no other.
    CheckCase(const char* l, std::function<void(json&)> e, std::string p,
              std::vector<std::string> f = {})
        : label(l), edit(std::move(e)), problem(std::move(p)), follows(std::move(f)) {}
};

// GoogleTest finds this by its name and argument type. Without it a failing row would be printed
// as the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.label;
}

// Holds no state of its own; it only ties the rows to the TEST_P body below.
class LevelCheck : public ::testing::TestWithParam<CheckCase> {};

// The rows rest on this: if the unedited level had a problem of its own, it would turn up in their
// reports too and fail their exact comparison.
TEST(LevelCheckBase, TheBaseLevelPasses) {
    EXPECT_EQ(Check(GoodLevel()), std::vector<std::string>{});
}

// Compares whole lists, so a missing problem, an extra one or a changed order fails the row. An
// edit therefore has to repair whatever else it disturbs, or list it in `follows`.
TEST_P(LevelCheck, ReportsTheBrokenRule) {
    json doc = GoodLevel();
    GetParam().edit(doc);
    std::vector<std::string> expected{"lv.json: " + GetParam().problem};
    for (const std::string& p : GetParam().follows) expected.push_back("lv.json: " + p);
    EXPECT_EQ(Check(doc), expected);
}

// Distances in the rows come from the good level: straight z 0 to 60, kicker to 68, gap to 88,
// landing to 208, with the finish at 120.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCheck,
    ::testing::Values(
        CheckCase{"spawn_beside_the_track",
                  [](json& d) {
                      // z = 5 is still along the first straight; only the 6 m sideways step takes
                      // the spawn off the deck.
                      d["record"]["playerSpawnPoint"]["position"] = {6, 1, 5};
                  },
                  "record.playerSpawnPoint: the spawn is not above any track piece"},
        CheckCase{"spawn_below_the_surface",
                  [](json& d) {
                      // The deck is at y = 0 here, so the height is -1.0. A spawn below the deck
                      // is still matched to its piece and gets the height message, not the "not
                      // above any track piece" one.
                      d["record"]["playerSpawnPoint"]["position"] = {0, -1, 5};
                  },
                  "record.playerSpawnPoint: the spawn is -1.0 m above the track, expected 0.2 "
                  "to 3.0"},
        CheckCase{"spawn_high_in_the_air",
                  [](json& d) {
                      d["record"]["playerSpawnPoint"]["position"] = {0, 9, 5};
                  },
                  "record.playerSpawnPoint: the spawn is 9.0 m above the track, expected 0.2 "
                  "to 3.0"},
        CheckCase{"pieces_do_not_meet", [](json& d) { d["pieces"][0]["length"] = 58; },
                  "pieces[1]: starts 2.0 m from where pieces[0] ends"},
        CheckCase{"piece_turned_away", [](json& d) { d["pieces"][3]["yaw"] = 10; },
                  "pieces[3]: turns 10.0 degrees from pieces[2]'s exit"},
        CheckCase{"gap_too_long",
                  [](json& d) {
                      // With a 20 degree lip and a landing at lip height, the speed is sqrt(g *
                      // length / sin 40): about 17.5 m/s for the usual 20 m, 34.9 for 80 m.
                      d["pieces"][2]["length"] = 80;
                      // The landing moves to the gap's new end, 68 + 80 = 148, so that the pieces
                      // still meet.
                      d["pieces"][3]["position"] = {0, 2.912, 148};
                      d["pieces"][3]["length"] = 120;
                      // The landing now ends at 268, which leaves 98 m past this finish and keeps
                      // the stopping rule satisfied.
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {0, 4, 170};
                  },
                  "pieces[2]: needs a take-off speed of 34.9 m/s, more than 25.0"},
        CheckCase{"landing_too_short",
                  [](json& d) {
                      // Take-off needs about 17.5 m/s; at 8 more, 25.5 m/s, the flight covers 42.5
                      // m, which is 22.5 m past the 20 m gap and beyond a 15 m landing.
                      d["pieces"][3]["length"] = 15;
                      // The landing ends at 88 + 15 = 103, so the finish has to come back onto it.
                      // That leaves 3 m, hence the second problem.
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {0, 4, 100};
                  },
                  "pieces[3]: the landing runs 15.0 m; 8.0 m/s over the take-off speed flies "
                  "22.5 m past the gap",
                  {"record.Objectives[0].FinishPoint: only 3.0 m of road past the finish (75.0 m "
                   "needed to stop)"}},
        CheckCase{"landing_too_high",
                  [](json& d) {
                      // A negative drop raises the landing. Even a straight line at 20 degrees
                      // climbs only 7.3 m over the 20 m gap, so no speed reaches 9 m.
                      d["pieces"][2]["drop"] = -9;
                      // 2.912 + 9 = 11.912 keeps the landing joined to the gap's raised exit.
                      d["pieces"][3]["position"] = {0, 11.912, 88};
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {0, 13, 120};
                  },
                  "pieces[2]: the landing is out of reach from a 20.0 degree lip"},
        CheckCase{"track_ends_in_the_air",
                  [](json& d) {
                      d["pieces"].erase(3);
                      // The gap is now the last piece and has no deck to hold a goal, so wherever
                      // the finish goes a second problem comes along. At z = 60 it at least has
                      // track below it.
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {0, 4, 60};
                  },
                  "pieces[2]: the track ends in the air",
                  {"record.Objectives[0].FinishPoint: the last goal must lie on the last piece"}},
        CheckCase{"no_objective", [](json& d) { d["record"]["Objectives"] = json::array(); },
                  "record.Objectives: the level has no objective"},
        CheckCase{"objective_without_finish_point",
                  [](json& d) { d["record"]["Objectives"][0].erase("FinishPoint"); },
                  "record.Objectives[0]: has no finish point"},
        CheckCase{"finish_off_the_track",
                  [](json& d) {
                      // z = 78 is the middle of the gap, which runs from 68 to 88.
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {0, 4, 78};
                  },
                  "record.Objectives[0].FinishPoint: the finish is not above any track piece"},
        CheckCase{"last_goal_not_on_the_last_piece",
                  [](json& d) {
                      // z = 30 has track below it, but that is pieces[0], not the landing.
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {0, 1, 30};
                  },
                  "record.Objectives[0].FinishPoint: the last goal must lie on the last piece"},
        CheckCase{"goals_out_of_order",
                  [](json& d) {
                      json first = d["record"]["Objectives"][0];
                      json early = first;
                      early["FinishPoint"]["position"] = {0, 1, 30};
                      // The goals lie at z = 120, 30 and 120. Only the middle one goes backwards,
                      // and the last is on the landing again, so a single problem is expected.
                      d["record"]["Objectives"] = {first, early, first};
                  },
                  "record.Objectives[1].FinishPoint: lies before the previous goal"},
        CheckCase{"band_above_100",
                  [](json& d) { d["record"]["RewardLevels"][0]["MaxTime"] = 120; },
                  "record.RewardLevels[0].MaxTime: expected a percent from 0 to 100"},
        CheckCase{"band_below_0", [](json& d) { d["record"]["RewardLevels"][0]["MinTime"] = -5; },
                  "record.RewardLevels[0].MinTime: expected a percent from 0 to 100"},
        CheckCase{"band_upside_down",
                  [](json& d) {
                      // Both values stay within 0 to 100, so only their order is wrong.
                      d["record"]["RewardLevels"][0]["MinTime"] = 60;
                      d["record"]["RewardLevels"][0]["MaxTime"] = 40;
                  },
                  "record.RewardLevels[0]: MinTime is above MaxTime"},
        CheckCase{"no_time_limit",
                  [](json& d) {
                      // Both members are written out because one left out would take its default.
                      d["record"]["Minutes"] = 0;
                      d["record"]["Seconds"] = 0;
                  },
                  "record.Seconds: the time limit is 0"},
        CheckCase{"loop_without_nitro",
                  [](json& d) {
                      json loop = json::object({{"kind", "loop"}, {"position", {0, 0, 60}}});
                      // Goes in at index 1, between the first straight and the kicker, which moves
                      // the kicker, gap and landing to indices 2 to 4.
                      d["pieces"].insert(d["pieces"].begin() + 1, loop);
                      // The loop lets the car out 10 m to the side at the same z, so everything
                      // after it shifts in x alone.
                      for (size_t i = 2; i < d["pieces"].size(); ++i)
                          d["pieces"][i]["position"][0] = 10;
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {10, 4, 120};
                  },
                  "pieces[1]: needs a nitro pad on the 120.0 m of track before it"},
        CheckCase{"nitro_pad_in_the_air",
                  [](json& d) {
                      // The nested braces build an array holding one object. The pad is over the
                      // first straight, whose deck is at y = 0.
                      d["nitroPads"] = {{{"position", {0, 5, 40}}}};
                  },
                  "nitroPads[0]: the nitro pad is 5.0 m above the track, expected -0.5 to 2.0"},
        CheckCase{"respawn_off_the_track",
                  [](json& d) {
                      // The checkpoint itself stands over the track; only its respawn point, 20 m
                      // to the side, is off it.
                      d["checkpoints"] = {{{"position", {0, 2, 40}},
                                           {"playerSpawnPosition", {{"position", {20, 1, 40}}}}}};
                  },
                  "checkpoints[0].playerSpawnPosition: the respawn point is not above any track "
                  "piece"},
        CheckCase{"truck_pointer_twice",
                  [](json& d) {
                      json t = {{"position", {0, 2, 100}}};
                      json trucks = json::array();
                      json zones = json::array();
                      // Three trucks and three zones at z = 10, 20 and 30, all on the first
                      // straight, so that the targets are the only thing wrong.
                      for (int i = 0; i < 3; ++i) {
                          trucks.push_back({{"position", {0, 0, 10.0 + 10 * i}}});
                          zones.push_back({{"position", {0, 1, 10.0 + 10 * i}}});
                      }
                      json targets = json::array();
                      // Pointers 0 to 3 are all present and 1 appears twice, so the duplicate is
                      // the only fault to report.
                      for (int p : {0, 1, 1, 2, 3}) {
                          t["pointer"] = p;
                          targets.push_back(t);
                      }
                      d["monsterTruck"] = {
                          {"targets", targets}, {"parkedTrucks", trucks}, {"boardingZones", zones}};
                  },
                  "monsterTruck.targets: expected one target with pointer 1, found 2"},
        CheckCase{
            "truck_in_the_air",
            [](json& d) {
                // A fixed deck carries the first truck; the second hovers above it.
                d["props"] = {{{"position", {0, -6.5, 78}}, {"size", {12, 1, 12}}}};
                // The deck's top is at -6.5 + 0.5 = -6, so the first truck stands on it and the
                // second is 3 m above. z = 78 is inside the gap, so no track piece supports
                // either.
                d["parkedTrucks"] = {{{"position", {0, -6, 78}}}, {{"position", {0, -3, 78}}}};
            },
            "parkedTrucks[1]: the truck is not above any track piece"},
        CheckCase{"track_runs_through_itself",
                  [](json& d) {
                      // Three right turns bring the road back across its own start.
                      d["pieces"] = json::parse(R"([
                        {"kind": "straight", "length": 60},
                        {"kind": "curve", "position": [0, 0, 60], "radius": 10},
                        {"kind": "curve", "position": [10, 0, 70], "yaw": 90, "radius": 10},
                        {"kind": "curve", "position": [20, 0, 60], "yaw": 180, "radius": 10},
                        {"kind": "straight", "position": [10, 0, 50], "yaw": 270, "length": 30}
                      ])");
                      // The last straight runs from x = 10 to x = -20, crossing pieces[0] at x =
                      // 0. The finish at x = -15 is past the crossing, with 5 m left.
                      d["record"]["Objectives"][0]["FinishPoint"]["position"] = {-15, 2, 50};
                  },
                  "pieces[4]: runs into pieces[0]",
                  {"record.Objectives[0].FinishPoint: only 5.0 m of road past the finish (75.0 m "
                   "needed to stop)"}},
        CheckCase{"no_room_to_stop_past_the_finish", [](json& d) { d["pieces"][3]["length"] = 40; },
                  "record.Objectives[0].FinishPoint: only 8.0 m of road past the finish (75.0 m "
                  "needed to stop)"},
        CheckCase{"unknown_member", [](json& d) { d["pieces"][0]["lenght"] = 3; },
                  "pieces[0].lenght: unknown member"}),
    [](const auto& info) { return std::string(info.param.label); });

// A number as the kind fails the load. The checks must then return that error alone instead of
// judging a level that was never fully read.
TEST(LevelCheckUnplayable, ReportsOnlyTheLoadError) {
    eng::LogCapture quiet;
    LevelFile level = ParseLevelText("{\"pieces\": [{\"kind\": 3}]}", "lv.json");
    ASSERT_FALSE(level.playable);
    EXPECT_EQ(CheckLevel(level), std::vector<std::string>{level.error});
}

}  // namespace
