// Bodies falling, resting, kinematic and gravity switches, forces and drag.
#include "engine/physics/joint.h"
#include "physics_fixture.h"
#include "support/headless_engine.h"

namespace physics_test {
namespace {

using eng::Vector3;

TEST_F(PhysicsFixture, BodyFallsAndRestsOnTheGround) {
    Ground();
    auto* rb = DynamicBox("Crate", {0, 5, 0});
    Run(0.5);
    EXPECT_LT(rb->transform().position().y, 4.0f) << "it falls";
    EXPECT_LT(rb->velocity().y, -1.0f);
    Run(3.0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f)
        << "resting on the ground, half its height up";
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST(PhysicsSystemLate, SystemAddedAfterTheSceneTakesItsBodiesIn) {
    eng::Engine e(test_support::HeadlessOptions(FreshDir("late")));
    eng::Rigidbody* rb = nullptr;
    e.scenes().SetBuildEntry(0, "Late", [&](eng::SceneBuild& b) {
        auto* ground = b.world().Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->size = {50, 1, 50};
        auto* crate = b.world().Create("Crate");
        crate->transform().SetPosition({0, 3, 0});
        crate->AddComponent<eng::BoxCollider>();
        rb = crate->AddComponent<eng::Rigidbody>();
    });
    e.scenes().LoadImmediately(0);
    e.AddSystem<eng::PhysicsSystem>();
    e.RunFor(3.0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, FreeFallFollowsGravity) {
    auto* rb = DynamicBox("Ball", {0, 100, 0});
    Run(1.0);  // 50 steps of 0.02 s
    float t = physics->stepCount() * 0.02f;
    EXPECT_NEAR(rb->velocity().y, -9.81f * t, 0.05f);
    EXPECT_NEAR(rb->transform().position().y, 100 - 0.5f * 9.81f * t * t, 0.3f);
}

// The game's uses: a prop parked kinematic until a trigger turns gravity on; a ball that
// waits in place until it is hit.
TEST_F(PhysicsFixture, KinematicAndGravitySwitchesAsTheGameUsesThem) {
    Ground();
    auto* prop = DynamicBox("Prop", {0, 5, 0});
    prop->SetIsKinematic(true);
    prop->SetUseGravity(false);
    Run(1.0);
    EXPECT_FLOAT_EQ(prop->transform().position().y, 5.0f) << "parked: no fall";

    prop->SetIsKinematic(false);
    Run(0.2);
    EXPECT_FLOAT_EQ(prop->transform().position().y, 5.0f) << "no gravity yet: it floats";
    prop->SetUseGravity(true);
    Run(2.0);
    EXPECT_NEAR(prop->transform().position().y, 0.5f, 0.05f) << "falls once gravity is on";

    // Made kinematic again, it no longer reacts to a hit.
    prop->SetIsKinematic(true);
    auto* ball = DynamicBox("Ball", {-5, 0.5f, 0});
    ball->SetVelocity({10, 0, 0});
    Run(1.5);
    EXPECT_NEAR(prop->transform().position().x, 0.0f, 1e-4f);
    EXPECT_LT(ball->transform().position().x, -0.9f) << "the ball stopped at the parked prop";
}

TEST_F(PhysicsFixture, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        eng::ForceMode mode;
        Vector3 push;
        float mass;
        float expectedVx;  // after one step of 0.02 s
    };
    const Case cases[] = {
        {eng::ForceMode::Force, {100, 0, 0}, 2, 100 / 2.0f * 0.02f},
        {eng::ForceMode::Acceleration, {10, 0, 0}, 2, 10 * 0.02f},
        {eng::ForceMode::Impulse, {4, 0, 0}, 2, 2},
        {eng::ForceMode::VelocityChange, {3, 0, 0}, 2, 3},
    };
    physics->SetGravity({0, 0, 0});
    float x = 0;
    for (const Case& c : cases) {
        auto* rb = DynamicBox("Body", {x, 10, 0}, {1, 1, 1}, c.mass);
        x += 10;
        rb->AddForce(c.push, c.mode);
        int before = physics->stepCount();
        while (physics->stepCount() == before) engine->Step(1.0 / 60);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsFixture, RelativeForcePushesAlongTheBodyAxes) {
    physics->SetGravity({0, 0, 0});
    auto* rb = DynamicBox("Car", {0, 0, 0});
    rb->transform().SetRotation(eng::Quaternion::Euler(0, 90, 0));  // forward is +X
    rb->AddRelativeForce({0, 0, 5}, eng::ForceMode::VelocityChange);
    Run(0.1);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
}

TEST_F(PhysicsFixture, ExplosionPushesAwayAndFadesWithDistance) {
    physics->SetGravity({0, 0, 0});
    auto* near = DynamicBox("Near", {2, 0, 0});
    auto* far = DynamicBox("Far", {-6, 0, 0});
    auto* outside = DynamicBox("Outside", {0, 0, 20});
    for (auto* rb : {near, far, outside})
        rb->AddExplosionForce(10, {0, 0, 0}, 10, 0, eng::ForceMode::VelocityChange);
    Run(0.05);
    EXPECT_NEAR(near->velocity().x, 10 * (1 - 2 / 10.0f), 1e-3f);
    EXPECT_NEAR(far->velocity().x, -10 * (1 - 6 / 10.0f), 1e-3f);
    EXPECT_EQ(outside->velocity(), Vector3::zero());
}

TEST_F(PhysicsFixture, LinearDragSlowsABodyDown) {
    physics->SetGravity({0, 0, 0});
    auto* rb = DynamicBox("Sled", {0, 0, 0});
    rb->SetVelocity({20, 0, 0});
    rb->SetDrag(1);
    Run(1.0);
    // 50 steps of v *= 1 - 1 × 0.02.
    EXPECT_NEAR(rb->velocity().x, 20 * std::pow(0.98f, 50), 0.05f);
}

// A crate set down on the ground falls asleep after its sleep delay of stillness, and a
// push wakes it.
TEST_F(PhysicsFixture, ABodyFallsAsleepAfterItsSleepDelay) {
    Ground();
    struct Case {
        float delay;  // seconds; < 0: the default
        float expected;
    } cases[] = {{-1, 2.0f}, {0.5f, 0.5f}, {4, 4.0f}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        auto* rb = DynamicBox("Crate", {x += 3, 0.5f, 0});
        if (c.delay >= 0) rb->SetSleepThresholds(0.3f, 0.5f, c.delay);
        const float start = engine->clock().time();
        float asleepAt = -1;
        while (asleepAt < 0 && engine->clock().time() - start < 6) {
            Run(1.0 / 60);
            if (rb->IsSleeping()) asleepAt = engine->clock().time() - start;
        }
        EXPECT_NEAR(asleepAt, c.expected, 0.1f);
        rb->AddForce({0, 5, 0}, eng::ForceMode::VelocityChange);
        Run(0.1);
        EXPECT_FALSE(rb->IsSleeping());
        EXPECT_GT(rb->transform().position().y, 0.6f) << "awake and moving again";
    }
}

// A ball set rolling on the ground rolls on without rolling friction and stops with it
// (and set after the body exists, the friction still takes hold).
TEST_F(PhysicsFixture, RollingFrictionStopsARollingBall) {
    Ground();
    struct Case {
        float friction;
        bool setLate;  // after the first step, once the body is in the world
        bool stops;
    } cases[] = {{0, false, false}, {0.2f, false, true}, {0.2f, true, true}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.friction << (c.setLate ? " late" : ""));
        auto* go = world().Create("Ball");
        go->transform().SetPosition({0, 0.25f, z += 3});
        go->AddComponent<eng::SphereCollider>()->radius = 0.25f;
        auto* rb = go->AddComponent<eng::Rigidbody>();
        if (!c.setLate) rb->SetRollingFriction(c.friction);
        rb->SetVelocity({3, 0, 0});
        rb->SetAngularVelocity({0, 0, -12});  // rolling at 3 m/s
        Run(0.02);
        if (c.setLate) rb->SetRollingFriction(c.friction);
        EXPECT_FLOAT_EQ(rb->rollingFriction(), c.friction);
        Run(3.0);
        if (c.stops)
            EXPECT_LT(rb->velocity().magnitude(), 0.05f);
        else
            EXPECT_GT(rb->velocity().magnitude(), 2.5f);
    }
}

// A crate pushed along the ground slides v² / (2 μ g), μ the product of the two sides'
// friction (the ground's 0.6), whether set before or after the body is in the world.
TEST_F(PhysicsFixture, FrictionSetsHowFarABodySlides) {
    Ground();
    struct Case {
        float friction;  // < 0: the default
        bool setLate;
    } cases[] = {{-1, false}, {1.0f, false}, {1.0f, true}, {0.3f, false}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.friction << (c.setLate ? " late" : ""));
        auto* rb = DynamicBox("Crate", {0, 0.25f, z += 3}, {1, 0.5f, 1});
        if (c.friction >= 0 && !c.setLate) rb->SetFriction(c.friction);
        Run(0.02);
        if (c.friction >= 0 && c.setLate) rb->SetFriction(c.friction);
        const float friction = c.friction >= 0 ? c.friction : 0.6f;
        EXPECT_FLOAT_EQ(rb->friction(), friction);
        const float x0 = rb->transform().position().x;
        rb->SetVelocity({4, 0, 0});
        Run(3.0);
        EXPECT_LT(rb->velocity().magnitude(), 0.05f) << "stopped";
        const float expected = 16 / (2 * friction * 0.6f * 9.81f);
        EXPECT_NEAR(rb->transform().position().x - x0, expected, expected * 0.1f);
    }
}

// A ball hangs by a joint 1 m below a fixed hook; when either of the two, or some other body,
// leaves the world and comes back, the joint holds it again.
TEST_F(PhysicsFixture, AJointHoldsAgainAfterABodyLeavesAndReturns) {
    enum class Leaves { None, Ball, Hook, Other };
    float x = 0;
    for (Leaves leaves : {Leaves::None, Leaves::Ball, Leaves::Hook, Leaves::Other}) {
        SCOPED_TRACE(static_cast<int>(leaves));
        auto* hook = DynamicBox("Hook", {x += 5, 5, 0}, {0.2f, 0.2f, 0.2f});
        hook->SetIsKinematic(true);
        auto* ball = world().Create("Ball");
        ball->transform().SetPosition({x, 4, 0});
        ball->AddComponent<eng::SphereCollider>()->radius = 0.1f;
        ball->AddComponent<eng::Rigidbody>();
        auto* joint = ball->AddComponent<eng::Joint>();
        joint->connectedBody = hook;
        joint->anchor = {0, 1, 0};  // at the hook
        auto* other = DynamicBox("Other", {x, 20, 5});
        other->SetUseGravity(false);
        Run(0.5);
        ASSERT_TRUE(joint->built());
        eng::GameObject* away = leaves == Leaves::Ball    ? ball
                                : leaves == Leaves::Hook  ? &hook->gameObject()
                                : leaves == Leaves::Other ? &other->gameObject()
                                                          : nullptr;
        if (away) {
            away->SetActive(false);
            Run(0.1);
            away->SetActive(true);
        }
        Run(1.0);  // pulled back onto the joint
        float worst = 0;
        for (int i = 0; i < 50; ++i) {
            Run(0.02);
            const eng::Vector3 below = hook->transform().position() - eng::Vector3(0, 1, 0);
            worst = std::max(worst, (ball->transform().position() - below).magnitude());
        }
        EXPECT_TRUE(joint->built());
        EXPECT_LT(worst, 0.05f) << "hanging on its joint, 1 m below the hook";
    }
}

// Two planks joined end to end lie asleep on the ground. A body leaving the world while they
// sleep (either plank, or another body) is seen: the joint is built again once both planks
// are back (gone for good, it is not built), and then it holds them together when one is
// lifted.
TEST_F(PhysicsFixture, AJointOfSleepingBodiesIsBuiltAgainWhenABodyLeavesAndReturns) {
    Ground();
    enum class Leaves { Own, Connected, Other, ConnectedForGood };
    float z = 0;
    for (Leaves leaves :
         {Leaves::Own, Leaves::Connected, Leaves::Other, Leaves::ConnectedForGood}) {
        SCOPED_TRACE(static_cast<int>(leaves));
        auto* first = DynamicBox("First", {0, 0.1f, z += 5}, {1, 0.2f, 0.3f});
        auto* second = DynamicBox("Second", {1, 0.1f, z}, {1, 0.2f, 0.3f});
        auto* other = DynamicBox("Other", {-10, 0.5f, z});
        auto* joint = second->gameObject().AddComponent<eng::Joint>();
        joint->connectedBody = first;
        joint->type = eng::JointType::Hinge;
        joint->anchor = {-0.5f, 0, 0};  // where the two planks meet
        joint->axis = {0, 0, 1};
        Run(3.0);
        ASSERT_TRUE(joint->built());
        ASSERT_TRUE(first->IsSleeping() && second->IsSleeping());
        eng::GameObject* away = leaves == Leaves::Own     ? &second->gameObject()
                                : leaves == Leaves::Other ? &other->gameObject()
                                                          : &first->gameObject();
        if (leaves == Leaves::ConnectedForGood) {
            world().Destroy(away);
            Run(0.1);
            EXPECT_FALSE(joint->built());
            world().Destroy(&second->gameObject());
            world().Destroy(&other->gameObject());
            continue;
        }
        away->SetActive(false);
        Run(0.1);
        EXPECT_EQ(joint->built(), leaves == Leaves::Other) << "built while both planks are in";
        away->SetActive(true);
        Run(0.1);
        EXPECT_TRUE(joint->built());
        // Lifted by its far end, the second plank brings the first one along.
        second->AddForceAtPosition({0, 4, 0}, second->transform().TransformPoint({0.5f, 0, 0}),
                                   eng::ForceMode::VelocityChange);
        float worst = 0;
        for (int i = 0; i < 25; ++i) {
            Run(0.02);
            worst =
                std::max(worst, (joint->anchorWorld() - joint->connectedAnchorWorld()).magnitude());
        }
        EXPECT_GT(second->transform().position().y, 0.3f) << "lifted";
        EXPECT_LT(worst, 0.05f) << "the planks stay joined";
        for (auto* rb : {first, second, other}) world().Destroy(&rb->gameObject());
        Run(0.05);
    }
}

// Bodies of one family pass through each other and still land on everything else.
TEST_F(PhysicsFixture, BodiesOfOneFamilyNeverTouch) {
    Ground();
    struct Case {
        uint32_t lower, upper;
        float restingHeight;  // of the upper crate's centre
    } cases[] = {{0, 0, 1.5f}, {7, 7, 0.5f}, {7, 8, 1.5f}, {7, 0, 1.5f}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lower << "/" << c.upper);
        auto* lower = DynamicBox("Lower", {x += 3, 0.5f, 0});
        auto* upper = DynamicBox("Upper", {x, 2.5f, 0});
        lower->SetCollisionFamily(c.lower);
        upper->SetCollisionFamily(c.upper);
        Run(2.0);
        EXPECT_NEAR(upper->transform().position().y, c.restingHeight, 0.05f);
        EXPECT_NEAR(lower->transform().position().y, 0.5f, 0.05f) << "on the ground";
    }
}

TEST_F(PhysicsFixture, FrozenAxesDoNotMove) {
    Ground();
    auto* rb = DynamicBox("Slider", {0, 3, 0});
    rb->SetConstraints(eng::kFreezePositionY | eng::kFreezeRotation);
    rb->SetVelocity({2, 0, 0});
    Run(1.0);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 3.0f);
    EXPECT_GT(rb->transform().position().x, 1.5f);
}

