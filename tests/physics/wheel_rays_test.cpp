// Wheel rays cast while the vehicles step look only at what lies around their car: played
// through the whole career by the self-playing game, every such ray is also cast through the
// whole world, and the two must give the same hit (object, point, normal, fraction).
#include <gtest/gtest.h>

#include "content/autoplay/autoplay.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/engine.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "support/headless_engine.h"

namespace {

TEST(WheelRays, AroundTheCarTheyHitWhatTheWholeWorldGivesThroughTheCareer) {
    eng::LogCapture quiet;
    auto dir = test_support::FreshDir("wheel-rays");
    content::StartFreshRun();
    eng::Engine engine(content::OfflineHeadlessOptions(dir));
    content::GameSetup setup;
    setup.headless = true;
    setup.playerClosesAdverts = true;
    content::InstallSystems(engine, setup);
    content::RegisterBuildList(engine.scenes());
    auto* physics = engine.GetSystem<eng::PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
    eng::PhysicsAccess::CrossCheckWheelRays(*physics, true);
    content::AutoPlayOptions ao;
    ao.levels = 25;
    ao.quiet = true;
    auto& autoplay = engine.AddSystem<content::AutoPlay>(ao);
    engine.scenes().LoadImmediately(0);
    for (int frame = 0; frame < 60 * 4000 && !engine.quitRequested(); ++frame)
        engine.Step(1.0 / 60);
    engine.Shutdown();
    EXPECT_FALSE(autoplay.failed()) << autoplay.failure();
    EXPECT_EQ(autoplay.levelsWon(), 25);

    const auto counts = eng::PhysicsAccess::WheelRays(*physics);
    EXPECT_EQ(counts.differing, 0u) << "of " << counts.nearby << " rays cast around the car";
    // Four wheels a step through some 30 minutes of play: nearly all cast around the car.
    EXPECT_GT(counts.nearby, 200000u);
    EXPECT_LT(counts.whole, counts.nearby / 100) << counts.whole << " through the whole world";
}

}  // namespace
