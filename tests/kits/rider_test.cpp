// The motorbike rider: grips, the head-on impact check and its 600 threshold, the bike's own
// parts ignored (also once the rider is off), the crash sound only while riding, and the ride
// resumed on the bike after the rest.
#include "content/kits/ridden_bike.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/figure_ik.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/superhero/BikeAnimation2.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

// Holds the bike's reported speed at a value for the rider's check in each frame's Update
// (the bike itself stands still): the threshold is checked exactly, on real rays.
class SpeedHold : public eng::Component {
public:
    eng::Ref<eng::Motorbike> bike;
    float value = -1;  // < 0: leave the bike's own
    void Update() override {
        if (value >= 0 && bike) bike->speed = value;
    }
};

class RiderFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Ground();
        hold = world().Create("SpeedHold")->AddComponent<SpeedHold>();  // before the bike
        ridden = kits::MakeRiddenBike(world(), eng::MotorbikeDesc{}, eng::RiderLook(0),
                                      {0, 0.2f, 0}, Quaternion::identity());
        hold->bike = ridden.bike;
        Run(0.5);
    }
    // A wall just ahead of the bike's nose (within the ray's 1 m).
    void WallAhead() {
        float nose = ridden.bike->eventPoint()->position().z;
        Box("Wall", {0, 1, nose + 0.6f}, {6, 2, 0.4f});
    }
    bool Attached() const {
        return ridden.rider->transform().parent() == ridden.bike->riderMount();
    }
    bool RagdollOn() const {
        for (auto* rb : ridden.rider->gameObject().GetComponentsInChildren<eng::Rigidbody>(true))
            if (rb->isKinematic()) return false;
        return true;
    }
    SpeedHold* hold = nullptr;
    kits::RiddenBike ridden;
};

TEST_F(RiderFixture, RidesWithHandsAndFeetOnTheGripsAndPegs) {
    EXPECT_TRUE(Attached());
    EXPECT_FALSE(RagdollOn());
    EXPECT_EQ(ridden.rider->animation()->currentState(), "ride");
    for (bool left : {true, false}) {
        auto hand = ridden.rider->bone(left ? eng::Bone::HandL : eng::Bone::HandR)->position();
        EXPECT_LT((hand - ridden.bike->grip(left)->position()).magnitude(), 0.02f) << left;
    }
    // The left foot has full weight but no goal of its own; the right foot is on its peg.
    auto foot = ridden.rider->bone(eng::Bone::FootR)->position();
    EXPECT_LT((foot - ridden.bike->footPeg(false)->position()).magnitude(), 0.02f);
    const Vector3 hips = ridden.rider->bone(eng::Bone::Hips)->position();
    EXPECT_NEAR(hips.y, ridden.bike->transform().position().y + 0.95f, 0.2f) << "on the seat";
    // Without the IK only the right hand's weights are cleared.
    ridden.animation->ikActive = false;
    Run(0.05);
    auto* ik = ridden.rider->GetComponent<eng::FigureIK>();
    EXPECT_EQ(ik->positionWeight(eng::IKGoal::RightHand), 0);
    EXPECT_EQ(ik->rotationWeight(eng::IKGoal::RightHand), 0);
    EXPECT_EQ(ik->positionWeight(eng::IKGoal::LeftHand), 1);
    EXPECT_EQ(ik->positionWeight(eng::IKGoal::LeftFoot), 1);
}

// The left foot has full weight but no goal: it keeps the riding clip's pose by the bike,
// wherever the bike stands (not stretched towards the world's origin).
TEST_F(RiderFixture, TheLeftFootWithNoGoalStaysByTheBikeFarFromTheOrigin) {
    kits::RiddenBike far = kits::MakeRiddenBike(world(), eng::MotorbikeDesc{}, eng::RiderLook(0),
                                                {60, 0.2f, 40}, Quaternion::identity());
    Run(0.5);
    for (const kits::RiddenBike* r : {&ridden, &far}) {
        const Vector3 foot = r->rider->bone(eng::Bone::FootL)->position();
        const Vector3 peg = r->bike->footPeg(true)->position();
        EXPECT_LT((foot - peg).magnitude(), 0.5f) << r->bike->transform().position().x;
    }
}

TEST_F(RiderFixture, CrashesOnlyAbove600) {
    WallAhead();
    struct Case {
        float speed;
        bool crashes;
    };
    for (Case c : {Case{599, false}, Case{600, false}, Case{600.5f, true}, Case{900, true}}) {
        SCOPED_TRACE(c.speed);
        hold->value = c.speed;
        Run(0.1);
        EXPECT_EQ(ridden.bike->crash, c.crashes);
        EXPECT_EQ(!Attached(), c.crashes);
        EXPECT_EQ(RagdollOn(), c.crashes);
        EXPECT_EQ(!ridden.rider->animation()->enabled(), c.crashes);
        if (c.crashes) {
            EXPECT_NEAR(ridden.animation->timer, ridden.animation->RestTime, 0.05f);
            return;
        }
    }
}

