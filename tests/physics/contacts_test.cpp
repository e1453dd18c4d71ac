// Trigger and collision callbacks after the step; exits when a collider inside goes away.
#include <functional>
#include <string>

#include "engine/physics/physics_access.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vector3;

// A body sliding through a static trigger volume, with friction-free travel (no gravity).
class TriggerPass : public PhysicsFixture {
protected:
    // The base SetUp must run first, since it provides the physics pointer and the world used
    // here. The gate is a 1 m thick slab around the origin, and the mover is parked 6 m to its
    // side, so nothing touches until a test places the mover.
    void SetUp() override {
        PhysicsFixture::SetUp();
        physics->SetGravity({0, 0, 0});
        gate = Box("Gate", {0, 0, 0}, {4, 4, 1}, true);
        gateLog = gate->AddComponent<ContactLog>();
        mover = DynamicBox("Mover", {-6, 0, 0});
        moverLog = mover->gameObject().AddComponent<ContactLog>();
    }
    eng::GameObject* gate = nullptr;
    ContactLog* gateLog = nullptr;
    eng::Rigidbody* mover = nullptr;
    ContactLog* moverLog = nullptr;
};

// At 6 m/s from z = -6 the body is in the middle of the gate after 1 s and at z = 12 after 3 s, so
// the first check falls while it is inside and the second once it is well clear. Comparing the
// whole log also catches repeated, misordered or collision events.
TEST_F(TriggerPass, StaticTriggerSeesADynamicBodyOnceInOnceOut) {
    mover->transform().SetPosition({0, 0, -6});
    mover->SetVelocity({0, 0, 6});
    Run(1.0);
    EXPECT_EQ(gateLog->lines, (std::vector<std::string>{"TriggerEnter:Mover"}));
    Run(2.0);
    EXPECT_EQ(gateLog->lines,
              (std::vector<std::string>{"TriggerEnter:Mover", "TriggerExit:Mover"}));
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
    EXPECT_TRUE(gateLog->started);
    // With gravity off nothing else acts on the body, so a loss of speed here would mean the
    // trigger had answered like a solid box.
    EXPECT_NEAR(mover->velocity().z, 6, 1e-3f) << "a trigger does not push";
}

// The body is put inside before the first step and left there at rest. Steps that find the same
// overlap again must not add events.
TEST_F(TriggerPass, StayingInsideReportsNoMoreEnters) {
    mover->transform().SetPosition({0, 0, 0});
    Run(3.0);
    EXPECT_EQ(gateLog->triggerEnters, 1);
    EXPECT_EQ(gateLog->triggerExits, 0);
}

// A collider inside the volume that goes away (in each way the game does it) is reported
// leaving, once, to both sides.
TEST_F(TriggerPass, ExitIsReportedWhenTheColliderInsideGoesAway) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; all they
        // need comes in as arguments.
        void (*leave)(eng::World&, eng::Rigidbody&);
    };
    const Case cases[] = {
        {"collider disabled",
         [](eng::World&, eng::Rigidbody& rb) {
             // The object and its Rigidbody stay active here, so the exit has to follow from the
             // collider's own state.
             rb.GetComponent<eng::BoxCollider>()->SetEnabled(false);
         }},
        {"object deactivated",
         [](eng::World&, eng::Rigidbody& rb) { rb.gameObject().SetActive(false); }},
        {"object destroyed",
         [](eng::World& w, eng::Rigidbody& rb) { w.Destroy(&rb.gameObject()); }},
        {"collider destroyed",
         [](eng::World& w, eng::Rigidbody& rb) { w.Destroy(rb.GetComponent<eng::BoxCollider>()); }},
    };
    // Each case gets its own spot 20 m further along z, so what one case leaves behind cannot
    // enter the next 3 m zone.
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rb = DynamicBox(std::string("In") + c.name, {0, 0, z});
        auto* trigger = Box("Zone", {0, 0, z}, {3, 3, 3}, true);
        auto* log = trigger->AddComponent<ContactLog>();
        z += 20;
        Run(0.2);
        // An exit can only follow an enter, so a missed enter stops the test here and is not
        // mistaken for a missing exit.
        ASSERT_EQ(log->triggerEnters, 1);
        // Do not use rb after this call: one of the cases destroys its object. The checks below
        // read the log on the zone, which survives in each case.
        c.leave(world(), *rb);
        Run(0.5);
        EXPECT_EQ(log->triggerExits, 1);
        EXPECT_EQ(log->triggerEnters, 1);
    }
}