TEST_F(PhysicsFixture, KinematicPlatformCarriesWhatRestsOnIt) {
    auto* platform = DynamicBox("Platform", {0, 0, 0}, {6, 0.5f, 6});
    platform->SetIsKinematic(true);
    auto* crate = DynamicBox("Crate", {0, 0.76f, 0});
    Run(0.5);
    float startX = crate->transform().position().x;
    // Moves 2 m/s along x for 2 s, by MovePosition every physics step.
    struct Mover : eng::Component {
        eng::Rigidbody* rb = nullptr;
        void FixedUpdate() override {
            rb->MovePosition(rb->transform().position() + Vector3(2 * 0.02f, 0, 0));
        }
    };
    platform->gameObject().AddComponent<Mover>()->rb = platform;
    Run(2.0);
    float moved = platform->transform().position().x;
    EXPECT_NEAR(moved, 4.0f, 0.15f);
    // Friction takes it up to the platform's speed (it slips a little at the sudden start).
    EXPECT_NEAR(crate->velocity().x, 2.0f, 0.1f);
    EXPECT_GT(crate->transform().position().x - startX, moved - 0.8f);
    EXPECT_NEAR(crate->transform().position().y, 0.75f, 0.05f);
}

// A kinematic body the game places by its transform every frame (an animated limb), far from
// the origin and with its centre of mass off its origin, stays exactly where the game put it:
// the step does not write back the pose it took through the physics.
TEST_F(PhysicsFixture, AKinematicBodyPlacedByItsTransformStaysExactlyWhereTheGamePutIt) {
    auto* rb = DynamicBox("Arm", {3000, 200, -4000}, {0.3f, 1, 0.3f});
    rb->SetIsKinematic(true);
    rb->SetCenterOfMass({0.1f, 0.4f, 0.05f});
    Run(0.1);
    eng::Transform& t = rb->transform();
    for (int i = 0; i < 60; ++i) {
        t.SetPositionAndRotation({3000 + i * 0.013f, 200.07f, -4000 - i * 0.021f},
                                 eng::Quaternion::Euler(i * 3.3f, i * 7.1f, 1.3f));
        const Vector3 p = t.position();
        const eng::Quaternion q = t.rotation();
        engine->Step(1.0 / 50);  // one physics step
        ASSERT_EQ(t.position(), p) << "frame " << i;
        ASSERT_EQ(t.rotation(), q) << "frame " << i;
    }
}

