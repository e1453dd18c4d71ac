// Figures of rigid limbs: six heroes told apart, clips that blend, two-bone IK for hands and
// feet, and the ragdoll: joined limbs that fall, bend the right way and come to rest.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "engine/anim/animation_player.h"
#include "engine/anim/figure.h"
#include "engine/anim/figure_ik.h"
#include "engine/anim/ragdoll.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/rigidbody.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

using eng::Bone;
using eng::Figure;

TEST_F(KitFixture, SixHeroesDifferInTheirLooks) {
    std::set<std::tuple<float, float, float, bool, bool, int, float>> looks;
    std::set<std::string> names;
    for (int i = 0; i < eng::kHeroLookCount; ++i) {
        eng::FigureDesc d = eng::HeroLook(i);
        looks.insert(
            {d.suit.r, d.suit.g, d.suit.b, d.cape, d.helmet, static_cast<int>(d.build), d.height});
        names.insert(d.name);
        Figure* f = eng::MakeFigure(world(), d);
        EXPECT_EQ(f->transform().Find("Hips/Chest/Cape") != nullptr, d.cape) << d.name;
        EXPECT_EQ(f->transform().Find("Hips/Chest/Head/Helmet") != nullptr, d.helmet) << d.name;
        float top = f->bone(Bone::Head)->position().y + 0.25f * d.height / 1.8f;
        EXPECT_NEAR(top, d.height, 0.1f) << d.name << " stands its height";
    }
    EXPECT_EQ(looks.size(), 6u);
    EXPECT_EQ(names.size(), 6u);
    // Not all one build, not all caped, not all helmeted.
    std::set<int> builds;
    int capes = 0, helmets = 0;
    for (int i = 0; i < 6; ++i) {
        builds.insert(static_cast<int>(eng::HeroLook(i).build));
        capes += eng::HeroLook(i).cape;
        helmets += eng::HeroLook(i).helmet;
    }
    EXPECT_EQ(builds.size(), 3u);
    EXPECT_GT(capes, 1);
    EXPECT_LT(capes, 6);
    EXPECT_GT(helmets, 0);
}

TEST_F(KitFixture, ClipsPlayAndCrossFadeBlendsBetweenThem) {
    eng::FigureDesc d;
    d.ragdoll = false;
    Figure* f = eng::MakeFigure(world(), d);
    auto* anim = f->animation();
    Run(0.1);
    EXPECT_EQ(anim->currentState(), "idle");
    for (const char* clip : {"idle", "walk", "run", "jump", "fly", "hover", "ride", "idle1",
                             "idle2", "idle3", "idle4"})
        EXPECT_NE(anim->FindState(clip), nullptr) << clip;
    // The run swings the thighs far; halfway through a fade the swing is partway.
    anim->Play("run");
    Run(0.15);  // a quarter stride: the left thigh at its forward swing
    const eng::Quaternion runThigh = f->bone(Bone::UpperLegL)->localRotation();
    ASSERT_GT(eng::Quaternion::Angle(runThigh, eng::Quaternion::identity()), 30);
    anim->Play("idle");
    Run(0.05);
    anim->Play("run", 0, 0.25f);
    anim->SetTrigger("none");
    anim->CrossFade("ride", 0.4f);
    EXPECT_TRUE(anim->isFading());
    Run(0.2);
    const eng::Quaternion mid = f->bone(Bone::UpperLegL)->localRotation();
    Run(0.4);
    EXPECT_FALSE(anim->isFading());
    const eng::Quaternion ride = f->bone(Bone::UpperLegL)->localRotation();
    const eng::Quaternion start = eng::Quaternion::Euler(-45, 0, 0);  // run's forward swing
    float total = eng::Quaternion::Angle(start, ride);
    ASSERT_GT(total, 20);
    EXPECT_GT(eng::Quaternion::Angle(start, mid), 0.2f * total) << "moved away from the run";
    EXPECT_GT(eng::Quaternion::Angle(mid, ride), 0.2f * total) << "not yet at the ride";
    // The standing heroes' idles are entered by the triggers "1".."4".
    for (int i = 1; i <= 4; ++i) {
        anim->SetTrigger(std::to_string(i));
        Run(0.05);
        EXPECT_EQ(anim->currentState(), "idle" + std::to_string(i));
    }
}