TEST_F(TriggerPass, DisabledTriggerReportsNothingUntilEnabledAgain) {
    gate->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    mover->transform().SetPosition({0, 0, 0});
    Run(0.5);
    EXPECT_EQ(gateLog->triggerEnters, 0);
    // The body has not moved since it was placed inside. Enabling the trigger around it must count
    // as a new contact, not as one that was already known.
    gate->GetComponent<eng::BoxCollider>()->SetEnabled(true);
    Run(0.5);
    EXPECT_EQ(gateLog->triggerEnters, 1);
}

// What is disabled is the listening component, not the gate's collider. The overlap is still
// found, which the mover's log proves, so the gate's empty log means that the callback was held
// back.
TEST_F(TriggerPass, DisabledReceiverGetsNoCallback) {
    gateLog->SetEnabled(false);
    mover->transform().SetPosition({0, 0, 0});
    Run(0.5);
    EXPECT_EQ(gateLog->triggerEnters, 0);
    EXPECT_EQ(moverLog->triggerEnters, 1);
}

TEST_F(TriggerPass, KinematicBodyMovedThroughATriggerIsSeen) {
    mover->SetIsKinematic(true);
    mover->transform().SetPosition({0, 0, 0.2f});
    Run(0.2);
    EXPECT_EQ(gateLog->triggerEnters, 1);
    // The body jumps straight to z = 10, while the gate ends at z = 0.5. The exit has to come from
    // the overlap being gone at the next step, as no velocity carries the body out.
    mover->transform().SetPosition({0, 0, 10});
    Run(0.2);
    EXPECT_EQ(gateLog->triggerExits, 1);
}

// A trigger made during a physics step (by a FixedUpdate) reports its first contact in that
// same step: the receiver's Start must have run first.
TEST_F(PhysicsFixture, FirstContactComesAfterTheReceiversStart) {
    physics->SetGravity({0, 0, 0});
    DynamicBox("Crate", {0, 0, 0});
    // Both callbacks write to one list, so the list shows their order. They use the pointer
    // unchecked: the spawner has to set it right after AddComponent, before either of them runs.
    struct Order : eng::Component {
        std::vector<std::string>* lines = nullptr;
        void Start() override { lines->push_back("Start"); }
        void OnTriggerEnter(eng::Collider&) override { lines->push_back("Enter"); }
    };
    // The spawner owns the list the zone writes to, so it must live as long as the zone's
    // callbacks can come. The done flag limits it to one zone; without it each further step would
    // add another, with its own lines.
    struct Spawner : eng::Component {
        std::vector<std::string> lines;
        bool done = false;
        void FixedUpdate() override {
            if (done) return;
            done = true;
            auto* zone = world().Create("Zone");
            auto* c = zone->AddComponent<eng::BoxCollider>();
            c->size = {3, 3, 3};
            c->isTrigger = true;
            zone->AddComponent<Order>()->lines = &lines;
        }
    };
    auto* spawner = world().Create("Spawner")->AddComponent<Spawner>();
    Run(0.2);
    EXPECT_EQ(spawner->lines, (std::vector<std::string>{"Start", "Enter"}));
}

