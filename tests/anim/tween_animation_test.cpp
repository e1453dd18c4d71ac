/*
 * Runs the tween component that a scene object carries, for moves to a value, by an offset and
 * from an offset, started by activation or by Restart. Each row sets the fields on an inactive
 * object, activates it, and checks the height after one frame and after the end. It then restarts
 * the same component and expects the same path and one more completion.
 */
#include "engine/anim/tween_animation.h"
#include "anim/anim_fixture.h"
#include "engine/core/transform.h"

using eng::TweenAnimation;
using eng::TweenAnimationType;

TEST_F(AnimFixture, SceneTweenPlaysFromOrToAndRestartsOnRequest) {
    struct Row {
        bool isFrom, isRelative, autoPlay;
        float startY, endY;  // where it stands at the first frame and after the tween
    };
    const Row rows[] = {
        {false, false, true, 10, 4},    // to an absolute height
        {false, true, true, 10, 14},    // to an offset
        {true, true, true, 14, 10},     // from an offset back home
        {false, false, false, 10, 10},  // waits for a restart
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.isFrom << r.isRelative << r.autoPlay);
        auto* go = world().Create("Slider");
        go->transform().SetPosition({2, 10, 0});
        // Activation is what starts an autoPlay tween, so the fields must be set first.
        go->SetActive(false);
        auto* ta = go->AddComponent<TweenAnimation>();
        ta->animationType = TweenAnimationType::Move;
        ta->endValue = r.isRelative ? eng::Vector3(0, 4, 0) : eng::Vector3(2, 4, 0);
        ta->isFrom = r.isFrom;
        ta->isRelative = r.isRelative;
        ta->autoPlay = r.autoPlay;
        ta->duration = 1;
        ta->ease = eng::Ease::Linear;
        int done = 0;
        ta->onComplete.push_back([&] { ++done; });
        go->SetActive(true);
        Frames(1);
        // One frame of a linear move from 10 to 4 covers 6 / 60 = 0.1, within the tolerance.
        EXPECT_NEAR(go->transform().position().y, r.startY, 0.2);
        Run(1.5);
        EXPECT_FLOAT_EQ(go->transform().position().y, r.endY);
        EXPECT_EQ(done, r.autoPlay ? 1 : 0);

        ta->Restart();
        Frames(1);
        EXPECT_NEAR(go->transform().position().y, r.autoPlay ? r.startY : 10, 0.2);
        Run(1.5);
        // The waiting row has not moved yet, so its restart is its first run, from 10 to 4.
        const float restartedEnd = r.autoPlay ? r.endY : 4;  // absolute 4 once it plays
        EXPECT_FLOAT_EQ(go->transform().position().y, restartedEnd);
        EXPECT_EQ(done, r.autoPlay ? 2 : 1);
        world().Destroy(go);
        Frames(1);
    }
}
