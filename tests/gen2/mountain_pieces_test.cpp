// The mountain-climb pieces on their own, with real trigger contacts: the sliding platforms,
// the volume that fires on entry or on exit, the reveal, the flipping ramp and the pitch
// leveller (which finds a vehicle put in play after it started).
#include <gtest/gtest.h>

#include "engine/anim/animation_player.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gen2/MountainClimbPieces.h"
#include "gen2/gen2_fixture.h"

using gen2_test::GameRun;

namespace {

eng::GameObject* Volume(GameRun& run, const std::string& name, eng::Vector3 at) {
    auto* go = run.engine->world().Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = {4, 4, 4};
    box->isTrigger = true;
    return go;
}

// A kinematic "Player" with its collider on a child part, as the game's vehicles have.
eng::GameObject* Player(GameRun& run, eng::Vector3 at) {
    auto* car = run.engine->world().Create("Car");
    car->tag = "Player";
    car->transform().SetPosition(at);
    car->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    auto* part = run.engine->world().Create("Body", &car->transform());
    part->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
    return car;
}

void MoveTo(GameRun& run, eng::GameObject* car, eng::Vector3 at) {
    car->GetComponent<eng::Rigidbody>()->MovePosition(at);
    run.Run(0.1);
}

}  // namespace

TEST(MountainPieces, SlidingPlatformsComeBackOrGoToTheirAbsoluteValue) {
    GameRun run;
    auto& w = run.engine->world();
    struct Case {
        bool isFrom;
        float startY, endY;
    } cases[] = {{true, 14, 10}, {false, 10, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isFrom);
        // Set up as a level scene is: the settings in place before the piece wakes.
        auto* deck = w.Create("Deck");
        deck->SetActive(false);
        deck->transform().SetPosition({3, 10, 7});
        auto* move = deck->AddComponent<DoMove>();
        move->axis = Axis::Y;
        move->value = 4;
        move->duration = 1;
        move->isFrom = c.isFrom;
        auto* deckY = w.Create("DeckY");
        deckY->SetActive(false);
        deckY->transform().SetPosition({3, 10, 7});
        auto* moveY = deckY->AddComponent<DoMoveY>();
        moveY->yValue = 4;
        moveY->duration = 1;
        moveY->isFrom = c.isFrom;
        deck->SetActive(true);
        deckY->SetActive(true);
        EXPECT_FLOAT_EQ(deck->transform().position().y, c.isFrom ? 14 : 10);
        EXPECT_FLOAT_EQ(deckY->transform().position().y, c.isFrom ? 14 : 10);
        deck->transform().SetPosition({3, 20, 7});  // anywhere: the restart puts it back first
        move->DoRestart();
        moveY->DoRestart();
        if (!c.isFrom) {
            EXPECT_FLOAT_EQ(deck->transform().position().y, 10);
        }
        run.Run(1.2);
        EXPECT_NEAR(deck->transform().position().y, c.endY, 1e-3);
        EXPECT_NEAR(deckY->transform().position().y, c.endY, 1e-3);
        EXPECT_FLOAT_EQ(deck->transform().position().x, 3);
        EXPECT_FLOAT_EQ(deck->transform().position().z, 7);
    }
}

TEST(MountainPieces, VolumesFireOnTheirSideOfThePassAndOnlyForThePlayer) {
    GameRun run;
    int entered = 0, left = 0;
    auto* enter = Volume(run, "Enter", {0, 0, 0})->AddComponent<Moving_Object>();
    enter->onTriggerEvent.push_back([&] { ++entered; });
    auto* exit = Volume(run, "Exit", {0, 0, 20})->AddComponent<Moving_Object>();
    exit->triggerType = TriggerType::Exit;
    exit->onTriggerEvent.push_back([&] { ++left; });
    auto* plane = run.engine->world().Create("Plane");
    plane->SetActive(false);
    Volume(run, "Reveal", {0, 0, 40})->AddComponent<PlaneEnableDisable>()->Plane = plane;

    auto* stranger = Player(run, {0, 0, -10});
    stranger->tag = "Untagged";
    auto* car = Player(run, {0, 0, -10});
    run.Run(0.1);
    MoveTo(run, stranger, {0, 0, 0});
    EXPECT_EQ(entered, 0);
    MoveTo(run, car, {0, 0, 0});
    EXPECT_EQ(entered, 1);
    MoveTo(run, car, {0, 0, 20});
    EXPECT_EQ(left, 0);  // an Exit volume does nothing on the way in
    MoveTo(run, car, {0, 0, 30});
    EXPECT_EQ(left, 1);
    MoveTo(run, car, {0, 0, 40});
    EXPECT_TRUE(plane->activeSelf());
    MoveTo(run, car, {0, 0, 60});
    EXPECT_TRUE(plane->activeSelf());  // nothing hides it again
}

TEST(MountainPieces, ARampFlipsUpWhenThePlayerEntersItsVolume) {
    GameRun run;
    auto* volume = Volume(run, "RampFlip", {0, 0, 0});
    volume->AddComponent<RampFlip>();
    auto* hinge = run.engine->world().Create("Hinge", &volume->transform());
    hinge->transform().SetLocalEulerAngles({20, 0, 0});
    auto* anim = hinge->AddComponent<eng::AnimationPlayer>();
    anim->AddState("Ramp", 0.5f).Rotation({{0, {20, 0, 0}}, {0.5f, {0, 0, 0}}});
    anim->SetEnabled(false);
    auto* car = Player(run, {0, 0, -10});
    run.Run(0.5);
    EXPECT_NEAR(hinge->transform().localEulerAngles().x, 20, 1e-3);
    MoveTo(run, car, {0, 0, 0});
    EXPECT_TRUE(anim->IsInState("Ramp"));
    run.Run(1);
    const float pitch = hinge->transform().localEulerAngles().x;
    EXPECT_NEAR(std::min(pitch, 360 - pitch), 0, 1e-2);
}

// 4 and 20 degrees are left alone, 12 is eased towards level; the vehicle comes into play
// after the leveller started (it finds it then).
TEST(MountainPieces, ThePitchLevellerEasesModeratePitchOfAVehicleSpawnedLater) {
    GameRun run;
    auto& w = run.engine->world();
    w.Create("Leveller")->AddComponent<playerSmoothRotationHandler>();
    run.Run(0.1);
    auto* car = w.Create("Car");
    car->tag = "Player";
    for (float pitch : {4.0f, 20.0f, 12.0f}) {
        SCOPED_TRACE(pitch);
        car->transform().SetRotation(eng::Quaternion::Euler(pitch, 30, 0));
        run.Run(0.5);
        const float now = car->transform().localEulerAngles().x;
        if (pitch == 12.0f) {
            EXPECT_LT(now, 12 * 0.7f);
            EXPECT_NEAR(car->transform().eulerAngles().y, 30, 0.5f);
        } else {
            EXPECT_NEAR(now, pitch, 1e-3);
        }
    }
}