TEST_F(KitFixture, TwoBoneIKPutsHandsAndFeetOnTheirGoals) {
    eng::FigureDesc d;
    d.ragdoll = false;
    Figure* f = eng::MakeFigure(world(), d);
    auto* ik = f->GetComponent<eng::FigureIK>();
    Run(0.1);
    const Vector3 shoulder = f->bone(Bone::UpperArmR)->position();
    const Vector3 footBefore = f->bone(Bone::FootL)->position();
    const float reach =
        (f->bone(Bone::LowerArmR)->position() - shoulder).magnitude() +
        (f->bone(Bone::HandR)->position() - f->bone(Bone::LowerArmR)->position()).magnitude();
    struct Case {
        const char* what;
        Vector3 goal;
        bool reachable;
    };
    const Case cases[] = {
        {"ahead, bent", shoulder + Vector3(0.1f, -0.1f, 0.35f), true},
        {"up high", shoulder + Vector3(0, 0.4f, 0.2f), true},
        {"out of reach", shoulder + Vector3(0, 0, 2.0f), false},
    };
    const eng::Quaternion grip = eng::Quaternion::Euler(0, 30, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ik->SetIKPosition(eng::IKGoal::RightHand, c.goal);
        ik->SetIKPositionWeight(eng::IKGoal::RightHand, 1);
        ik->SetIKRotation(eng::IKGoal::RightHand, grip);
        ik->SetIKRotationWeight(eng::IKGoal::RightHand, 1);
        Run(1.0 / 60);
        const Vector3 hand = f->bone(Bone::HandR)->position();
        if (c.reachable) {
            EXPECT_LT((hand - c.goal).magnitude(), 0.01f);
        } else {
            Vector3 toGoal = (c.goal - shoulder).normalized();
            EXPECT_NEAR((hand - shoulder).magnitude(), reach, 0.01f) << "arm straight";
            EXPECT_GT(eng::Vector3::Dot((hand - shoulder).normalized(), toGoal), 0.999f);
        }
        EXPECT_LT(eng::Quaternion::Angle(f->bone(Bone::HandR)->rotation(), grip), 0.5f);
        // Bone lengths are kept.
        EXPECT_NEAR((f->bone(Bone::LowerArmR)->position() - shoulder).magnitude(),
                    f->limbLength(Bone::UpperArmR), 1e-3f);
    }
    EXPECT_LT((f->bone(Bone::FootL)->position() - footBefore).magnitude(), 1e-4f)
        << "a goal with no weight leaves its limb to the animation";
    // Half weight goes half way.
    const Vector3 goal = shoulder + Vector3(0.1f, -0.1f, 0.35f);
    ik->SetIKPosition(eng::IKGoal::RightHand, goal);
    ik->SetIKPositionWeight(eng::IKGoal::RightHand, 0);
    ik->SetIKRotationWeight(eng::IKGoal::RightHand, 0);
    Run(1.0 / 60);
    const Vector3 animated = f->bone(Bone::HandR)->position();
    ik->SetIKPositionWeight(eng::IKGoal::RightHand, 0.5f);
    Run(1.0 / 60);
    EXPECT_LT((f->bone(Bone::HandR)->position() - (animated + goal) * 0.5f).magnitude(), 0.02f);
}

// The limb that a bone hangs from, and what it may be at most from it.
float GapFromParent(const Figure& f, Bone b, Bone parent) {
    float bind = f.bindPosition(b).magnitude() * f.transform().lossyScale().y;
    float now = (f.bone(b)->position() - f.bone(parent)->position()).magnitude();
    return now - bind;
}

