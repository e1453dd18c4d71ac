/*
 * Checks clip playback by stepping the engine for a known time and comparing the resulting
 * transforms with values worked out from the keyframes. A looping platform covers timing, speed,
 * time scale and disabling; a ramp covers triggers, held poses and direct Play calls; a door
 * covers states that follow one another and layers. Tolerances leave room for about one frame of
 * movement, since playback advances in frames of 1/60 s.
 */
#include <cmath>

#include "anim/anim_fixture.h"
#include "engine/anim/animation_player.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"

using eng::AnimationPlayer;
using eng::Vector3;

// A platform that slides 10 m along x and back in 4 s, carrying a car parented to it.
class PlatformTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        platform = world().Create("Platform");
        platform->transform().SetPosition({0, 0, 0});
        // The car is a child of the platform, so its world position must follow although no clip
        // names it.
        car = world().Create("Car", &platform->transform());
        car->transform().SetLocalPosition({0, 1, 0});
        player = platform->AddComponent<AnimationPlayer>();
        // Each key is a time and a value. The platform covers 10 m in 2 s, or 5 m per second, so
        // at 0.5 s it stands at 2.5.
        player->AddState("Move", 4.0f, true)
            .Position({{0, {0, 0, 0}}, {2, {10, 0, 0}}, {4, {0, 0, 0}}});
        // Switched off before the first frame, so no state has been entered yet and currentState
        // is still empty.
        player->SetEnabled(false);  // the platform waits for the car
        Frames(1);
    }
    float x() const { return platform->transform().position().x; }

    eng::GameObject* platform = nullptr;
    eng::GameObject* car = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(PlatformTest, AnimationMovesThePlatformAndTheCarOnIt) {
    Run(1.0);
    EXPECT_EQ(x(), 0);  // disabled: stands still
    EXPECT_TRUE(player->currentState().empty());
    player->SetEnabled(true);
    struct Row {
        double until;  // seconds since enabling
        float x;
    };
    // The last row lies past the 4 s clip: 4.5 s wraps to 0.5 s, which gives 2.5 again.
    const Row rows[] = {{0.5, 2.5f}, {1.0, 5}, {2.0, 10}, {3.0, 5}, {4.5, 2.5f}};
    double now = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.until);
        Run(r.until - now);
        now = r.until;
        EXPECT_NEAR(x(), r.x, 0.05);
        const Vector3 c = car->transform().position();
        EXPECT_NEAR(c.x, r.x, 0.05);
        EXPECT_NEAR(c.y, 1, 1e-5);
    }
    EXPECT_EQ(player->currentState(), "Move");
    EXPECT_FLOAT_EQ(player->currentLength(), 4.0f);
    // The value keeps counting over the loops, so it reads 1.125 here and not 0.125.
    EXPECT_NEAR(player->normalizedTime(), 4.5 / 4.0, 0.01);
}

TEST_F(PlatformTest, SpeedScalesPlaybackAndTimeScaleFreezesIt) {
    struct Row {
        float speed, timeScale;
        bool unscaled;
        float x;  // after 1 s of real time
    };
    // Speed 2 covers 2 s of the clip in 1 s and reaches 10. A time scale of 0 stops playback
    // unless unscaled is set, which then gives the usual 5.
    const Row rows[] = {{1, 1, false, 5},      {2, 1, false, 10}, {0.5f, 1, false, 2.5f},
                        {0, 1, false, 0},      {1, 0, false, 0},  {1, 0, true, 5},
                        {1, 0.5f, false, 2.5f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << r.speed << " scale " << r.timeScale);
        // Switching the player off and on rewinds it, so each row is measured from the start of
        // the clip.
        player->SetEnabled(false);
        platform->transform().SetPosition({0, 0, 0});
        player->speed = r.speed;
        player->unscaled = r.unscaled;
        engine_->clock().SetTimeScale(r.timeScale);
        player->SetEnabled(true);
        Run(1.0);
        EXPECT_NEAR(x(), r.x, 0.05);
    }
}

TEST_F(PlatformTest, DisablingRewindsUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        player->keepStateOnDisable = keep;
        player->SetEnabled(true);
        Run(1.0);
        player->SetEnabled(false);
        Run(0.5);
        player->SetEnabled(true);
        Frames(1);
        // A kept state resumes at 1 s, where x is 5, and a rewound one starts at 0. The one frame
        // stepped adds about 0.08 m, within the tolerance of 0.1.
        EXPECT_NEAR(x(), keep ? 5.0f : 0.0f, 0.1);
        player->keepStateOnDisable = false;
        player->SetEnabled(false);
    }
}

