// The small scene components: staggered activation, show/hide actions, random pick, timed
// removal, turning about one axis, delayed animation plays.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/AnimatorSpeedController.h"
#include "game/core/DelayedAnimatorLoop.h"
#include "game/core/Destroy.h"
#include "game/core/EnableComponentsInOrder.h"
#include "game/core/EnableDisableEventHandler.h"
#include "game/core/ObjectRotator.h"
#include "game/core/RandomObjectActivator.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

// Adds time helpers based on real time, which keeps moving when the game's time scale is zero.
struct ComponentsTest : CoreTest, ::testing::Test {
    double Now() const { return engine->clock().realtimeSinceStartup(); }
    // Runs whole frames until the clock reaches t. The margin absorbs rounding, so a frame landing
    // on t counts as reaching it.
    void RunUntil(double t) {
        while (Now() + 1e-9 < t) Frame();
    }
};

}  // namespace

TEST_F(ComponentsTest, EnableInOrderShowsOneObjectPerDelayInRealTimeThenLeaves) {
    std::vector<eng::GameObject*> items;
    // The component removes its own object when finished, and a Ref can still be tested after
    // that.
    eng::Ref<eng::GameObject> self;
    Load("Menu", [&](eng::SceneBuild& b) {
        auto* go = b.world().Create("Stagger");
        self = go;
        auto* c = go->AddComponent<EnableComponentsInOrder>();
        c->delayValue = 0.2f;
        for (int i = 0; i < 3; ++i) {
            items.push_back(b.world().Create("Item"));
            // The items start hidden, so each one counted later was shown by the component.
            items.back()->SetActive(false);
            c->componentsToEnableWithDelay.push_back(items.back());
        }
    });
    engine->clock().SetTimeScale(0);  // the stagger runs on real time
    Frame();                          // Start: the routine begins about now
    const double t0 = Now();
    struct Step {
        double at;
        int shown;
        bool alive;
    };
    // The samples lie between the expected changes at 0.2, 0.4 and 0.6 s, so a frame of lateness
    // does not matter. By 1.0 s the component's object is gone, while its three items stay shown.
    const Step steps[] = {
        {0.1, 0, true}, {0.3, 1, true}, {0.5, 2, true}, {0.7, 3, true}, {1.0, 3, false}};
    for (const Step& s : steps) {
        RunUntil(t0 + s.at);
        SCOPED_TRACE(s.at);
        int shown = 0;
        // activeSelf is a bool, so adding it counts the items that are shown.
        for (auto* go : items) shown += go->activeSelf();
        EXPECT_EQ(shown, s.shown);
        EXPECT_EQ(static_cast<bool>(self), s.alive);
    }
}

TEST_F(ComponentsTest, ShowHideActionsAndRandomPick) {
    // The handlers run again when the engine shuts down, after this body: they hold their
    // counters themselves.
    auto shows = std::make_shared<int>(0), hides = std::make_shared<int>(0);
    eng::GameObject* host = nullptr;
    std::vector<eng::GameObject*> options;
    Load("Menu", [&](eng::SceneBuild& b) {
        host = b.world().Create("Host");
        auto* h = host->AddComponent<EnableDisableEventHandler>();
        h->onEnableEvent.push_back([shows] { ++*shows; });
        h->onDisableEvent.push_back([hides] { ++*hides; });
        auto* r = host->AddComponent<RandomObjectActivator>();
        for (int i = 0; i < 4; ++i) {
            options.push_back(b.world().Create("Option"));
            options.back()->SetActive(false);
            r->objects.push_back(options.back());
        }
    });
    auto shown = [&] {
        int n = 0;
        for (auto* o : options) n += o->activeSelf();
        return n;
    };
    // Loading the scene already enables the host once, which runs the show action and makes the
    // first pick.
    EXPECT_EQ(*shows, 1);
    EXPECT_EQ(shown(), 1);
    // Each round adds one hide, one show and one new pick. With the enable at load that makes 31
    // shows but only 30 hides.
    for (int i = 0; i < 30; ++i) {
        host->SetActive(false);
        host->SetActive(true);
    }
    EXPECT_EQ(*shows, 31);
    EXPECT_EQ(*hides, 30);
    EXPECT_EQ(shown(), 4);  // others are left shown; 31 picks reach every option
}