// Collider fields and layers edited while the game runs apply from the next step.
TEST_F(PhysicsFixture, ColliderEditsApplyAtTheNextStep) {
    struct Case {
        const char* name;
        void (*edit)(eng::GameObject& floor);
    };
    const Case cases[] = {
        {"floor made a trigger",
         [](eng::GameObject& f) { f.GetComponent<eng::BoxCollider>()->isTrigger = true; }},
        {"floor shrunk away",
         [](eng::GameObject& f) {
             // The crate stands 0.5 m to the side of the floor's centre. A floor 0.1 m wide no
             // longer reaches under the crate's middle, so the crate tips off.
             f.GetComponent<eng::BoxCollider>()->size = {0.1f, 1, 0.1f};
         }},
        {"floor moved down",
         [](eng::GameObject& f) {
             f.transform().SetPosition({0, -20, 0});
         }},
        {"floor on an ignored layer", [](eng::GameObject& f) { f.SetLayer(12); }},
    };
    // The layer pair is ignored before any floor exists. What the last case tests is therefore the
    // floor's change of layer, not a change of the ignore table.
    physics->IgnoreLayerCollision(0, 12, true);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* floor = Box("Floor", {x, -0.5f, 0}, {4, 1, 4});
        auto* crate = DynamicBox("Crate", {x + 0.5f, 0.5f, 0});
        x += 50;
        Run(1.0);
        // The crate must first be held, its centre half a metre above the floor's top at y = 0.
        // Otherwise the fall below would not show that the edit caused it.
        ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
        c.edit(*floor);
        Run(1.0);
        EXPECT_LT(crate->transform().position().y, -1.0f);
    }
}

// Neither box has a Rigidbody. The wall sits fully inside the zone, so an overlap exists and its
// absence from the log is due to both sides being static.
TEST_F(PhysicsFixture, StaticGeometryInsideATriggerIsNotReported) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* log = zone->AddComponent<ContactLog>();
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Run(0.5);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PhysicsFixture, LandingReportsOneCollisionEnterWithUpwardNormals) {
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* crate = DynamicBox("Crate", {0, 3, 0});
    auto* log = crate->gameObject().AddComponent<ContactLog>();
    Run(3.0);
    // The whole log is compared after 3 s, so a bounce or the settling of the crate must not show
    // up as extra exits and enters.
    ASSERT_EQ(log->lines, (std::vector<std::string>{"CollisionEnter:Ground"}));
    EXPECT_EQ(groundLog->lines, (std::vector<std::string>{"CollisionEnter:Crate"}));
    // Each side gets its own view of the collision. In the crate's record the rigidbody is that of
    // the other object, and the normals point towards the crate.
    const eng::Collision& c = log->lastCollision;
    EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
    ASSERT_FALSE(c.contacts.empty());
    for (const auto& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "from the ground towards the crate";
        EXPECT_NEAR(p.point.y, 0, 0.05f);
    }
    EXPECT_LT(c.relativeVelocity.y, -1.0f) << "it was falling";
    // The same contact told to the ground has its normal turned round: -1 here against +1 in the
    // crate's record.
    EXPECT_NEAR(groundLog->lastCollision.contacts.front().normal.y, -1, 1e-3f);

    // Lifted away: one exit each.
    crate->transform().SetPosition({0, 10, 0});
    // Clearing the velocity lets the crate start from rest at 10 m. In 0.1 s it cannot come down
    // again, so the exit is the last event.
    crate->SetVelocity({0, 0, 0});
    Run(0.1);
    EXPECT_EQ(log->collisionExits, 1);
    EXPECT_EQ(groundLog->collisionExits, 1);
}

