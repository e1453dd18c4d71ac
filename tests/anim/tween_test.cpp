/*
 * Covers easing curves as plain functions, then tweens that a running engine moves forward frame
 * by frame. TweenTest ties one float to a getter and setter and counts updates and completions, so
 * the tests can relate frames played to the value reached. The tests on AnimFixture itself use
 * tweens bound to scene objects, which also depend on the life of their target, or two tweens on
 * one value. The last test creates tweens in an engine that has no tween system.
 */
#include <cmath>
#include <vector>

#include "anim/anim_fixture.h"
#include "engine/anim/tweens.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "support/headless_engine.h"

using eng::Ease;
using eng::TweenPtr;
namespace tweens = eng::tweens;

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndClampProgress) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                        Ease::OutSine,  Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                        Ease::InOutBack};
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(eng::Evaluate(e, 0), 0, 1e-5);
        EXPECT_NEAR(eng::Evaluate(e, 1), 1, 1e-5);
        // Progress outside 0..1 counts as the nearer end, so a frame that runs past the end still
        // gives the end value.
        EXPECT_NEAR(eng::Evaluate(e, -3), 0, 1e-5);
        EXPECT_NEAR(eng::Evaluate(e, 7), 1, 1e-5);
    }
    struct Row {
        Ease ease;
        float t, value;
    };
    // In-out-quad is 2t² in its first half, 2 x 0.25² = 0.125, and mirrored in its second, 1 - 2 x
    // 0.25² = 0.875. Out-cubic at 0.5 is 1 - 0.5³ = 0.875.
    const Row rows[] = {{Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},
                        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
                        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
                        {Ease::InOutSine, 0.5f, 0.5f}};
    for (const Row& r : rows) EXPECT_NEAR(eng::Evaluate(r.ease, r.t), r.value, 1e-5);
    // The back curves overshoot: out-back passes 1 near its end, in-back dips below 0.
    float maxOut = 0, minIn = 0;
    for (int i = 0; i <= 100; ++i) {
        maxOut = std::max(maxOut, eng::Evaluate(Ease::OutBack, i / 100.0f));
        minIn = std::min(minIn, eng::Evaluate(Ease::InBack, i / 100.0f));
    }
    EXPECT_NEAR(maxOut, 1.1f, 0.01f);
    EXPECT_NEAR(minIn, -0.1f, 0.01f);
}

class TweenTest : public AnimFixture {
protected:
    float value = 0;
    int updates = 0, completions = 0;
    // Starts a linear tween of value from where it stands, so the share of the way covered equals
    // the share of time played. The callbacks are attached after the tween is created, which works
    // because nothing runs before the next frame.
    TweenPtr Tween(float end, float duration) {
        auto t =
            tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
        t->SetEase(Ease::Linear).OnUpdate([this] { ++updates; }).OnComplete([this] {
            ++completions;
        });
        return t;
    }
};

TEST_F(TweenTest, GameTimeFreezesAtTimeScaleZeroRealTimeRunsOn) {
    struct Row {
        bool unscaled;
        float timeScale;
        int framesToComplete;  // at 60 frames per second; -1: never
    };
    const Row rows[] = {{false, 1.0f, 60}, {true, 1.0f, 60},   {false, 0.0f, -1},
                        {true, 0.0f, 60},  {false, 0.5f, 120}, {true, 0.5f, 60}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "unscaled " << r.unscaled << " scale " << r.timeScale);
        value = 0;
        completions = 0;
        engine_->clock().SetTimeScale(r.timeScale);
        auto t = Tween(10, 1.0f);
        t->SetUpdate(r.unscaled);
        // A frozen tween stays active for good. Left alive, it would go on writing value once a
        // later row raises the time scale.
        if (r.framesToComplete < 0) {
            Frames(240);
            EXPECT_EQ(value, 0);
            EXPECT_TRUE(t->IsActive());
            t->Kill();
            continue;
        }
        // At scale 0.5 a one-second tween needs 120 frames: 60 bring it to 5, 59 more leave it
        // just short, and the last one completes it.
        Frames(r.framesToComplete / 2);
        EXPECT_NEAR(value, 5, 0.2);
        Frames(r.framesToComplete / 2 - 1);
        EXPECT_EQ(completions, 0);
        EXPECT_LT(value, 10);
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, 10);
    }
}