TEST_F(ComponentsTest, DestroyRemovesItsObjectAfterTwoSecondsOfGameTime) {
    eng::Ref<eng::GameObject> fx;
    Load("Level", [&](eng::SceneBuild& b) {
        fx = b.world().Create("Sparks");
        fx->AddComponent<Destroy>();
    });
    Frame();
    // Stops 0.1 s short of the two-second limit, measured from after the first frame.
    const double t0 = engine->clock().time();
    while (engine->clock().time() < t0 + 1.9) Frame();
    EXPECT_TRUE(fx);
    engine->clock().SetTimeScale(0);
    // Five seconds of real time pass while game time stands still. A timer on real time would have
    // removed the object here.
    engine->RunFor(5);  // frozen game: nothing happens
    EXPECT_TRUE(fx);
    engine->clock().SetTimeScale(1);
    // Game time goes on from 1.9 to about 2.1 s, past the limit. The frozen period neither counted
    // nor restarted the wait.
    engine->RunFor(0.2);
    EXPECT_FALSE(fx);
}

TEST_F(ComponentsTest, RotatorTurnsOneAxisAndKeepsTheOthers) {
    struct Case {
        ObjectRotator::Axis axis;
        float speed;
        double seconds;
        float degree;  // rotateDegree afterwards
    };
    // The angle wraps at a full turn and keeps its sign: 100 * 4.5 = 450, less 360 is 90; -90 * 5
    // = -450, plus 360 is -90.
    const Case cases[] = {
        {ObjectRotator::Axis::Y, 90, 1.0, 90},
        {ObjectRotator::Axis::Y, 100, 4.5, 90},   // 450 wraps to 90
        {ObjectRotator::Axis::Z, -90, 5.0, -90},  // negative speeds stay negative
    };
    for (const Case& c : cases) {
        ObjectRotator* rot = nullptr;
        Load("Showroom", [&](eng::SceneBuild& b) {
            auto* go = b.world().Create("Car");
            // Gives the object a tilt about X, an axis no case turns, so a rotator that overwrote
            // the other angles would be caught.
            go->transform().SetLocalEulerAngles({30, 0, 0});
            rot = go->AddComponent<ObjectRotator>();
            rot->RotateAxis = c.axis;
            rot->RotarSpeed = c.speed;
        });
        Frame();  // Start, first turn
        // The first frame has already turned the object a little, so the result is measured as a
        // difference from here.
        const float before = rot->rotateDegree;
        engine->RunFor(c.seconds);
        EXPECT_NEAR(rot->rotateDegree - before, c.degree, 0.05f);
        EXPECT_NEAR(rot->OriginalRotate.x, 30, 1e-3f);
        EXPECT_NEAR(rot->transform().localEulerAngles().x, 30, 0.05f);
    }
}

TEST_F(ComponentsTest, DelayedAnimatorPlaysItsStateAfterTheDelayAndSpeedIsSet) {
    // Added before the scene loads, so it is already there when the components start.
    engine->AddSystem<eng::TweenSystem>();
    eng::AnimationPlayer* player = nullptr;
    Load("Menu", [&](eng::SceneBuild& b) {
        auto* go = b.world().Create("Logo");
        player = go->AddComponent<eng::AnimationPlayer>();
        player->AddState("Idle", 1.0f, true);
        player->AddState("Shine", 0.5f);
        auto* loop = go->AddComponent<DelayedAnimatorLoop>();
        loop->stateName = "Shine";
        loop->startDelay = 0.5f;
        loop->repeatInteval = 2;
        go->AddComponent<AnimatorSpeedController>()->speed = 1.5f;
    });
    Frame();
    // The player is held disabled during the start delay, so no state plays early. Its speed is
    // set all the same.
    EXPECT_FALSE(player->enabled());
    EXPECT_EQ(player->speed, 1.5f);
    // 0.6 s is just past the 0.5 s start delay.
    engine->RunFor(0.6);
    EXPECT_TRUE(player->enabled());
    EXPECT_TRUE(player->IsInState("Shine"));
    // Switches away by hand. Without this, finding Shine later would not prove that it was played
    // a second time.
    player->Play("Idle");
    // Reaches about 1.6 s, before the repeat at 0.5 + 2 = 2.5 s, so Idle must still be playing.
    engine->RunFor(1.0);
    EXPECT_TRUE(player->IsInState("Idle"));
    engine->RunFor(1.0);  // 2.5 s: played again
    EXPECT_TRUE(player->IsInState("Shine"));
}