// A crate asleep on the ground still touches it: no event while it sleeps, whether or not
// anything else moves meanwhile, then one exit when the ground goes or the crate is lifted,
// and one enter when it lands again. Its contacts are not read again while it sleeps; read
// anyway, they are the same.
TEST_F(PhysicsFixture, ACrateAsleepOnTheGroundTouchesItUntilTheGroundGoesOrItIsLifted) {
    enum class Ends { GroundDestroyed, GroundSwitchedOff, CrateLifted };
    struct Case {
        Ends ends;
        bool somethingMoves;  // a ball flies far away all along: the world is never at rest
    } cases[] = {{Ends::GroundDestroyed, false},
                 {Ends::GroundSwitchedOff, true},
                 {Ends::CrateLifted, false},
                 {Ends::CrateLifted, true}};
    // This makes the contacts kept for sleeping bodies be read again and compared. It stays on for
    // all the cases, and the counts at the end of the test cover them together.
    eng::PhysicsAccess::CrossCheckRestingContacts(*physics, true);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ends) << " " << c.somethingMoves);
        // The position advances x first, and the crate and ball then use the new value. Grounds 10
        // m wide at 20 m steps leave 10 m between neighbours.
        auto* ground = Box("Ground", {x += 20, -0.5f, 0}, {10, 1, 10});
        auto* groundLog = ground->AddComponent<ContactLog>();
        auto* crate = DynamicBox("Crate", {x, 0.5f, 0});
        auto* log = crate->gameObject().AddComponent<ContactLog>();
        eng::Rigidbody* ball = nullptr;
        if (c.somethingMoves) {
            ball = DynamicBox("Ball", {x, 50, 0}, {0.2f, 0.2f, 0.2f});
            // Without gravity the ball drifts 50 m above the ground, touching nothing. Its speed
            // keeps it awake, which is all it is there for.
            ball->SetUseGravity(false);
            ball->SetVelocity({0, 0, 3});
        }
        Run(3.5);
        ASSERT_TRUE(crate->IsSleeping());
        // The counter runs on through the whole test, so the next second is measured as a
        // difference. A step counts as resting when nothing in the world is awake: all 50 steps of
        // that second without the ball, none with it.
        const uint64_t restingBefore = eng::PhysicsAccess::Resting(*physics).restingSteps;
        Run(1.0);
        const uint64_t restingSteps =
            eng::PhysicsAccess::Resting(*physics).restingSteps - restingBefore;
        if (c.somethingMoves)
            EXPECT_EQ(restingSteps, 0u) << "the ball is awake";
        else
            EXPECT_EQ(restingSteps, 50u) << "nothing awake";
        EXPECT_TRUE(crate->IsSleeping());
        EXPECT_EQ(log->lines, (std::vector<std::string>{"CollisionEnter:Ground"}));
        EXPECT_EQ(groundLog->lines, (std::vector<std::string>{"CollisionEnter:Crate"}));

        // The first two endings take the ground away without touching the crate, so the exit must
        // be reported for a body that was asleep. The third one sets the crate itself moving.
        switch (c.ends) {
            case Ends::GroundDestroyed:
                world().Destroy(ground);
                break;
            case Ends::GroundSwitchedOff:
                ground->SetActive(false);
                break;
            case Ends::CrateLifted:
                // VelocityChange gives 6 m/s whatever the mass. With gravity near 9.8 m/s² the
                // crate is in the air for about 1.2 s: still up after the 0.2 s below, and down
                // again well within the 3 s that follow.
                crate->AddForce({0, 6, 0}, eng::ForceMode::VelocityChange);
                break;
        }
        Run(0.2);
        EXPECT_EQ(log->lines,
                  (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground"}));
        // The ground's log is read in this branch because the ground still exists here. When the
        // ground was destroyed, its log went with it.
        if (c.ends == Ends::CrateLifted) {
            Run(3.0);
            EXPECT_EQ(log->lines,
                      (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground",
                                                "CollisionEnter:Ground"}));
            EXPECT_EQ(groundLog->collisionEnters, 2);
            EXPECT_EQ(groundLog->collisionExits, 1);
        }
        // The ball has to go, and so does a crate left falling: an awake body would spoil the next
        // case's count of 50 resting steps. The ground is skipped if the case has already
        // destroyed it.
        if (ball) world().Destroy(&ball->gameObject());
        world().Destroy(&crate->gameObject());
        if (c.ends != Ends::GroundDestroyed) world().Destroy(ground);
        Run(0.1);
    }
    const auto counts = eng::PhysicsAccess::Resting(*physics);
    // Some contacts must really have been reused, or the check for zero differences would pass
    // without having compared anything.
    EXPECT_GT(counts.reusedManifolds, 100u);
    EXPECT_EQ(counts.differingManifolds, 0u);
}