TEST_F(TweenTest, OnCompleteRunsOnceAndTheTweenLeavesTheSystem) {
    auto t = Tween(3, 0.5f);
    Run(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(tweens_->runningCount(), 0u);
    EXPECT_EQ(updates, 30);  // one per frame played, the last one at the end value
    // These calls come after the natural end, where both could complete the tween a second time.
    t->Complete();           // no second completion once complete
    t->Kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    struct Row {
        bool complete;
        float value;
        int completions;
    };
    for (const Row& r : {Row{false, 5, 0}, Row{true, 10, 1}}) {
        SCOPED_TRACE(r.complete);
        value = 0;
        completions = 0;
        auto t = Tween(10, 1.0f);
        Frames(30);
        t->Kill(r.complete);
        // Read right after the kill: the end value of a completing kill is written inside the
        // call, and the two seconds that follow must not change it.
        const float atKill = value;
        Run(2.0);
        EXPECT_NEAR(value, r.value, 0.01);
        EXPECT_EQ(value, atKill);
        EXPECT_EQ(completions, r.completions);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysAgain) {
    value = 2;
    auto t = Tween(10, 1.0f);
    Run(1.5);
    ASSERT_EQ(completions, 1);
    t->Restart();
    EXPECT_EQ(value, 2);  // the start value of the first run, not where it ended
    Frames(30);
    // From 2 to 10, half-way is 2 + 8 / 2 = 6.
    EXPECT_NEAR(value, 6, 0.2);
    t->Restart();  // while running
    EXPECT_EQ(value, 2);
    Run(1.5);
    EXPECT_EQ(value, 10);
    // Three runs were begun, but the one cut short by a restart does not count as complete.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, RestartFromOnCompleteLoopsForever) {
    auto t = Tween(1, 0.25f);
    // Takes the place of the callback set in Tween: if both ran, four rounds would count 8. It
    // refers to the local t, which has to outlive the run.
    t->OnComplete([&] {
        ++completions;
        t->Restart();
    });
    // Rounds end at 0.25, 0.5, 0.75 and 1.0 s. The extra millisecond keeps rounding from deciding
    // whether the fourth is reached; a fifth would need 1.25 s.
    Run(1.0 + 1e-3);
    EXPECT_EQ(completions, 4);
    EXPECT_TRUE(t->IsActive());
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    auto t = Tween(10, 1.0f);
    t->SetDelay(0.5f);
    Frames(15);
    value = 4;  // changed during the delay: the tween starts from here
    // 15 + 14 = 29 frames, one short of the 30 that the delay lasts.
    Frames(14);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(updates, 0);
    // 60 frames in all, 30 of delay and 30 of play: half-way from 4 to 10 is 7.
    Frames(31);
    EXPECT_NEAR(value, 7, 0.2);
    Run(1.0);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Row {
        int loops;
        eng::LoopType type;
        int frames;
        float value;
        bool active;
    };
    using eng::LoopType;
    // Each leg takes 60 frames. In the endless row seven legs end at 10, and 15 frames of the
    // eighth bring it a quarter of the way back, to 7.5.
    const Row rows[] = {
        {3, LoopType::Restart, 90, 5, true},  // half-way through the second run
        {3, LoopType::Restart, 200, 10, false},
        {2, LoopType::Yoyo, 90, 5, true},    // half-way back
        {2, LoopType::Yoyo, 200, 0, false},  // an even number of legs ends at the start
        {3, LoopType::Yoyo, 200, 10, false},
        {-1, LoopType::Yoyo, 60 * 7 + 15, 7.5f, true},  // forever: the eighth leg, going back
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.loops << " loops, " << r.frames << " frames");
        value = 0;
        completions = 0;
        auto t = Tween(10, 1.0f);
        t->SetLoops(r.loops, r.type);
        Frames(r.frames);
        EXPECT_NEAR(value, r.value, 0.2);
        EXPECT_EQ(t->IsActive(), r.active);
        // The end of a single leg is not a completion; only the end of the last one is.
        EXPECT_EQ(completions, r.active ? 0 : 1);
        t->Kill();
    }
}

TEST_F(TweenTest, PauseHoldsItsPlace) {
    auto t = Tween(10, 1.0f);
    Frames(30);
    t->Pause();
    // Long enough to finish the tween if the pause did not hold it.
    Frames(60);
    EXPECT_NEAR(value, 5, 0.2);
    t->Play();
    Frames(30);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextFrame) {
    auto t = Tween(10, 0.0f);
    // Even with no time to play, creation leaves the value alone, so callbacks attached afterwards
    // still see the completion.
    EXPECT_EQ(value, 0);
    Frames(1);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimFixture, TransformTweensMoveOneCoordinateOrAll) {
    auto* a = world().Create("Platform");
    a->transform().SetPosition({1, 10, 3});
    auto ty = tweens::MoveY(a->transform(), 4, 1.0f);
    ty->SetEase(Ease::Linear);
    Frames(30);
    // Something else moves x meanwhile: a one-coordinate tween leaves it alone.
    a->transform().SetPosition({8, a->transform().position().y, 3});
    Run(1.0);
    // A tween that wrote the whole position would have put x back to 1.
    EXPECT_EQ(a->transform().position(), eng::Vector3(8, 4, 3));

    auto* b = world().Create("Child", &a->transform());
    b->transform().SetLocalPosition({0, 0, 0});
    // Four tweens run at once, on parent and child, each on a different property, so none may
    // disturb another.
    tweens::LocalMove(b->transform(), {0, 2, 0}, 0.5f);
    tweens::Scale(b->transform(), 1.5f, 0.5f);
    tweens::Move(a->transform(), {0, 0, 0}, 0.5f);
    tweens::LocalRotate(b->transform(), {0, 90, 0}, 0.5f);
    Run(1.0);
    EXPECT_EQ(a->transform().position(), eng::Vector3(0, 0, 0));
    // The parent ends at the origin, so the child's world height equals its local height of 2.
    EXPECT_NEAR(b->transform().position().y, 2, 1e-5);
    EXPECT_EQ(b->transform().localScale(), eng::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR(b->transform().forward().x, 1, 1e-4);
}

TEST_F(AnimFixture, TweenOnADestroyedObjectStopsWithoutCompleting) {
    auto* go = world().Create("Crate");
    int completions = 0, updates = 0;
    auto t = tweens::MoveY(go->transform(), 5, 1.0f);
    t->OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Frames(10);
    world().Destroy(go);
    // Taken after Destroy; the check below allows one more update, for the frame in which the
    // tween finds its target gone.
    const int before = updates;
    Run(2.0);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_LE(updates, before + 1);
    t->Restart();  // on a dead target: nothing to move, nothing breaks
    t->Kill(true);
    Run(0.1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens::Kill(*world().Create("Other")), 0);
}

TEST_F(AnimFixture, KillByTargetStopsOnlyThatObjectsTweens) {
    auto* a = world().Create("A");
    auto* b = world().Create("B");
    auto ta = tweens::MoveX(a->transform(), 5, 1.0f);
    auto ta2 = tweens::Scale(a->transform(), 2.0f, 1.0f);
    auto tb = tweens::MoveX(b->transform(), 5, 1.0f);
    // Kill returns how many tweens it stopped: here the move and the scale. No frame has run yet,
    // so a stays at 0.
    EXPECT_EQ(tweens::Kill(*a), 2);
    Run(1.5);
    EXPECT_EQ(a->transform().position().x, 0);
    EXPECT_EQ(b->transform().position().x, 5);
}

TEST_F(AnimFixture, TheLaterOfTwoTweensOnOneValueWins) {
    float alpha = 0;
    auto get = [&] { return alpha; };
    auto set = [&](float v) { alpha = v; };
    int done = 0;
    auto in = tweens::To(get, set, 1.0f, 1.0f);
    in->OnComplete([&] { ++done; });
    Frames(30);
    // Starts at frame 30 and ends at frame 90, while the first ends at frame 60. The first is not
    // cancelled, so both complete, and the one that ends later leaves the final value.
    auto out = tweens::To(get, set, 0.0f, 1.0f);
    out->OnComplete([&] { ++done; });
    Run(2.0);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(done, 2);
}

TEST(TweenWithoutSystemTest, StartsIdleWithOneWarning) {
    eng::Engine e(test_support::HeadlessOptions(std::filesystem::temp_directory_path()));
    // Captures from here on, so messages logged while the engine was built are not counted.
    eng::LogCapture log;
    float v = 0;
    auto t1 = tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
    auto t2 = tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
    // Five times the tweens' duration, and v must still not move; two tweens share one warning.
    e.RunFor(0.5);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(t1->IsActive());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}
