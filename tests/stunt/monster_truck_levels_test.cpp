// Every career level's monster-truck set-up, checked where the game puts it: the controller
// parks the first three trucks beside the spawn and each boarding zone at its truck plus the
// first zone's offset. The driver must be able to walk into every zone without boarding at the
// first step, there must be a truck for each target, and a truck driving the course must meet
// the targets in pointer order, the finish last.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/level_file.h"
#include "content/levels/level_pieces.h"
#include "content/levels/level_route.h"
#include "game/core/ShippedData.h"

namespace {

using eng::Vector3;

constexpr float kWalkerRadius = 0.4f;  // metres, the on-foot character's capsule

// A footprint on the ground: centre and half extents in x and z (unrotated, as parked).
struct Footprint {
    float x, z, hx, hz;
    bool Overlaps(const Footprint& o) const {
        return std::fabs(x - o.x) < hx + o.hx && std::fabs(z - o.z) < hz + o.hz;
    }
};

Footprint Of(const Vector3& centre, const Vector3& size, float grow = 0) {
    return {centre.x, centre.z, size.x / 2 + grow, size.z / 2 + grow};
}

bool SameGroundSpot(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.z - b.z) < 0.01f;
}

// The course as one polyline with the distance driven at each point.
struct Course {
    std::vector<Vector3> points;
    std::vector<float> driven;

    explicit Course(const levels::LevelFile& level) {
        for (const auto& leg : levels::PlanDriveLegs(level))
            for (const Vector3& p : leg.points) {
                driven.push_back(
                    points.empty() ? 0 : driven.back() + Vector3::Distance(points.back(), p));
                points.push_back(p);
            }
    }

    // How far along the course the point nearest `p` lies, and how far `p` is from it.
    float Along(const Vector3& p, float* off) const {
        float best = INFINITY, at = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vector3 a = points[i], d = points[i + 1] - a;
            float len2 = Vector3::Dot(d, d);
            float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0;
            float dist = Vector3::Distance(p, a + d * t);
            if (dist < best) {
                best = dist;
                at = driven[i] + t * std::sqrt(len2);
            }
        }
        *off = best;
        return at;
    }
};

void CheckMonsterTruckLevel(const levels::LevelFile& level) {
    ASSERT_TRUE(level.playable) << level.error;
    ASSERT_TRUE(level.geometry.monsterTruck);
    const levels::MonsterTruckDesc& mt = *level.geometry.monsterTruck;
    const levels::TruckTargetDesc* target[4] = {};
    for (const auto& t : mt.targets) {
        ASSERT_TRUE(t.pointer >= 0 && t.pointer <= 3);
        EXPECT_EQ(target[t.pointer], nullptr) << "two targets with pointer " << t.pointer;
        target[t.pointer] = &t;
    }
    for (int p = 0; p < 4; ++p) ASSERT_NE(target[p], nullptr) << "no target with pointer " << p;
    // Each delivery takes its truck away: the finish needs a truck of its own.
    ASSERT_GE(mt.parkedTrucks.size(), 4u) << "a truck for each delivery and one for the finish";
    ASSERT_EQ(mt.boardingZones.size(), mt.parkedTrucks.size());

    // Where the controller parks the trucks and puts their boarding zones.
    const Vector3 spawn = level.record.playerSpawnPoint.position;
    std::vector<Vector3> trucks;
    for (const auto& t : mt.parkedTrucks) trucks.push_back(t.pose.position);
    trucks[1] = spawn + Vector3(10, 0, 10);
    trucks[2] = spawn + Vector3(-10, 0, 10);
    const Vector3 zoneOffset = mt.boardingZones[0].position - mt.parkedTrucks[0].pose.position;
    std::vector<Footprint> truckSpots;
    for (const Vector3& t : trucks) truckSpots.push_back(Of(t, levels::kParkedTruckSize));
    for (size_t i = 0; i < trucks.size(); ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        EXPECT_TRUE(SameGroundSpot(mt.parkedTrucks[i].pose.position, trucks[i]))
            << "the file parks the truck elsewhere than the game";
        const Vector3 zone = trucks[i] + zoneOffset;
        EXPECT_TRUE(SameGroundSpot(mt.boardingZones[i].position, zone))
            << "the file's boarding zone is elsewhere than the game's";
        const Vector3& size = mt.boardingZones[i].size;
        EXPECT_FALSE(Of(zone, size, kWalkerRadius).Overlaps(Of(spawn, {0, 0, 0})))
            << "the driver would board at the first step";
        for (size_t j = 0; j < truckSpots.size(); ++j)
            EXPECT_FALSE(Of(zone, size).Overlaps(truckSpots[j]))
                << "the boarding zone lies under truck " << j;
    }

    // Along the course: 0, 1, 2, then the finish, each passed through, none overlapping the next.
    Course course(level);
    ASSERT_GE(course.points.size(), 2u);
    float last = -INFINITY, lastDepth = 0;
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE("pointer " + std::to_string(p));
        const levels::VolumeDesc& v = target[p]->volume;
        float off = 0;
        float at = course.Along(v.position, &off);
        EXPECT_LT(off, std::hypot(v.size.x, v.size.y) / 2) << "the course passes beside the target";
        EXPECT_GE(at - last, (lastDepth + v.size.z) / 2)
            << "the target is not past the one before it, " << at << " m along the course";
        last = at;
        lastDepth = v.size.z;
    }
}

TEST(MonsterTruckLevels, TrucksForEveryTargetAndTheTargetsInTurnAlongTheCourse) {
    const levels::LevelSet set = levels::LoadLevelSet(ShippedDataDir());
    ASSERT_EQ(set.career.size(), size_t(levels::kCareerLevelCount));
    for (const auto& level : set.career) {
        SCOPED_TRACE(level.path);
        CheckMonsterTruckLevel(level);
    }
}

}  // namespace