// A ramp whose plank flips up when triggered and drops back on another trigger.
class RampTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        ramp = world().Create("Ramp");
        plank = world().Create("Plank", &ramp->transform());
        player = ramp->AddComponent<AnimationPlayer>();
        player->AddState("Idle", 1.0f, true);
        // The last argument names the child to turn, so the ramp object itself stays still.
        player->AddState("Ramp", 1.0f).Rotation({{0, {0, 0, 0}}, {1, {-60, 0, 0}}}, "Plank");
        player->AddState("Drop", 0.5f).Rotation({{0, {-60, 0, 0}}, {0.5f, {0, 0, 0}}}, "Plank");
        // The arguments are the trigger, the state to enter and the state it may be left from:
        // Flip leads from Idle to Ramp.
        player->AddTransition("Flip", "Ramp", "Idle");
        player->AddTransition("Reset", "Drop", "Ramp");
        Frames(1);
    }
    float pitch() const {
        // Euler angles may come back as 0 to 360, so -60 can read as 300. Values above 180 are
        // shifted down to compare with the keys.
        float p = plank->transform().localEulerAngles().x;
        return p > 180 ? p - 360 : p;
    }
    eng::GameObject* ramp = nullptr;
    eng::GameObject* plank = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(RampTest, TriggersMoveBetweenStatesOnlyFromTheirSourceState) {
    EXPECT_EQ(player->currentState(), "Idle");
    player->SetTrigger("Reset");  // not from Idle: waits
    Frames(5);
    EXPECT_EQ(player->currentState(), "Idle");
    EXPECT_TRUE(player->IsTriggerSet("Reset"));
    // Without this, the waiting Reset would fire as soon as Ramp, its source state, is entered.
    player->ResetTrigger("Reset");
    player->SetTrigger("Flip");
    Frames(1);
    EXPECT_EQ(player->currentState(), "Ramp");
    // Taking the transition uses the trigger up.
    EXPECT_FALSE(player->IsTriggerSet("Flip"));
    Run(0.5);
    EXPECT_NEAR(pitch(), -30, 1.5);
    Run(1.0);  // holds the end pose
    EXPECT_NEAR(pitch(), -60, 0.1);
    EXPECT_GT(player->normalizedTime(), 1.0f);
    const uint64_t held = plank->transform().version();
    Run(0.5);
    // An unchanged version shows the transform was left alone, so other code could move the plank
    // while the pose is held.
    EXPECT_EQ(plank->transform().version(), held);  // a held pose is not rewritten
    player->SetTrigger("Reset");
    Run(1.0);
    EXPECT_EQ(player->currentState(), "Drop");
    EXPECT_NEAR(pitch(), 0, 0.1);
}

TEST_F(RampTest, PlayRestartsAStateAtAGivenPointAndUnknownStatesAreIgnored) {
    // Begins half way through the 1 s clip, where the pitch is half of -60.
    player->Play("Ramp", 0, 0.5f);
    // Applies the pose at once, so it can be checked without stepping a frame.
    player->Sample();
    EXPECT_NEAR(pitch(), -30, 0.1);
    Run(2.0);
    player->Play("Ramp");  // again: from the start
    player->Sample();
    EXPECT_NEAR(pitch(), 0, 0.1);
    eng::LogCapture log;
    player->Play("Nope");
    EXPECT_EQ(player->currentState(), "Ramp");
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(AnimFixture, EndedStateHandsOverToItsNextStateAndLayersStack) {
    auto* door = world().Create("Door");
    auto* p = door->AddComponent<AnimationPlayer>();
    auto& open = p->AddState("Open", 0.5f).Position({{0, {0, 0, 0}}, {0.5f, {0, 3, 0}}});
    // Open does not loop, so without a next state it would hold its last pose, as the ramp does.
    open.next = "Bob";
    p->AddState("Bob", 1.0f, true).Position({{0, {0, 3, 0}}, {0.5f, {0, 4, 0}}, {1, {0, 3, 0}}});
    p->AddState("Pulse", 1.0f, true).Scale({{0, {1, 1, 1}}, {1, {2, 2, 2}}});
    Frames(1);
    // Plays on layer 1 while Open and Bob run on layer 0, so scale and position are driven at the
    // same time.
    p->Play("Pulse", 1);
    Run(0.75);  // 0.25 s into Bob
    EXPECT_EQ(p->currentState(0), "Bob");
    EXPECT_EQ(p->currentState(1), "Pulse");
    // Open takes 0.5 s, leaving 0.25 s of Bob, half way from 3 to 4. Pulse has run for 0.75 s by
    // then, which makes the scale 1.75.
    EXPECT_NEAR(door->transform().position().y, 3.5, 0.05);
    EXPECT_NEAR(door->transform().localScale().x, 1.75, 0.05);
}