TEST_F(KitFixture, RagdollLimbsFallJoinedBendTheRightWayAndComeToRest) {
    Ground();
    uint32_t lastFamily = 0;
    for (float scale : {1.0f, 0.8f}) {
        SCOPED_TRACE(scale);
        auto* holder = world().Create("Holder");
        holder->transform().SetPosition({scale * 10, 1.5f, 0});
        holder->transform().SetLocalScale({scale, scale, scale});
        holder->transform().SetRotation(eng::Quaternion::Euler(20, 0, 10));
        Figure* f = eng::MakeFigure(world(), eng::HeroLook(0), &holder->transform());
        auto* rag = f->GetComponent<eng::Ragdoll>();
        ASSERT_NE(rag, nullptr);
        Run(0.1);
        ASSERT_EQ(rag->limbs().size(), static_cast<size_t>(eng::kLimbCount));
        ASSERT_EQ(rag->joints().size(), static_cast<size_t>(eng::kLimbCount - 1));
        for (auto* rb : rag->limbs()) EXPECT_TRUE(rb->isKinematic());
        // One family per figure: its limbs never touch each other, but do touch another's.
        for (auto* rb : rag->limbs()) {
            EXPECT_NE(rb->collisionFamily(), 0u);
            EXPECT_EQ(rb->collisionFamily(), rag->limbs().front()->collisionFamily());
        }
        EXPECT_NE(rag->limbs().front()->collisionFamily(), lastFamily);
        lastFamily = rag->limbs().front()->collisionFamily();
        for (auto* c : f->gameObject().GetComponentsInChildren<eng::Collider>(true))
            EXPECT_FALSE(c->enabled());
        f->animation()->Play("run");
        f->transform().SetParent(nullptr, true);
        rag->SetRagdoll(true);
        rag->Throw({0, 0, 3});
        EXPECT_FALSE(f->animation()->enabled());
        const std::pair<Bone, Bone> links[] = {
            {Bone::Chest, Bone::Hips},          {Bone::Head, Bone::Chest},
            {Bone::UpperArmL, Bone::Chest},     {Bone::UpperArmR, Bone::Chest},
            {Bone::LowerArmL, Bone::UpperArmL}, {Bone::LowerArmR, Bone::UpperArmR},
            {Bone::UpperLegL, Bone::Hips},      {Bone::UpperLegR, Bone::Hips},
            {Bone::LowerLegL, Bone::UpperLegL}, {Bone::LowerLegR, Bone::UpperLegR}};
        float worstGap = 0, worstKnee = 0, worstElbow = 0;
        const float hips0 = f->bone(Bone::Hips)->position().y;
        Watch(6, [&] {
            for (auto [b, p] : links) worstGap = std::max(worstGap, GapFromParent(*f, b, p));
            // Knees fold the shin back (+X), elbows the forearm forward (-X): never the other
            // way beyond what a soft limit gives under the body's weight (a hinge set the
            // wrong way round bends 100 degrees and more).
            for (Bone knee : {Bone::LowerLegL, Bone::LowerLegR}) {
                float x = f->bone(knee)->localEulerAngles().x;
                float signedX = x > 180 ? x - 360 : x;
                worstKnee = std::min(worstKnee, signedX);
            }
            for (Bone elbow : {Bone::LowerArmL, Bone::LowerArmR}) {
                float x = f->bone(elbow)->localEulerAngles().x;
                float signedX = x > 180 ? x - 360 : x;
                worstElbow = std::max(worstElbow, signedX);
            }
        });
        EXPECT_LT(worstGap, 0.05f * scale) << "limbs stay joined";
        EXPECT_GT(worstKnee, -20.0f);
        EXPECT_LT(worstElbow, 20.0f);
        EXPECT_LT(rag->maxLimbSpeed(), 0.1f) << "at rest";
        EXPECT_LT(f->bone(Bone::Hips)->position().y, hips0 - 0.3f) << "it fell";
        EXPECT_GT(f->bone(Bone::Hips)->position().y, 0.0f) << "on the ground, not through it";
        // Off again: kinematic, no colliders, the animation resumes the bind lengths.
        rag->SetRagdoll(false);
        Run(0.1);
        for (auto* rb : rag->limbs()) EXPECT_TRUE(rb->isKinematic());
        for (auto [b, p] : links) EXPECT_NEAR(GapFromParent(*f, b, p), 0, 1e-3f);
        world().Destroy(&f->gameObject());
        world().Destroy(holder);
        Run(0.05);
    }
}

// A thrown figure's tumble, watched until every limb sleeps (or 6 s pass).
struct Tumble {
    float worstGap = 0;       // metres: the furthest any joint's two sides came apart
    double asleepAfter = -1;  // seconds; -1: never
};
Tumble ThrowAndWatch(eng::Engine& engine, eng::Ragdoll& rag, const Vector3& velocity,
                     const std::function<void(double)>& each = {}) {
    rag.SetRagdoll(true);
    rag.Throw(velocity);
    Tumble t;
    for (double time = 0; time < 6 && t.asleepAfter < 0; time += 0.02) {
        engine.RunFor(0.02);
        for (auto* j : rag.joints())
            t.worstGap =
                std::max(t.worstGap, (j->anchorWorld() - j->connectedAnchorWorld()).magnitude());
        if (each) each(time);
        const auto limbs = rag.limbs();
        if (std::all_of(limbs.begin(), limbs.end(), [](auto* rb) { return rb->IsSleeping(); }))
            t.asleepAfter = time;
    }
    return t;
}

