// The route planner allows for what the level does to the car's speed: a nitro pad's boost
// comes out of the run-up, so the car leaves the pad at the take-off speed; the way down a
// loop is coasted. And the validator finds a level file's slot in the game.

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/autoplay/level_validator.h"
#include "content/levels/level_file.h"
#include "content/levels/level_route.h"
#include "content/levels/track_geometry.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/platform/log.h"

using namespace levels;
using nlohmann::json;

namespace {

// A run-up with a nitro pad 20 m before a kicker, a 20 m gap and a landing; then a loop.
LevelFile PadJumpLoop(bool pad) {
    json doc = json::parse(R"({
      "record": {"Objectives": [{"Instruction": "Go", "FinishPoint": {"position": [13, 4, 260]}}]},
      "pieces": [
        {"kind": "straight", "length": 60},
        {"kind": "kicker", "position": [0, 0, 60], "length": 8, "angle": 20},
        {"kind": "gap", "position": [0, 2.912, 68], "length": 20},
        {"kind": "straight", "position": [0, 2.912, 88], "length": 60},
        {"kind": "loop", "position": [0, 2.912, 148], "radius": 12, "offset": 13},
        {"kind": "straight", "position": [13, 2.912, 148], "length": 120, "width": 10}
      ]
    })");
    if (pad)
        doc["nitroPads"] = json::parse(
            R"([{"position": [0, 0.2, 40], "forceAmount": 20, "durationOfNitro": 0.6}])");
    eng::LogCapture quiet;
    LevelFile level = ParseLevelText(doc.dump(), "route.json");
    EXPECT_TRUE(level.playable) << level.error;
    return level;
}

// The index of the route point nearest `p`.
size_t Nearest(const DriveLeg& leg, eng::Vector3 p) {
    size_t best = 0;
    for (size_t i = 1; i < leg.points.size(); ++i)
        if ((leg.points[i] - p).magnitude() < (leg.points[best] - p).magnitude()) best = i;
    return best;
}

}  // namespace

TEST(LevelRoute, ANitroPadsBoostComesOutOfTheRunUpSoTheTakeOffSpeedStays) {
    std::vector<DriveLeg> plain = PlanDriveLegs(PadJumpLoop(false));
    std::vector<DriveLeg> padded = PlanDriveLegs(PadJumpLoop(true));
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(padded.size(), 1u);
    const DriveLeg& leg = padded[0];
    ASSERT_EQ(leg.points.size(), leg.speeds.size());
    ASSERT_EQ(leg.points.size(), leg.coast.size());
    EXPECT_EQ(leg.points.size(), plain[0].points.size() + 1);  // a point on the pad

    const float takeoff = (*TakeoffSpeedFor(20, 20, 0) + 3) * 3.6f;
    const float boost = 20 * 0.6f * 3.6f;
    size_t onPad = Nearest(leg, {0, 0.5f, 40});
    EXPECT_LT((leg.points[onPad] - eng::Vector3{0, 0.5f, 40}).magnitude(), 0.6f);
    EXPECT_NEAR(leg.speeds[onPad], takeoff - boost, 0.5f);
    // The run-up before the pad at the entry speed, the way from the pad to the lip at the
    // take-off speed the plain plan asks for.
    for (size_t i = Nearest(leg, {0, 0.5f, 20}); i < onPad; ++i)
        EXPECT_NEAR(leg.speeds[i], takeoff - boost, 0.5f) << i;
    size_t lip = Nearest(leg, {0, 3.4f, 68});
    for (size_t i = onPad + 1; i <= lip; ++i) EXPECT_NEAR(leg.speeds[i], takeoff, 0.5f) << i;
    EXPECT_NEAR(plain[0].speeds[Nearest(plain[0], {0, 0.5f, 40})], takeoff, 0.5f);
}

