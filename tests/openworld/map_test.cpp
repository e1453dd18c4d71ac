// The open world's map on real physics: the stages come in a round's order, each with six
// parked poses that keep clear of each other and stand on flat dry ground (boats: afloat on the
// lake), heroes spawn on dry ground, and the water resets cover the lake and nothing else.
#include "engine/anim/figure.h"
#include "engine/kits/hero_controller.h"
#include "map_fixture.h"

namespace openworld_test {
namespace {

// Centre-to-centre distance two parked vehicles of a kind need so they do not touch.
float Clearance(Kind k) {
    switch (k) {
        case Kind::Car:
            return 6;
        case Kind::MonsterTruck:
            return 8;
        case Kind::Boat:
            return 7;
        case Kind::Helicopter:
            return 12;  // the rotor is 9 m across, the tail reaches 5.5 m back
        case Kind::Aeroplane:
            return 12;  // 11 m of wing
        case Kind::Bike:
            break;
    }
    return 3;
}

TEST_F(MapFixture, StagesComeInARoundsOrderWithSixClearParkedPosesOnGroundOrWater) {
    const Kind order[] = {Kind::Car,        Kind::MonsterTruck, Kind::Boat,
                          Kind::Helicopter, Kind::Aeroplane,    Kind::Bike};
    ASSERT_EQ(map.stages.size(), 6u);
    for (size_t s = 0; s < 6; ++s) {
        const auto& st = map.stages[s];
        SCOPED_TRACE("stage " + std::to_string(s));
        EXPECT_EQ(st.vehicle, order[s]);
        ASSERT_GE(st.parked.size(), 6u);
        EXPECT_GE(st.route.size(), 2u);
        for (size_t i = 0; i < st.parked.size(); ++i) {
            const Vector3 p = st.parked[i].position;
            for (size_t j = i + 1; j < st.parked.size(); ++j)
                EXPECT_GE(Vector3::Distance(p, st.parked[j].position), Clearance(st.vehicle))
                    << "poses " << i << " and " << j;
            auto ground = GroundUnder(p);
            ASSERT_TRUE(ground) << "pose " << i;
            auto water = WaterUnder(p);
            if (st.vehicle == Kind::Boat) {
                ASSERT_TRUE(water) << "pose " << i;
                EXPECT_NEAR(water->point.y, map.waterLevel, 0.05f);
                EXPECT_NEAR(p.y, map.waterLevel, 0.05f);
                EXPECT_GT(map.waterLevel - ground->point.y, 1.5f) << "deep enough to float";
            } else {
                EXPECT_FALSE(water && water->point.y > ground->point.y) << "pose " << i;
                EXPECT_NEAR(ground->point.y, p.y, 0.1f) << "pose " << i;
                EXPECT_GT(ground->normal.y, 0.99f) << "flat, pose " << i;
                EXPECT_FALSE(InWaterReset(p + Vector3(0, 0.5f, 0)));
            }
        }
        // The hero spawns on dry flat ground, clear of the water resets.
        auto ground = GroundUnder(st.heroSpawn.position);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(ground->point.y, st.heroSpawn.position.y, 0.1f);
        EXPECT_GT(ground->normal.y, 0.95f);
        EXPECT_FALSE(InWaterReset(st.heroSpawn.position + Vector3(0, 0.9f, 0)));
    }
    // The aeroplanes face along their take-off run.
    const auto& plane = map.stages[4];
    const Vector3 run = (plane.route[1] - plane.route[0]).normalized();
    for (const MapPose& p : plane.parked)
        EXPECT_GT(Vector3::Dot(eng::Quaternion::Euler(0, p.yaw, 0) * Vector3::forward(), run),
                  0.99f);
}

TEST_F(MapFixture, TheWaterResetsCoverTheLakeButSpareTheBoatsCheckpointShore) {
    ASSERT_FALSE(map.waterResets.empty());
    auto water = WaterUnder(map.lakeCentre);
    ASSERT_TRUE(water);
    EXPECT_NEAR(water->point.y, map.waterLevel, 0.05f);
    EXPECT_TRUE(InWaterReset(map.lakeCentre + Vector3(0, -0.5f, 0))) << "a car sunk in the lake";
    // The boat's checkpoint is on the water; the wheeled and flying stages' checkpoints and
    // the finish are not in any water reset.
    EXPECT_TRUE(WaterUnder(map.stages[2].checkpoint.centre));
    for (int s : {0, 1, 3, 4})
        EXPECT_FALSE(InWaterReset(map.stages[s].checkpoint.centre)) << "stage " << s;
    EXPECT_FALSE(InWaterReset(map.finish.centre));
    // Wherever there is open water a sinking car is reset; wherever the ground stands above
    // the water, nothing on it is.
    int wetPoints = 0;
    for (float x = map.lakeCentre.x - 260; x <= map.lakeCentre.x + 260; x += 10)
        for (float z = map.lakeCentre.z - 210; z <= map.lakeCentre.z + 210; z += 10) {
            const Vector3 p{x, map.waterLevel, z};
            auto ground = GroundUnder(p);
            ASSERT_TRUE(ground);
            const bool open = WaterUnder(p) && ground->point.y < map.waterLevel - 0.3f;
            if (open) {
                ++wetPoints;
                EXPECT_TRUE(InWaterReset(p + Vector3(0, -0.3f, 0))) << x << ", " << z;
            } else if (ground->point.y > map.waterLevel + 0.3f) {
                EXPECT_FALSE(InWaterReset(ground->point + Vector3(0, 0.2f, 0))) << x << ", " << z;
            }
        }
    EXPECT_GT(wetPoints, 500) << "the lake is there";
}

// The hero kit walks (runs) from each stage's spawn straight to each parked vehicle (to a
// boat's stern, along the jetty) on dry ground, nothing in the way, passing no other vehicle.
TEST_F(MapFixture, TheHeroWalksFromEachSpawnToEveryParkedVehicleOnDryGround) {
    auto* hero = eng::MakeHero(world(), eng::HeroLook(0), map.stages[0].heroSpawn.position,
                               eng::Quaternion::identity());
    for (size_t s = 0; s < map.stages.size(); ++s) {
        const auto& st = map.stages[s];
        for (size_t i = 0; i < st.parked.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(s) + " pose " + std::to_string(i));
            const MapPose& pose = st.parked[i];
            Vector3 goal = pose.position;
            if (st.vehicle == Kind::Boat)
                goal = goal - eng::Quaternion::Euler(0, pose.yaw, 0) * Vector3::forward() * 3.6f;
            // The straight way there passes no other parked vehicle.
            const Vector3 from = st.heroSpawn.position;
            for (size_t j = 0; j < st.parked.size(); ++j) {
                if (j == i) continue;
                const Vector3 other = st.parked[j].position, way = goal - from;
                const float k = eng::Clamp01(Vector3::Dot(other - from, way) / way.sqrMagnitude());
                EXPECT_GT(Vector3::Distance(other, from + way * k), Clearance(st.vehicle) * 0.5f)
                    << "past pose " << j;
            }
            hero->Teleport(st.heroSpawn.position + Vector3(0, 0.05f, 0),
                           eng::Quaternion::Euler(0, st.heroSpawn.yaw, 0));
            bool there = false, wet = false;
            for (int f = 0; f < 60 * 40 && !there; ++f) {
                const Vector3 at = hero->transform().position();
                const Vector3 to{goal.x - at.x, 0, goal.z - at.z};
                const float d = to.magnitude();
                there = d < 1.0f && hero->isGrounded();
                hero->viewYaw = 0;
                hero->SetMove(d > 0.01f ? eng::Vector2(to.x / d, to.z / d) : eng::Vector2(), d > 3);
                engine->Step(1.0 / 60);
                if (InWaterReset(hero->transform().position())) wet = true;
            }
            const Vector3 at = hero->transform().position();
            EXPECT_TRUE(there) << "stuck at " << at.x << ", " << at.y << ", " << at.z;
            EXPECT_FALSE(wet) << "in the lake";
        }
    }
}

}  // namespace
}  // namespace openworld_test
