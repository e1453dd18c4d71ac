// Where pieces end and where their surface lies: the chain and placement checks rest on it.

#include <cmath>

#include <gtest/gtest.h>

#include "content/levels/track_geometry.h"

using namespace levels;

namespace {

// Compares each axis to within a millimetre. A failure is reported at these lines whichever case
// caused it, so callers set a SCOPED_TRACE first.
void ExpectNear(const eng::Vector3& a, const eng::Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The sign of the angle picks the side: from (5, 5) heading +Z, 90 turns about (25, 5) to the
// right and -90 about (-15, 5) to the left.
PieceDesc Curve(float angle, float yaw) {
    CurveDesc c = DefaultCurve();
    c.position = {5, 2, 5};
    c.radius = 20;
    c.angle = angle;
    c.yaw = yaw;
    return c;
}

}  // namespace

TEST(TrackGeometry, PieceEndsFollowTheFrame) {
    struct Case {
        const char* label;
        PieceDesc piece;
        eng::Vector3 end;
        float yaw;
        float pitch;
    };
    StraightDesc east = DefaultStraight();
    east.yaw = 90;  // +Z turns into +X
    east.length = 10;
    RampDesc ramp = DefaultRamp();
    ramp.length = 30;
    // Falling 6 over 30 gives a pitch of atan(-6 / 30), about -11.31 degrees; downhill is
    // negative.
    ramp.rise = -6;
    KickerDesc kicker = DefaultKicker();
    kicker.length = 8;
    // A kicker's length is measured along the ground, so the lip is 8 * tan(45) = 8 up.
    kicker.angle = 45;
    QuarterPipeDesc pipe = DefaultQuarterPipe();
    pipe.radius = 10;
    // A full quarter circle ends one radius forward and one radius up, pointing straight up.
    pipe.angle = 90;
    GapDesc gap = DefaultGap();
    gap.position = {0, 4, 0};
    gap.length = 20;
    // The drop is positive downwards: from height 4 the far side lies at 1.
    gap.drop = 3;
    LoopDesc loop = DefaultLoop();
    // A loop comes back to its starting height and z, moved only sideways, here 9 to the left.
    loop.offset = -9;
    MovingPlatformDesc platform = DefaultMovingPlatform();
    platform.length = 10;
    // The end is that of the deck at its last key: offset 20 plus length 10 gives z = 30, at
    // height 4.
    platform.path = {{0, {}}, {5, {0, 4, 20}}};
    const Case cases[] = {
        {"straight_east", east, {10, 0, 0}, 90, 0},
        {"right_turn", Curve(90, 0), {25, 2, 25}, 90, 0},
        {"left_turn", Curve(-90, 0), {-15, 2, 25}, -90, 0},
        {"right_turn_heading_east", Curve(90, 90), {25, 2, -15}, 180, 0},
        {"downhill_ramp", ramp, {0, -6, 30}, 0, -11.3099f},
        {"kicker", kicker, {0, 8, 8}, 0, 45},
        {"quarter_pipe", pipe, {0, 10, 10}, 0, 90},
        {"gap", gap, {0, 1, 20}, 0, 0},
        {"loop_to_the_left", loop, {-9, 0, 0}, 0, 0},
        {"platform", platform, {0, 4, 30}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TrackPose end = PieceEnd(c.piece);
        ExpectNear(end.position, c.end);
        // Headings are compared as plain numbers, so -90 and 270 would not match.
        EXPECT_NEAR(end.yaw, c.yaw, 1e-3f);
        EXPECT_NEAR(end.pitch, c.pitch, 1e-3f);
    }
}

TEST(TrackGeometry, SurfaceHeightUnderAPoint) {
    RampDesc ramp = DefaultRamp();
    ramp.position = {0, 1, 0};
    ramp.length = 20;
    ramp.rise = 4;
    ramp.width = 8;
    PieceDesc curve = Curve(90, 0);  // centre (25, 5), radius 20, from (5, 5) round to (25, 25)
    struct Case {
        const char* label;
        PieceDesc piece;
        float x, z;
        float margin;
        bool over;
        float height;
    };
    // Halfway along, the ramp is at 1 + 4 * 10 / 20 = 3. Its half width is 4, so x = 4.5 is off it
    // until a margin of 1 widens that to 5. On the curve, (15, 15) is only 14.1 from the centre,
    // well inside the bend, while (30, 25) is about 20.6 away but beyond the 90 degree end. A gap
    // has no surface, whatever the margin.
    const Case cases[] = {
        {"ramp_middle", ramp, 0, 10, 0, true, 3},
        {"ramp_edge", ramp, 3.9f, 20, 0, true, 5},
        {"ramp_beside", ramp, 4.5f, 10, 0, false, 0},
        {"ramp_beside_within_margin", ramp, 4.5f, 10, 1, true, 3},
        {"ramp_behind", ramp, 0, -0.5f, 0, false, 0},
        {"curve_middle_of_the_arc", curve, 25 - 20 * std::cos(0.7854f), 5 + 20 * std::sin(0.7854f),
         0, true, 2},
        {"curve_inside_the_bend", curve, 15, 15, 0, false, 0},
        {"curve_past_its_end", curve, 30, 25, 0, false, 0},
        {"gap", GapDesc{}, 0, 5, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto h = SurfaceHeightAt(c.piece, c.x, c.z, c.margin);
        ASSERT_EQ(h.has_value(), c.over);
        if (h) {
            EXPECT_NEAR(*h, c.height, 1e-3f);
        }
    }
}

// Speeds are in metres per second and a positive drop means a lower landing. Both worked cases
// come to about 19.8. In the last one the landing lies on the straight line along the lip, 3.53 m
// up at 20 m; gravity pulls any flight below that line, so the result is empty.
TEST(TrackGeometry, TakeoffSpeedMatchesTheFlightOfAThrownBody) {
    // Flat ground at 45 degrees: range = v^2 / g.
    EXPECT_NEAR(*TakeoffSpeedFor(45, 40, 0), std::sqrt(9.81f * 40), 1e-3f);
    // Driving off a flat ledge: fall 5 m while covering 20 m.
    EXPECT_NEAR(*TakeoffSpeedFor(0, 20, 5), 20 / std::sqrt(2 * 5 / 9.81f), 1e-3f);
    // The flight and the speed it needs agree, whatever the drop.
    for (float drop : {-2.0f, 0.0f, 6.0f}) {
        // Solves for the speed and feeds it back into the flight, which must again cover 30 m with
        // the landing above, level with and below the lip.
        float v = *TakeoffSpeedFor(22, 30, drop);
        EXPECT_NEAR(FlightDistance(22, v, drop), 30, 1e-2f) << drop;
    }
    // A landing above what the lip can ever reach.
    EXPECT_FALSE(TakeoffSpeedFor(10, 20, -20 * std::tan(10 * eng::kDeg2Rad)).has_value());
}