// The car has the body but no collider, and its child has the collider but no body. One landing
// has to reach both objects, once each.
TEST_F(PhysicsFixture, CallbacksReachTheBodyObjectOfAChildCollider) {
    Ground();
    auto* car = world().Create("Car");
    car->transform().SetPosition({0, 2, 0});
    car->AddComponent<eng::Rigidbody>();
    auto* carLog = car->AddComponent<ContactLog>();
    auto* shell = world().Create("Shell", &car->transform());
    shell->AddComponent<eng::BoxCollider>();
    auto* shellLog = shell->AddComponent<ContactLog>();
    Run(2.0);
    EXPECT_EQ(carLog->collisionEnters, 1);
    EXPECT_EQ(shellLog->collisionEnters, 1);
}

TEST_F(PhysicsFixture, IgnoredLayersPassThroughEachOther) {
    auto* ground = Ground();
    ground->SetLayer(9);
    auto* ghost = DynamicBox("Ghost", {0, 2, 0});
    ghost->gameObject().SetLayer(8);
    auto* solid = DynamicBox("Solid", {5, 2, 0});
    // The rule is set after the boxes were made and given their layers. It is then read back with
    // the layers swapped, because the order of the pair must not matter.
    eng::Physics::IgnoreLayerCollision(8, 9, true);
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(9, 8));
    Run(1.5);
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    // The second box stays off the ignored layer and lands on the same ground, which shows that
    // the ground is still solid for others.
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, RaycastHitsTheGroundAtTheRightDistance) {
    auto* ground = Ground();
    ground->SetLayer(3);
    auto hit = eng::Physics::Raycast({1, 10, 2}, {0, -1, 0}, 100, eng::LayerMask::Of(3));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    EXPECT_EQ(hit->collider, ground->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(hit->transform(), &ground->transform());

    // The ray is the same as above, with 10 m to the ground on layer 3, and just its length and
    // mask change. A length of 9.9 m ends 10 cm short.
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        bool hits;
    };
    const Case cases[] = {
        {"too short", 9.9f, eng::LayerMask::Of(3), false},
        {"other layer only", 100, eng::LayerMask::Of(4), false},
        {"every layer", 100, eng::LayerMask::kAll, true},
        {"ignore-raycast layer excluded", 100, eng::LayerMask::kDefaultRaycastLayers, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::Physics::Raycast({1, 10, 2}, {0, -1, 0}, c.maxDistance, c.mask).has_value(),
                  c.hits)
            << c.name;
}

// Level floors are boxes hundreds of metres wide: a wheel ray must still land on them.
TEST_F(PhysicsFixture, RaycastIsExactOnVeryLargeBoxes) {
    // Each floor lies 50 m below the one before. The short rays start just above the newest
    // floor's top, so the earlier floors, all higher up, cannot be hit.
    float y = 0;
    for (float size : {10.0f, 400.0f, 3000.0f, 20000.0f}) {
        SCOPED_TRACE(size);
        Box("Floor", {0, y - 0.5f, 0}, {size, 1, size});
        for (float x : {-0.8f, 0.8f, 3.3f}) {
            // The ray starts 0.63 m above the floor and is 0.66 m long. An error of more than 3 cm
            // would lose the hit altogether, and the check below allows 2 mm.
            auto hit = eng::Physics::Raycast({x, y + 0.63f, 1.35f}, {0, -1, 0}, 0.66f);
            ASSERT_TRUE(hit) << x;
            EXPECT_NEAR(hit->distance, 0.63f, 0.002f) << x;
            EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
        }
        y -= 50;
    }
}

TEST_F(PhysicsFixture, RaycastSeesObjectsPlacedThisFrameAndBodiesChildren) {
    Ground();
    auto* crate = DynamicBox("Crate", {0, 5, 0});
    // Not stepped yet: the query still sees it where the transform says.
    auto hit = eng::Physics::Raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, crate);
    // The 1 m crate centred at y = 5 has its top at 5.5, and 20 - 5.5 = 14.5.
    EXPECT_NEAR(hit->distance, 14.5f, 1e-3f);
}