TEST_F(PhysicsFixture, TeleportingADynamicBodyByItsTransformMovesIt) {
    Ground();
    auto* rb = DynamicBox("Crate", {0, 0.5f, 0});
    Run(0.5);
    rb->transform().SetPosition({10, 0.5f, 3});
    Run(0.1);
    EXPECT_NEAR(rb->transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(rb->transform().position().z, 3, 1e-3f);
}

TEST_F(PhysicsFixture, ChildCollidersMoveWithTheParentBody) {
    Ground();
    auto* car = world().Create("Car");
    car->transform().SetPosition({0, 3, 0});
    auto* rb = car->AddComponent<eng::Rigidbody>();
    auto* body = world().Create("Body", &car->transform());
    body->transform().SetLocalPosition({0, 0.5f, 0});
    body->AddComponent<eng::BoxCollider>()->size = {2, 1, 4};
    Run(3.0);
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.05f) << "the child box rests on the ground";
    EXPECT_EQ(body->GetComponent<eng::BoxCollider>()->attachedRigidbody(), rb);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Every shape rests on the ground at its own (scaled, turned, offset) size.
TEST_F(PhysicsFixture, EachShapeRestsAtItsSize) {
    struct Case {
        const char* name;
        void (*make)(eng::GameObject&);
        float restY;  // of the object's origin
    };
    const Case cases[] = {
        {"unit box", [](eng::GameObject& g) { g.AddComponent<eng::BoxCollider>(); }, 0.5f},
        {"tall box",
         [](eng::GameObject& g) {
             g.AddComponent<eng::BoxCollider>()->size = {1, 2, 1};
         },
         1.0f},
        {"box scaled 3 high",
         [](eng::GameObject& g) {
             g.transform().SetLocalScale({1, 3, 1});
             g.AddComponent<eng::BoxCollider>();
         },
         1.5f},
        {"box with its centre raised",
         [](eng::GameObject& g) {
             g.AddComponent<eng::BoxCollider>()->center = {0, 0.5f, 0};
         },
         0.0f},
        {"sphere", [](eng::GameObject& g) { g.AddComponent<eng::SphereCollider>()->radius = 0.7f; },
         0.7f},
        {"sphere scaled twice",
         [](eng::GameObject& g) {
             g.transform().SetLocalScale({2, 2, 2});
             g.AddComponent<eng::SphereCollider>();
         },
         1.0f},
        {"upright capsule", [](eng::GameObject& g) { g.AddComponent<eng::CapsuleCollider>(); },
         1.0f},
        {"capsule lying along x",
         [](eng::GameObject& g) { g.AddComponent<eng::CapsuleCollider>()->direction = 0; }, 0.5f},
        {"hull of a 2 m cube",
         [](eng::GameObject& g) {
             std::vector<Vector3> v;
             for (float x : {-1.f, 1.f})
                 for (float y : {-1.f, 1.f})
                     for (float z : {-1.f, 1.f}) v.push_back({x, y, z});
             g.AddComponent<eng::MeshCollider>()->SetConvexHull(v);
         },
         1.0f},
    };
    Ground();
    float x = 0;
    std::vector<std::pair<const Case*, eng::Rigidbody*>> bodies;
    for (const Case& c : cases) {
        auto* go = world().Create(c.name);
        go->transform().SetPosition({x, 4, 0});
        x += 6;
        c.make(*go);
        bodies.push_back({&c, go->AddComponent<eng::Rigidbody>()});
    }
    Run(4.0);
    for (auto& [c, rb] : bodies) {
        EXPECT_NEAR(rb->transform().position().y, c->restY, 0.06f) << c->name;
        EXPECT_LT(rb->velocity().magnitude(), 0.05f) << c->name;
    }
}

}  // namespace
}  // namespace physics_test
