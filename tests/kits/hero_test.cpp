// The walk-and-fly hero on real physics: walking and running paces, a jump that lands,
// slopes it climbs and slopes it slides off, take-off, hover, flight and landing, and the
// orbit camera that follows it and can be put behind it.
#include "engine/anim/animation_player.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

using eng::HeroState;

// The hero is created 5 cm above the ground's top, so the tests run half a second before they read
// a height or give an order, letting it settle first.
class HeroFixture : public KitFixture {
protected:
    eng::HeroController* Hero(Vector3 at = {0, 0.05f, 0}) {
        return eng::MakeHero(world(), eng::HeroLook(0), at, Quaternion::identity());
    }
    // Measures net horizontal displacement over time, so height is left out and a curved path
    // reads lower than the true pace: 3.4 m covered straight in 2 s gives 1.7 m/s. It advances the
    // simulation itself, and the caller first runs past the speeding up so that only the steady
    // pace counts.
    float PaceOver(eng::HeroController* h, float seconds) {
        Vector3 a = h->transform().position();
        Run(seconds);
        Vector3 d = h->transform().position() - a;
        return std::sqrt(d.x * d.x + d.z * d.z) / seconds;
    }
};

TEST_F(HeroFixture, WalksAt1point5To2AndRunsAt5To7MetresASecond) {
    Ground();
    auto* h = Hero();
    Run(0.5);
    EXPECT_TRUE(h->isGrounded());
    h->SetMove({0, 1}, false);
    Run(0.5);
    float walk = PaceOver(h, 2);
    EXPECT_GE(walk, 1.5f);
    EXPECT_LE(walk, 2.0f);
    EXPECT_EQ(h->figure()->animation()->currentState(), "walk");
    h->SetMove({0, 1}, true);
    Run(0.5);
    float run = PaceOver(h, 2);
    EXPECT_GE(run, 5.0f);
    EXPECT_LE(run, 7.0f);
    EXPECT_EQ(h->figure()->animation()->currentState(), "run");
    EXPECT_GT(h->transform().forward().z, 0.99f) << "faces where it goes";
    // Ahead means the view's ahead: with the view turned right, "ahead" walks along +X.
    h->viewYaw = 90;
    h->SetMove({0, 1}, false);
    // The start is taken before the hero has slowed from its run and turned, so both fall inside
    // the 2 s. That is why 2.5 m is enough here, while 1.5 m/s held throughout would give 3 m, and
    // why some drift along Z is allowed.
    Vector3 a = h->transform().position();
    Run(2);
    Vector3 d = h->transform().position() - a;
    EXPECT_GT(d.x, 2.5f);
    EXPECT_LT(std::fabs(d.z), 0.5f);
    h->SetMove({0, 0}, false);
    Run(1);
    EXPECT_LT(h->horizontalSpeed(), 0.2f);
    EXPECT_EQ(h->figure()->animation()->currentState(), "idle");
}

TEST_F(HeroFixture, JumpsAtLeastAMetreAndLands) {
    Ground();
    auto* h = Hero();
    Run(0.5);
    const float y0 = h->transform().position().y;
    h->Jump();
    float top = y0;
    bool left = false;
    Watch(2.5, [&] {
        // The peak and the airborne state are gathered on each frame, because after 2.5 s the hero
        // is expected to be down again and the end state alone would show no jump.
        top = std::max(top, h->transform().position().y);
        left = left || h->state() == HeroState::Airborne;
    });
    EXPECT_TRUE(left);
    EXPECT_GE(top - y0, 1.0f);
    EXPECT_EQ(h->state(), HeroState::Grounded) << "landed";
    EXPECT_NEAR(h->transform().position().y, y0, 0.05f);
}

TEST_F(HeroFixture, ClimbsAGentleSlopeAndSlidesOffASteepOne) {
    Ground();
    // 20 degrees ahead at x = 0 (its foot about 7 m ahead), 60 degrees at x = 30 (5 m ahead).
    Box("Gentle", {0, 0, 8}, {6, 0.5f, 20}, Quaternion::Euler(-20, 0, 0));
    Box("Steep", {30, 0, 10}, {6, 0.5f, 20}, Quaternion::Euler(-60, 0, 0));
    auto* gentle = Hero({0, 0.05f, 0});
    auto* steep = Hero({30, 0.05f, 0});
    Run(0.5);
    gentle->SetMove({0, 1}, true);
    steep->SetMove({0, 1}, true);
    Run(2.5);
    EXPECT_GT(gentle->transform().position().y, 1.5f) << "ran up";
    EXPECT_TRUE(gentle->isGrounded());
    EXPECT_LT(steep->transform().position().y, 1.0f) << "no footing on 60 degrees";
}