// Queries between steps skip the walk over the poses while nothing has moved: each change made
// between two rays of one frame (a static piece moved, a parent moved under a body, a shape
// edited, a piece's parents moved or changed, however deep it sits) must still be seen by the
// next ray.
TEST_F(PhysicsFixture, BackToBackRaysSeeWhatChangedBetweenThem) {
    Ground();
    auto* slab = Box("Slab", {0, 2, 0}, {2, 1, 2});
    auto* carrier = world().Create("Carrier");
    auto* crate = DynamicBox("Crate", {10, 5, 0});
    crate->transform().SetParent(&carrier->transform());
    // A static plank two levels down, and a piece nine levels down.
    auto* yard = world().Create("Yard");
    auto* shelf = world().Create("Shelf");
    shelf->transform().SetParent(&yard->transform());
    auto* plank = Box("Plank", {-10, 3, 0}, {2, 1, 2});
    plank->transform().SetParent(&shelf->transform());
    eng::GameObject* deepRoot = world().Create("Deep0");
    eng::GameObject* under = deepRoot;
    // This builds a chain from Deep0 to Deep8, each the child of the one before, and the box goes
    // under the last. A change at the root has nine levels to travel.
    for (int i = 1; i < 9; ++i) {
        auto* next = world().Create("Deep" + std::to_string(i));
        next->transform().SetParent(&under->transform());
        under = next;
    }
    Box("Deep", {-20, 4, 0}, {2, 1, 2})->transform().SetParent(&under->transform());
    struct Case {
        const char* change;
        // This is a std::function because the lambdas capture the objects above by reference,
        // which a plain function pointer cannot do.
        std::function<void()> make;
        eng::Vector3 from;
        float distance;  // down to the first hit
    };
    // The cases build on each other, so their order matters. The slab's top goes from 2.5 to 6.5
    // when it is raised and to 8.5 when it grows to 5 m high, giving 17.5, 13.5 and 11.5 m from y
    // = 20.
    const Case cases[] = {
        {"nothing", [] {}, {0, 20, 0}, 17.5f},
        {"the static slab raised",
         [&] {
             slab->transform().SetPosition({0, 6, 0});
         },
         {0, 20, 0},
         13.5f},
        {"the slab grown",
         [&] {
             slab->GetComponent<eng::BoxCollider>()->size = {2, 5, 2};
         },
         {0, 20, 0},
         11.5f},
        {"the body's parent moved",
         [&] {
             carrier->transform().SetPosition({0, 0, 20});
         },
         {10, 20, 20},
         14.5f},
        {"the plank's grandparent raised",
         [&] {
             yard->transform().SetPosition({0, 4, 0});
         },
         {-10, 20, 0},
         12.5f},
        {"the plank given to another parent, its old grandparent moved",
         [&] {
             // The plank keeps its place in the world when it changes parents, with its top at
             // 7.5. Moving the yard afterwards must not take it along, so the distance stays 12.5.
             plank->transform().SetParent(&carrier->transform());
             yard->transform().SetPosition({0, -4, 0});
         },
         {-10, 20, 0},
         12.5f},
        {"the plank's new parent raised",
         [&] {
             // The carrier already stands at z = 20 from an earlier case. Keeping that z makes
             // this a pure lift of 2 m, which takes the plank's top to 9.5.
             carrier->transform().SetPosition({0, 2, 20});
         },
         {-10, 20, 0},
         10.5f},
        {"the deep piece's root raised",
         [&] {
             deepRoot->transform().SetPosition({0, 3, 0});
         },
         {-20, 20, 0},
         12.5f},
        {"the deep piece's fifth parent raised",
         [&] {
             // SetPosition works in world space. Deep4 already stands at y = 3 since the root was
             // raised, so this lifts the piece by 2 m, not 5: its top goes from 7.5 to 9.5.
             deepRoot->transform().Find("Deep1/Deep2/Deep3/Deep4")->SetPosition({0, 5, 0});
         },
         {-20, 20, 0},
         10.5f},
    };
    for (const Case& c : cases) {
        // A ray elsewhere first: the poses are synced, then the change comes before the next.
        auto before = eng::Physics::Raycast({30, 20, 30}, {0, -1, 0});
        ASSERT_TRUE(before) << c.change;
        EXPECT_NEAR(before->distance, 20, 1e-3f) << c.change;
        // No physics step runs anywhere in this test, so the second ray has to notice the change
        // by itself.
        c.make();
        auto hit = eng::Physics::Raycast(c.from, {0, -1, 0});
        ASSERT_TRUE(hit) << c.change;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.change;
    }
}

