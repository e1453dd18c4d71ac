// The shipped levels are drivable: a test car on the built geometry, steered by the AI driver
// along the track, reaches the last goal inside the level's time limit, and the limit is tight
// enough to matter. Levels with moving platforms are left out: the car must wait on the
// platform, which the AI driver does not do.

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "content/levels/level_geometry.h"
#include "content/levels/track_geometry.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/kits/ai_driver.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "physics/test_track.h"

namespace fs = std::filesystem;
using namespace levels;

namespace {

constexpr float kGravity = 9.81f;

float LoopSpeedKmh(const LoopDesc& loop) {
    return (std::sqrt(5 * kGravity * loop.radius) + 6) * 3.6f;
}

struct Route {
    std::vector<eng::Vector3> points;
    std::vector<float> speeds;  // km/h, 0: the driver plans it
};

// Waypoints along the pieces' centre lines, with the speeds the jumps and loops ask for.
Route RouteOf(const LevelFile& level) {
    Route r;
    const auto& pieces = level.geometry.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PieceDesc& piece = pieces[i];
        float kmh = 0;
        for (size_t k = i + 1; k < pieces.size() && k <= i + 2; ++k) {
            if (auto* gap = std::get_if<GapDesc>(&pieces[k])) {
                float v = *TakeoffSpeedFor(PieceEnd(pieces[k - 1]).pitch, gap->length, gap->drop);
                kmh = std::max(kmh, (v + 3) * 3.6f);
            }
            if (auto* loop = std::get_if<LoopDesc>(&pieces[k])) kmh = std::max(kmh, LoopSpeedKmh(*loop));
        }
        // Braking low in a loop, with the wheels pressed down at several g, stops the car
        // dead: hold the loop's speed until the way out.
        if (i > 0)
            if (auto* before = std::get_if<LoopDesc>(&pieces[i - 1]))
                kmh = std::max(kmh, LoopSpeedKmh(*before));
        if (std::holds_alternative<GapDesc>(piece)) continue;
        if (auto* loop = std::get_if<LoopDesc>(&piece)) {
            // A few points round the loop: denser ones read as hairpins to the speed planner.
            for (int d = 45; d < 360; d += 45) {
                float th = d * eng::kDeg2Rad;
                eng::Vector3 local{loop->offset * th / (2 * eng::kPi),
                                   loop->radius - loop->radius * std::cos(th),
                                   loop->radius * std::sin(th)};
                r.points.push_back(FromLocal(loop->position, loop->yaw, local));
                r.speeds.push_back(LoopSpeedKmh(*loop));
            }
            continue;
        }
        std::vector<eng::Vector3> line = CentreLine(piece, 10);
        for (size_t k = 1; k < line.size(); ++k) {
            r.points.push_back(line[k] + eng::Vector3{0, 0.5f, 0});
            r.speeds.push_back(kmh);
        }
    }
    return r;
}

bool HasPlatform(const LevelFile& level) {
    for (const PieceDesc& p : level.geometry.pieces)
        if (std::holds_alternative<MovingPlatformDesc>(p)) return true;
    return false;
}

}  // namespace

TEST(LevelDrive, TheAiDriverFinishesEveryLevelWithoutPlatformsInsideTheTimeLimit) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(SKV_DATA_DIR);
    std::vector<const LevelFile*> levels;
    for (const auto* family : {&set.career, &set.gt})
        for (const LevelFile& l : *family)
            if (!HasPlatform(l)) levels.push_back(&l);
    ASSERT_GE(levels.size(), 20u);

    fs::path dir = fs::temp_directory_path() / "skv-level-drive";
    for (const LevelFile* level : levels) {
        SCOPED_TRACE(level->path);
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::EngineOptions o;
        o.headless = true;
        o.persistSettings = false;
        o.platform.dataDir = dir;
        eng::Engine e(o);
        e.AddSystem<eng::PhysicsSystem>();
        e.AddSystem<eng::TweenSystem>();
        e.scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
        e.scenes().LoadImmediately(0);
        BuildLevelGeometry(e.world(), *level);

        const PoseDesc& spawn = level->record.playerSpawnPoint;
        auto* car = physics_test::MakeCar(e.world(), spawn.position,
                                          eng::Quaternion::Euler(0, spawn.yaw, 0));
        auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
        Route route = RouteOf(*level);
        ai->waypoints = route.points;
        ai->waypointSpeeds = route.speeds;
        ai->targetSpeed = 90;
        ai->resetWhenStuck = false;  // a level that needs rescuing fails

        const eng::Vector3 finish = level->record.Objectives.back().FinishPoint->position;
        const float limit = level->record.Minutes * 60.0f + level->record.Seconds;
        float t = 0;
        bool reached = false;
        while (t < limit && !reached) {
            e.Step(1.0 / 60);
            t += 1.0f / 60;
            eng::Vector3 p = car->transform().position();
            reached = eng::Vector3::Distance(p, finish) < 6;
            if (p.y < spawn.position.y - 60) break;  // fell
        }
        eng::Vector3 p = car->transform().position();
        EXPECT_TRUE(reached) << "at waypoint " << ai->currentWaypoint() << " of "
                             << ai->waypointCount() << ", (" << p.x << ", " << p.y << ", " << p.z
                             << ") after " << t << " s of " << limit;
        // Tight: a clean run uses a good part of the clock.
        if (reached) {
            EXPECT_GE(t, 0.4f * limit) << t << " s of " << limit;
        }
    }
    fs::remove_all(dir);
}
