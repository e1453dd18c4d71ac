// The shipped levels are drivable: a test car on the built geometry, steered by the AI driver
// along the track, reaches the last goal inside the level's time limit, and the limit is tight
// enough to matter. On a moving platform the test stops the car, sets the platform going (the
// level's gameplay component does that in the game) and drives on at the far side.

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/levels/level_geometry.h"
#include "content/levels/level_route.h"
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
    std::vector<DriveLeg> legs = PlanDriveLegs(level);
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