TEST_F(PhysicsFixture, RaycastAllListsEveryColliderNearestFirstAndTriggersOnRequest) {
    Ground();
    Box("Water", {0, 1, 0}, {4, 1, 4}, true)->SetLayer(4);
    Box("Roof", {0, 5, 0}, {4, 1, 4});
    // Called without options, the query lists triggers too, so the water counts. The tops met on
    // the way down are at 5.5, 1.5 and 0.
    auto all = eng::Physics::RaycastAll({0, 10, 0}, {0, -1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name, "Roof");
    EXPECT_EQ(all[1].collider->gameObject().name, "Water");
    EXPECT_EQ(all[2].collider->gameObject().name, "Ground");
    auto solid =
        eng::Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, eng::Physics::kInfinity,
                                 eng::LayerMask::kAll, eng::QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 2u);
    // This ray starts under the roof and is limited to the water's layer. A single Raycast also
    // reports triggers by default: 3 - 1.5 = 1.5 m to the water's top.
    auto water = eng::Physics::Raycast({0, 3, 0}, {0, -1, 0}, 10, eng::LayerMask::Of(4));
    ASSERT_TRUE(water);
    EXPECT_NEAR(water->distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsFixture, TriangleMeshAndHullCollidersAreSolid) {
    // A 20 m square of two triangles, and a wedge hull on it.
    auto* floor = world().Create("Floor");
    // The indices are wound so that the cross product of each triangle's edges points up, towards
    // the falling crate.
    floor->AddComponent<eng::MeshCollider>()->SetTriangleMesh(
        {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    auto* wedge = world().Create("Wedge");
    wedge->transform().SetPosition({5, 0, 0});
    // The hull is given as points alone. Its top rises from y = 0 at z = -2 to y = 2 at z = 2, so
    // at z = 1 it is 3/4 * 2 = 1.5 high.
    wedge->AddComponent<eng::MeshCollider>()->SetConvexHull(
        {{-1, 0, -2}, {1, 0, -2}, {-1, 0, 2}, {1, 0, 2}, {-1, 2, 2}, {1, 2, 2}});
    auto* crate = DynamicBox("Crate", {0, 3, 0});
    Run(2.0);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.06f);
    auto hit = eng::Physics::Raycast({5, 10, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 0.06f) << "on the wedge's slope, 3/4 of the way up";
    // The slope climbs 2 m over 4 m, so its normal is about (0, 0.89, -0.45), leaning back towards
    // the low end. Both limits leave room around that.
    EXPECT_GT(hit->normal.y, 0.8f);
    EXPECT_LT(hit->normal.z, -0.3f);
}

}  // namespace
}  // namespace physics_test
