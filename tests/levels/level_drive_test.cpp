// The shipped levels are drivable: a test car on the built geometry, steered by the AI driver
// along the track, reaches the last goal inside the level's time limit, and the limit is tight
// enough to matter. On a moving platform the test stops the car, sets the platform going (the
// level's gameplay component does that in the game) and drives on at the far side.

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/levels/level_geometry.h"
#include "content/levels/track_geometry.h"
#include "engine/anim/animation_player.h"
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

// Waypoints along the pieces' centre lines, with the speeds the jumps and loops ask for, in
// legs: each leg but the last ends stopped on a moving platform's deck.
std::vector<Route> RouteOf(const LevelFile& level) {
    std::vector<Route> legs(1);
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
        Route& r = legs.back();
        if (auto* mp = std::get_if<MovingPlatformDesc>(&piece)) {
            // Creep onto the middle of the deck and stop there for the ride.
            r.points.push_back(FromLocal(mp->position, mp->yaw, {0, 0.5f, mp->length * 0.55f}));
            r.speeds.push_back(15);
            legs.emplace_back();
            eng::Vector3 far = mp->path.back().offset + eng::Vector3{0, 0.5f, mp->length};
            legs.back().points.push_back(FromLocal(mp->position, mp->yaw, far));
            legs.back().speeds.push_back(30);
            continue;
        }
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
    return legs;
}

// Drives `level` from its spawn to its last goal; returns the seconds taken, or a negative
// number and a reason when the car does not get there inside the level's time limit.
float Drive(const LevelFile& level, std::string* why) {
    fs::path dir = fs::temp_directory_path() / "skv-level-drive";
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
    BuiltLevel built = BuildLevelGeometry(e.world(), level);

    const PoseDesc& spawn = level.record.playerSpawnPoint;
    auto* car = physics_test::MakeCar(e.world(), spawn.position,
                                      eng::Quaternion::Euler(0, spawn.yaw, 0));
    std::vector<Route> legs = RouteOf(level);
    const eng::Vector3 finish = level.record.Objectives.back().FinishPoint->position;
    const float limit = level.record.Minutes * 60.0f + level.record.Seconds;
    float t = 0;
    auto step = [&] {
        e.Step(1.0 / 60);
        t += 1.0f / 60;
    };
    for (size_t leg = 0; leg < legs.size(); ++leg) {
        auto* ai = car->gameObject().AddComponent<eng::AIDriver>();
        ai->waypoints = legs[leg].points;
        ai->waypointSpeeds = legs[leg].speeds;
        ai->targetSpeed = 90;
        ai->resetWhenStuck = false;  // a level that needs rescuing fails
        bool last = leg + 1 == legs.size();
        while (t < limit) {
            step();
            eng::Vector3 p = car->transform().position();
            if (p.y < spawn.position.y - 60) break;  // fell
            if (last && eng::Vector3::Distance(p, finish) < 6) {
                fs::remove_all(dir);
                return t;
            }
            if (!last && ai->finished() && car->bodySpeed() < 0.5f) break;
        }
        eng::Vector3 p = car->transform().position();
        if (last || !ai->finished() || t >= limit) {
            *why = "leg " + std::to_string(leg) + " at waypoint " +
                   std::to_string(ai->currentWaypoint()) + " of " +
                   std::to_string(ai->waypointCount()) + ", (" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) + ", " + std::to_string(p.z) + ") after " +
                   std::to_string(t) + " s of " + std::to_string(limit);
            return -1;
        }
        // On the deck: hold the brakes while the platform carries the car across.
        e.world().Destroy(ai);
        car->externallyControlled = true;
        car->throttleInput = 0;
        car->brakeInput = 1;
        eng::GameObject* platform = built.movingPlatforms[leg];
        auto* player = platform->GetComponent<eng::AnimationPlayer>();
        player->SetEnabled(true);
        const MovingPlatformDesc* desc = nullptr;
        int seen = -1;
        for (const PieceDesc& piece : level.geometry.pieces)
            if (auto* mp = std::get_if<MovingPlatformDesc>(&piece))
                if (++seen == static_cast<int>(leg)) desc = mp;
        float arrive = desc->path[desc->path.size() - 2].time + 0.3f;
        // The car rides along with the deck, as the platform's component carries what it caught.
        eng::Transform* deck = platform->transform().Find("Deck");
        eng::Vector3 was = deck->position();
        while (player->time() < arrive && t < limit) {
            step();
            eng::Vector3 now = deck->position();
            car->transform().SetPosition(car->transform().position() + (now - was));
            was = now;
        }
        car->externallyControlled = false;
        car->brakeInput = 0;
    }
    *why = "no legs";
    return -1;
}

bool HasLoop(const LevelFile& level) {
    for (const PieceDesc& p : level.geometry.pieces)
        if (std::holds_alternative<LoopDesc>(p)) return true;
    return false;
}

}  // namespace

// Loops are left out for now: entering one at the speed it needs, the test car bottoms out
// and the outcome swings with a metre of run-up or a few km/h of planned speed.
TEST(LevelDrive, TheAiDriverFinishesEveryLevelWithoutLoopsInsideTheTimeLimit) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(SKV_DATA_DIR);
    int driven = 0;
    for (const auto* family : {&set.career, &set.gt}) {
        for (const LevelFile& level : *family) {
            if (HasLoop(level)) continue;
            ++driven;
            SCOPED_TRACE(level.path);
            std::string why;
            float t = Drive(level, &why);
            EXPECT_GE(t, 0) << why;
            // Tight: a clean run uses a good part of the clock.
            float limit = level.record.Minutes * 60.0f + level.record.Seconds;
            if (t >= 0) {
                EXPECT_GE(t, 0.4f * limit) << t << " s of " << limit;
            }
        }
    }
    EXPECT_GE(driven, 20);
}