// A rider thrown off a bike at about 30 km/h tumbles with its limbs on their joints and lies
// still within a few seconds, asleep (awake, a ragdoll costs the physics several cars).
TEST_F(KitFixture, ARiderThrownAt30KmhStaysJoinedAndFallsAsleep) {
    Ground();
    struct Throw {
        eng::Vector3 velocity;  // m/s
    } throws[] = {{{0, 2, 8.3f}}, {{6, 1.5f, -5.5f}}, {{-7.5f, 3, 3}}};
    float x = 0;
    for (const Throw& t : throws) {
        SCOPED_TRACE(::testing::Message() << t.velocity.x << "," << t.velocity.z);
        Figure* f = eng::MakeFigure(world(), eng::RiderLook(0));
        f->transform().SetPosition({x += 40, 1.0f, 0});
        auto* rag = f->GetComponent<eng::Ragdoll>();
        Run(0.1);
        const Tumble tumble = ThrowAndWatch(*engine, *rag, t.velocity);
        // The hardest landings pull a joint some 12 cm apart for a moment, never more.
        EXPECT_LT(tumble.worstGap, 0.15f) << "limbs stay on their joints";
        EXPECT_GT(tumble.asleepAfter, 0.5) << "it tumbled first, and fell asleep (-1: never)";
        EXPECT_LT(tumble.asleepAfter, 4.0) << "asleep within 4 s";
        EXPECT_LT(rag->maxLimbSpeed(), 0.05f);
        world().Destroy(&f->gameObject());
        Run(0.05);
    }
}