TEST_F(RiderFixture, AHeadOnHitAt45KmhThrowsTheRiderAndAt25DoesNot) {
    for (float kmh : {25.0f, 45.0f}) {
        SCOPED_TRACE(kmh);
        ridden.bike->ResetBike({0, 0.2f, 0}, Quaternion::identity());
        Run(0.3);
        auto* wall = Box("Wall", {0, 1, 60}, {8, 2, 1});
        ridden.bike->SetPlayerInputs(1, 0, 0, 0);
        bool crashed = false, ragdoll = false;
        float riderZ = 0;
        Watch(20, [&] {
            if (ridden.bike->speedKmh() >= kmh) ridden.bike->SetPlayerInputs(0, 0, 0, 0);
            if (!crashed && ridden.bike->crash) {
                crashed = true;
                ragdoll = RagdollOn() && !Attached();
            }
            riderZ = std::max(riderZ, ridden.rider->bone(eng::Bone::Hips)->position().z);
        });
        EXPECT_EQ(crashed, kmh > 30);
        EXPECT_EQ(ragdoll, kmh > 30);
        EXPECT_LT(riderZ, 60) << "never through the wall";
        world().Destroy(wall);
        Run(6);  // the rest
    }
}

TEST_F(RiderFixture, TheBikesOwnPartsNeverCountAsAHitEvenOnceTheRiderIsOff) {
    // The ray turned round at the nose looks straight into the bike's own frame.
    eng::Transform* ev = ridden.bike->eventPoint();
    ev->SetLocalPosition(ev->localPosition() + Vector3(0, 0, 0.5f));
    ev->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    hold->value = 900;
    Run(0.5);
    EXPECT_FALSE(ridden.bike->crash) << "riding: the bike is the rider's own root";
    EXPECT_TRUE(Attached());
    // Off the bike (a hit on a wall), the bike's frame is still no wall.
    ev->SetLocalRotation(Quaternion::identity());
    WallAhead();
    Run(0.1);
    ASSERT_FALSE(Attached());
    world().Destroy(world().Find("Wall"));
    ev->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    Run(0.1);
    const float t0 = ridden.animation->timer;
    Run(1);
    EXPECT_LT(ridden.animation->timer, t0 - 0.9f) << "no new crash from the bike itself";
}

TEST_F(RiderFixture, TheCrashSoundPlaysOnlyWhileTheRiderIsOn) {
    WallAhead();
    auto* sound = ridden.animation->crashSound.get();
    ASSERT_NE(sound, nullptr);
    hold->value = 800;
    Run(1.0 / 60);
    ASSERT_FALSE(Attached());
    EXPECT_TRUE(sound->isPlaying());
    sound->Stop();
    Run(0.5);  // hit again and again, detached
    EXPECT_NEAR(ridden.animation->timer, ridden.animation->RestTime, 0.05f)
        << "each hit restarts the rest";
    EXPECT_TRUE(RagdollOn());
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(RiderFixture, AfterTheRestTheRiderRidesTheBikeAgain) {
    WallAhead();
    const Vector3 pose = ridden.rider->transform().localPosition();
    hold->value = 800;
    Run(0.2);
    ASSERT_FALSE(Attached());
    hold->value = 0;
    world().Destroy(world().Find("Wall"));
    Run(ridden.animation->RestTime + 0.5);
    EXPECT_TRUE(Attached()) << "back on the bike, not left near the origin";
    EXPECT_EQ(ridden.rider->transform().localPosition(), pose);
    EXPECT_FALSE(RagdollOn());
    for (auto* c : ridden.rider->gameObject().GetComponentsInChildren<eng::Collider>(true))
        EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(ridden.rider->animation()->enabled());
    EXPECT_FALSE(ridden.bike->crash) << "the bike was set upright";
    const Vector3 hips = ridden.rider->bone(eng::Bone::Hips)->position();
    EXPECT_LT((hips - ridden.bike->riderMount()->position()).magnitude(), 1.0f);
    EXPECT_LT(
        (ridden.rider->bone(eng::Bone::HandR)->position() - ridden.bike->grip(false)->position())
            .magnitude(),
        0.03f);
    // And rides on.
    ridden.bike->SetPlayerInputs(1, 0, 0, 0);
    Run(3);
    EXPECT_GT(ridden.bike->speedKmh(), 25);
    EXPECT_TRUE(Attached());
}

}  // namespace
}  // namespace kits_test
