// The shipped levels are drivable: each level played in the gameplay scene with the game's
// first vehicle, its pieces acting on the car, and the route driver at the wheel reaches the
// last goal inside the level's time limit, and the limit is tight enough to matter.

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/autoplay/level_drive.h"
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

namespace {}  // namespace

TEST(LevelDrive, TheAiDriverFinishesEveryLevelInsideTheTimeLimit) {
    eng::LogCapture quiet;
    LevelSet set = LoadLevelSet(SKV_DATA_DIR);
    int driven = 0;
    for (const auto* family : {&set.career, &set.gt}) {
        for (const LevelFile& level : *family) {
            ++driven;
            SCOPED_TRACE(level.path);
            std::string why;
            float t = DriveLevel(level, &why);
            EXPECT_GE(t, 0) << why;
            // Tight: a clean run uses a good part of the clock.
            float limit = level.record.Minutes * 60.0f + level.record.Seconds;
            if (t >= 0) {
                EXPECT_GE(t, 0.4f * limit) << t << " s of " << limit;
            }
        }
    }
    EXPECT_EQ(driven, 35);
}