TEST_F(HeroFixture, TakesOffHoversFliesAndLands) {
    Ground();
    auto* h = Hero();
    Run(0.5);
    h->ToggleFly();
    Run(1.0);
    EXPECT_TRUE(h->isFlying());
    EXPECT_EQ(h->state(), HeroState::Flying);
    // This height is the reference for the hover check, so the take-off climb has to be over
    // within the first second.
    const float up = h->transform().position().y;
    EXPECT_GT(up, 1.5f) << "took off";
    Run(2);
    EXPECT_NEAR(h->transform().position().y, up, 0.2f) << "hovers";
    EXPECT_EQ(h->figure()->animation()->currentState(), "hover");
    h->SetVertical(1);
    Run(1);
    EXPECT_GT(h->transform().position().y, up + 3);
    // The vertical input stays as set until changed, so it is cleared before forward flight is
    // measured.
    h->SetVertical(0);
    h->SetMove({0, 1}, false);
    Run(2);
    EXPECT_GT(h->horizontalSpeed(), 10) << "flies forward";
    EXPECT_EQ(h->figure()->animation()->currentState(), "fly");
    // Landing: the fly switch drops it to its feet.
    h->SetMove({0, 0}, false);
    h->ToggleFly();
    Run(3);
    EXPECT_EQ(h->state(), HeroState::Grounded);
    EXPECT_LT(h->transform().position().y, 0.1f);
    // Descending onto the ground lands too.
    h->ToggleFly();
    Run(1);
    // Fatal on purpose: a hero that never took off would already be grounded, and the last check
    // would pass without any descent.
    ASSERT_TRUE(h->isFlying());
    h->SetVertical(-1);
    Run(2);
    EXPECT_EQ(h->state(), HeroState::Grounded);
}

TEST_F(HeroFixture, TheOrbitCameraFollowsAndRealignsBehind) {
    Ground();
    auto* h = Hero();
    auto* cam = world().Create("HeroCamera")->AddComponent<eng::HeroCamera>();
    cam->SetTarget(&h->gameObject());
    Run(0.5);
    h->viewYaw = 0;
    h->SetMove({1, 0}, true);  // runs off to the right
    Run(3);
    const Vector3 look = h->transform().position() + Vector3::up() * cam->lookHeight;
    EXPECT_NEAR((cam->transform().position() - look).magnitude(), cam->distance, 0.6f) << "follows";
    cam->Orbit(45, 0);
    // The sum is 45 only if yaw was still 0 after three seconds of running to the right, so the
    // camera must follow the hero's position without turning with it.
    EXPECT_NEAR(cam->yaw, 45, 1e-3f);
    cam->RealignBehind();
    // A single frame is given, so the realignment has to be complete at once and not eased in.
    Run(1.0 / 60);
    EXPECT_NEAR(eng::DeltaAngle(cam->yaw, h->transform().eulerAngles().y), 0, 1);
    Vector3 toHero = h->transform().position() - cam->transform().position();
    toHero.y = 0;
    EXPECT_GT(eng::Vector3::Dot(toHero.normalized(), h->transform().forward()), 0.98f)
        << "behind it";
    // A wall between pulls the camera in.
    h->SetMove({0, 0}, false);
    // The hero stands still before the wall is placed, otherwise it would run on and widen the 2 m
    // gap.
    Run(0.5);
    Vector3 behind = h->transform().position() - h->transform().forward() * 2;
    // The rotation puts the wall's thin side along the hero's facing, so its near face is 1.85 m
    // behind. The 2.6 m limit is measured from the hero's position and leaves room for the
    // camera's height.
    Box("Wall", behind + Vector3::up(), {6, 4, 0.3f},
        Quaternion::LookRotation(h->transform().forward()));
    Run(0.5);
    EXPECT_LT((cam->transform().position() - h->transform().position()).magnitude(), 2.6f);
}

}  // namespace
}  // namespace kits_test