// A thrown rider comes to lie still with every limb asleep, and a crate dropped on it later
// wakes it. While nothing is awake the steps skip Bullet's collision, island and solver
// passes, and the limbs' contacts on the ground are not read again; the rider lies, wakes
// and tumbles exactly as with every pass run and every contact read.
TEST(LyingRider, RestsWakesAndMovesExactlyAsWithEveryPassRun) {
    struct Play {
        std::vector<float> poses;  // every limb's position and rotation, every 0.25 s
        eng::PhysicsAccess::RestCounts counts;
    };
    auto play = [](bool skipWhileResting) {
        Play out;
        auto engine = std::make_unique<eng::Engine>(
            test_support::HeadlessOptions(test_support::FreshDir("lying-rider")));
        auto& physics = engine->AddSystem<eng::PhysicsSystem>();
        engine->AddSystem<eng::TweenSystem>();
        eng::PhysicsAccess::SkipWhileResting(physics, skipWhileResting);
        eng::PhysicsAccess::CrossCheckRestingContacts(physics, true);
        engine->scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
        engine->scenes().LoadImmediately(0);
        eng::World& w = engine->world();
        auto* ground = w.Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->size = {200, 1, 200};
        Figure* f = eng::MakeFigure(w, eng::RiderLook(0));
        f->transform().SetPosition({0, 1.0f, 0});
        auto* rag = f->GetComponent<eng::Ragdoll>();
        engine->RunFor(0.1);
        rag->SetRagdoll(true);
        rag->Throw({2, 2, 7});
        const auto limbs = rag->limbs();
        for (int i = 1; i <= 48; ++i) {
            engine->RunFor(0.25);
            if (i == 24) {
                // On the rider, wherever it lies.
                auto* crate = w.Create("Crate");
                crate->transform().SetPosition(limbs.front()->transform().position() +
                                               Vector3(0, 2, 0));
                crate->AddComponent<eng::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
                crate->AddComponent<eng::Rigidbody>()->SetMass(20);
            }
            for (auto* rb : limbs) {
                const Vector3 p = rb->transform().position();
                const Quaternion q = rb->transform().rotation();
                out.poses.insert(out.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        out.counts = eng::PhysicsAccess::Resting(physics);
        return out;
    };
    const Play skipping = play(true);
    const Play everyPass = play(false);
    EXPECT_GT(skipping.counts.restingSteps, 100u) << "the rider lay still, all asleep";
    EXPECT_EQ(everyPass.counts.restingSteps, 0u);
    for (const Play* p : {&skipping, &everyPass}) {
        EXPECT_GT(p->counts.reusedManifolds, 1000u);
        EXPECT_EQ(p->counts.differingManifolds, 0u);
    }
    ASSERT_EQ(skipping.poses.size(), everyPass.poses.size());
    size_t firstApart = skipping.poses.size();
    for (size_t i = 0; i < skipping.poses.size() && firstApart == skipping.poses.size(); ++i)
        if (skipping.poses[i] != everyPass.poses[i]) firstApart = i;
    EXPECT_EQ(firstApart, skipping.poses.size()) << "the two runs part at this value";
    // The crate woke it: some limb moved after it came.
    const size_t perLook = skipping.poses.size() / 48, before = 23 * perLook, after = 30 * perLook;
    float moved = 0;
    for (size_t i = 0; i < perLook; ++i)
        moved = std::max(moved, std::fabs(skipping.poses[after + i] - skipping.poses[before + i]));
    EXPECT_GT(moved, 0.01f) << "the crate moved the rider";
}

// The same throws onto a hillside of triangles (as levels and the open world are made): the
// limbs' capsules tumble on the triangles without sinking into them, and still come to rest.
TEST_F(KitFixture, ARiderThrownOntoATriangleHillsideLiesOnItAndFallsAsleep) {
    constexpr int kCells = 24;
    constexpr float kCell = 5;  // metres
    auto height = [](float x, float z) { return 1.5f * std::sin(x / 15) * std::cos(z / 20); };
    std::vector<Vector3> verts;
    std::vector<int> tris;
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
            const float x = (i - kCells / 2) * kCell, z = (j - kCells / 2) * kCell;
            verts.push_back({x, height(x, z), z});
        }
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const int a = i * (kCells + 1) + j, c = a + kCells + 1;
            tris.insert(tris.end(), {a, a + 1, c, c, a + 1, c + 1});
        }
    world()
        .Create("Hillside")
        ->AddComponent<eng::MeshCollider>()
        ->SetTriangleMesh(std::move(verts), std::move(tris));
    const Vector3 throws[] = {{0, 2, 8.3f}, {6, 1.5f, -5.5f}, {-7.5f, 3, 3}};
    float x = -30;
    for (const Vector3& v : throws) {
        SCOPED_TRACE(::testing::Message() << v.x << "," << v.z);
        eng::FigureDesc look = eng::RiderLook(1);
        look.layer = 9;  // the ground alone answers the rays below
        Figure* f = eng::MakeFigure(world(), look);
        x += 20;
        f->transform().SetPosition({x, height(x, 0) + 1.0f, 0});
        auto* rag = f->GetComponent<eng::Ragdoll>();
        Run(0.1);
        // How far below the hillside's surface any limb's joint goes.
        float deepest = 0;
        const Tumble tumble = ThrowAndWatch(*engine, *rag, v, [&](double) {
            for (size_t b = 0; b < static_cast<size_t>(eng::kLimbCount); ++b) {
                const Vector3 p = f->bone(static_cast<Bone>(b))->position();
                auto hit = eng::Physics::Raycast(p + Vector3(0, 5, 0), {0, -1, 0}, 20,
                                                 eng::LayerMask::Of(0));
                if (hit) deepest = std::max(deepest, hit->point.y - p.y);
            }
        });
        EXPECT_LT(tumble.worstGap, 0.15f) << "limbs stay on their joints";
        EXPECT_GT(tumble.asleepAfter, 0.5) << "it tumbled first, and fell asleep (-1: never)";
        EXPECT_LT(tumble.asleepAfter, 4.0) << "asleep within 4 s";
        // A joint sits inside its limb, 4 cm or more off the limb's surface: the hardest
        // landings press a limb into the ground so far that a joint dips 2-3 cm under it for
        // a moment; a limb sinking 5 cm takes its joints 8 cm and more under.
        EXPECT_LT(deepest, 0.05f) << "no limb sank into the ground";
        const Vector3 hips = f->bone(Bone::Hips)->position();
        auto below =
            eng::Physics::Raycast(hips + Vector3(0, 5, 0), {0, -1, 0}, 20, eng::LayerMask::Of(0));
        ASSERT_TRUE(below);
        EXPECT_LT(hips.y - below->point.y, 0.3f) << "lying on the ground";
        world().Destroy(&f->gameObject());
        Run(0.05);
    }
}

}  // namespace
}  // namespace kits_test