TEST(LevelRoute, TheWayDownALoopIsCoastedAtTheLoopsSpeed) {
    LoopDesc loop = DefaultLoop();
    loop.radius = 12;
    const float loopKmh = LoopSpeedKmh(loop);
    // Enough to stay on the roof, not so much that the car is pressed onto the road.
    EXPECT_GT(loopKmh, std::sqrt(5 * 9.81f * 12) * 3.6f);
    EXPECT_LT(loopKmh, (std::sqrt(5 * 9.81f * 12) + 4) * 3.6f);

    const DriveLeg leg = PlanDriveLegs(PadJumpLoop(false))[0];
    int up = 0, down = 0;
    for (size_t i = 0; i < leg.points.size(); ++i) {
        const eng::Vector3& p = leg.points[i];
        bool inLoop = p.z > 148 - 13 && p.z < 148 + 13 && p.y > 2.912f + 2;
        if (!inLoop) continue;
        EXPECT_NEAR(leg.speeds[i], loopKmh, 0.01f);
        // Going up (still short of the far side) the driver pushes; past the roof it coasts.
        bool pastRoof = p.z < 148 - 1;
        (leg.coast[i] ? down : up) += 1;
        EXPECT_EQ(leg.coast[i], pastRoof) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GE(up, 3);
    EXPECT_GE(down, 3);
    // The first point out of the loop lies beyond the way down as well; the rest are driven.
    size_t out = Nearest(leg, {13, 3.4f, 158});
    EXPECT_TRUE(leg.coast[out]);
    EXPECT_FALSE(leg.coast[out + 1]);
}

TEST(LevelValidator, ALevelFileIsPlayedInItsOwnSlotOnly) {
    struct Case {
        const char* path;
        bool playable;
        bool gt;
        int number;
    };
    for (const Case& c :
         {Case{"data/levels/career/05.json", true, false, 5},
          Case{"levels/gt/10.json", true, true, 10}, Case{"levels/career/26.json", false, false, 0},
          Case{"levels/gt/00.json", false, false, 0}, Case{"levels/other/01.json", false, false, 0},
          Case{"levels/career/five.json", false, false, 0}}) {
        SCOPED_TRACE(c.path);
        LevelFile file;
        file.path = c.path;
        auto slot = ShippedSlot(file);
        ASSERT_EQ(slot.has_value(), c.playable);
        if (!slot) continue;
        EXPECT_EQ(slot->gt, c.gt);
        EXPECT_EQ(slot->number, c.number);
    }
}

// The gameplay pieces act on the car as in the game: a nitro pad before a quarter-pipe
// jump, a pad before a loop, two goals one after the other.
TEST(LevelValidator, LevelsWhosePiecesChangeTheCarsSpeedAreWonInTheGameplayScene) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(SKV_DATA_DIR);
    for (int n : {5, 7, 13}) {
        SCOPED_TRACE(n);
        const LevelFile& level = set.career[static_cast<size_t>(n - 1)];
        ASSERT_TRUE(level.playable) << level.error;
        LevelRun run = PlayLevel(level, false, n);
        EXPECT_TRUE(run.won) << run.why;
        EXPECT_GT(run.seconds, 5);
    }
}

// The prover sees what a player sees after the line: it plays on behind the win panel, and
// once per level it races for the finish with the throttle down, where the finish must hold
// the car (the run is won only if the level stays won and pays what its panel says).
TEST(LevelValidator, PlaysOnBehindTheWinPanelAndRacesForTheLine) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(SKV_DATA_DIR);
    const LevelFile& level = set.career[0];
    ASSERT_TRUE(level.playable) << level.error;
    LevelRun planned = PlayLevel(level, false, 1, vehicles::kMonsterTruckIndex);
    LevelRun racing = PlayLevel(level, false, 1, vehicles::kMonsterTruckIndex, true);
    for (const LevelRun* run : {&planned, &racing}) {
        EXPECT_TRUE(run->won) << run->why;
        EXPECT_GE(run->playedOnAfter, 5);
    }
    EXPECT_GT(racing.finishKmh, planned.finishKmh + 15)
        << planned.finishKmh << " km/h as planned, " << racing.finishKmh << " flat out";
}
