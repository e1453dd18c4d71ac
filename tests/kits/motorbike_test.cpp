// The motorbike kit ridden on real physics: it stays up and pulls on a straight, its power
// settings change how it pulls, it leans into turns, pops wheelies and stoppies, and after a
// crash it lies down and is set upright at its last safe pose.
#include "engine/kits/motorbike.h"

#include <cmath>

#include "engine/kits/ai_driver.h"
#include "engine/kits/bike_camera.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

// The bike starts 20 cm above the ground facing +Z, so tests let it drop and settle before giving
// throttle. On a straight, z is then the distance covered and x the drift.
class BikeFixture : public KitFixture {
protected:
    eng::Motorbike* Bike(Vector3 at = {0, 0.2f, 0}) {
        return eng::MakeMotorbike(world(), eng::MotorbikeDesc{}, at, Quaternion::identity());
    }
};

TEST_F(BikeFixture, RiddenOnAStraightFor10SecondsItStaysUpAndPasses60Kmh) {
    Ground();
    auto* bike = Bike();
    Run(1);
    EXPECT_TRUE(bike->grounded);
    EXPECT_TRUE(bike->frontGrounded() && bike->rearGrounded());
    EXPECT_GT(bike->transform().up().y, 0.99f) << "balances at a standstill";
    bike->SetPlayerInputs(1, 0, 0, 0);
    float lowestUp = 1, top = 0;
    int gears = 0;
    // The extremes are gathered on each frame, so a brief wobble or a gear held for a moment
    // counts even if the bike looks right at the end.
    Watch(10, [&] {
        lowestUp = std::min(lowestUp, bike->transform().up().y);
        top = std::max(top, bike->speedKmh());
        gears = std::max(gears, bike->gear());
    });
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_GT(top, 60);
    // Gears count from 0, so more than 2 means that at least the fourth was reached.
    EXPECT_GT(gears, 2) << "it changed up";
    EXPECT_NEAR(bike->transform().position().x, 0, 1.0f) << "straight";
    // The kit's own speed unit: 20 × km/h, so 600 is 30 km/h.
    EXPECT_NEAR(bike->speed, bike->rigid()->velocity().magnitude() * 3.6f * 20, 1.0f);
}

// The AI driver rides the bike as it drives a car: a straight, a right-hand bend of 50 m
// radius and a straight out of it, every waypoint passed within a few metres (the lean takes
// a moment to build), the bike upright, and a stop at the end.
TEST_F(BikeFixture, TheAIDriverRidesItThroughABendAndStopsAtTheEnd) {
    Ground();
    auto* bike = Bike();
    Run(0.5);
    auto* ai = bike->gameObject().AddComponent<eng::AIDriver>();
    ai->targetSpeed = 50;
    const float r = 50;
    for (float z = 10; z <= 60; z += 10) ai->waypoints.push_back({0, 0, z});
    // The bend is a quarter circle about (50, 60). Starting at k = 1 avoids repeating the waypoint
    // at (0, 60); k = 3 gives about (14.6, 95.4) and k = 6 gives (50, 110), where the exit
    // straight begins.
    for (int k = 1; k <= 6; ++k) {
        const float a = 3.14159265f / 2 * static_cast<float>(k) / 6;
        ai->waypoints.push_back({r - r * std::cos(a), 0, 60 + r * std::sin(a)});
    }
    for (float x = r + 20; x <= r + 60; x += 20) ai->waypoints.push_back({x, 0, 60 + r});
    // One nearest distance per waypoint, begun at a huge value so that the first frame replaces
    // it.
    std::vector<float> closest(ai->waypoints.size(), 1e9f);
    float lowestUp = 1;
    Watch(40, [&] {
        // The waypoints lie at y = 0, so the bike's height is dropped to compare distances on the
        // ground alone.
        const Vector3 p = bike->transform().position();
        for (size_t i = 0; i < closest.size(); ++i)
            closest[i] =
                std::min(closest[i], (Vector3(p.x, 0, p.z) - ai->waypoints[i]).magnitude());
        lowestUp = std::min(lowestUp, bike->transform().up().y);
    });
    EXPECT_TRUE(ai->finished());
    for (size_t i = 0; i < closest.size(); ++i) EXPECT_LT(closest[i], 6) << "waypoint " << i;
    // An up component of 0.6 is a tilt of about 53 degrees, which leaves room for a deep lean but
    // not for a fall.
    EXPECT_GT(lowestUp, 0.6f) << "it leans into the bend but never goes down";
    EXPECT_FALSE(bike->crash);
    EXPECT_LT(bike->speedKmh(), 3) << "stopped at the end";
}

// The boosted level's settings (power 1500, shift power 700, shift-up 2500 rpm) pull harder;
// each setting on its own changes the pull where it acts.
TEST_F(BikeFixture, PowerShiftPowerAndShiftUpRevsChangeHowItPulls) {
    struct Case {
        const char* what;
        float power, shiftPower, shiftUp;
        // Zero means that the speed has not been reached yet, which works because the clock has
        // already advanced one frame before the first comparison.
        float at30, at60;  // seconds to 30 and to 60 km/h
        int gearAt35;
    };
    Case cases[] = {{"defaults", 1000, 500, 2000, 0, 0, 0},
                    {"boosted", 1500, 700, 2500, 0, 0, 0},
                    {"power only", 1500, 500, 2000, 0, 0, 0},
                    {"shift power only", 1000, 700, 2000, 0, 0, 0},
                    {"shift-up only", 1000, 500, 2500, 0, 0, 0}};
    Ground();
    for (size_t i = 0; i < std::size(cases); ++i) {
        Case& c = cases[i];
        auto* bike = Bike({static_cast<float>(i) * 10, 0.2f, 0});
        bike->power = c.power;
        bike->shiftPower = c.shiftPower;
        bike->shiftUpRPM = c.shiftUp;
        Run(0.5);
        bike->SetPlayerInputs(1, 0, 0, 0);
        float t = 0;
        // Zero is a real gear, the first, so -1 marks a gear not yet recorded.
        c.gearAt35 = -1;
        // The clock advances by the same 1/60 s as each step in Watch, and each result is stored
        // once, at the first frame at or above its speed. Later frames cannot overwrite it.
        Watch(12, [&] {
            t += 1.0f / 60;
            float v = bike->speedKmh();
            if (c.at30 == 0 && v >= 30) c.at30 = t;
            if (c.at60 == 0 && v >= 60) c.at60 = t;
            if (c.gearAt35 < 0 && v >= 35) c.gearAt35 = bike->gear();
        });
        world().Destroy(&bike->gameObject());
        // Three frames for the destruction to go through before the next bike is made, so that the
        // runs do not meet.
        Run(0.05);
        SCOPED_TRACE(c.what);
        // A bike that never reached 60 km/h would keep a time of 0 and look like the quickest in
        // the comparisons below.
        EXPECT_GT(c.at60, 0);
    }
    // These names follow the order of the array, so adding or moving a case means changing the
    // indices here.
    const Case &base = cases[0], &boost = cases[1], &power = cases[2], &shift = cases[3],
               &revs = cases[4];
    EXPECT_LT(boost.at60, base.at60 * 0.8f) << "the boosted bike is clearly quicker";
    EXPECT_LT(power.at30, base.at30 * 0.8f) << "power is the first gear's pull";
    // The margin of 0.1 s is six frames.
    EXPECT_NEAR(shift.at30, base.at30, 0.1f) << "shift power does nothing in first";
    EXPECT_LT(shift.at60, base.at60 * 0.9f) << "but pulls harder once it changed up";
    EXPECT_EQ(base.gearAt35, 1) << "2,000 rpm: second gear by 35 km/h";
    EXPECT_EQ(revs.gearAt35, 0) << "2,500 rpm holds first gear longer";
    EXPECT_LT(revs.at60, base.at60) << "and so pulls harder for longer";
}

TEST_F(BikeFixture, LeanSteerTurnsTheWayItLeans) {
    Ground();
    // Runs the same turn to both sides. Multiplying by steer makes the expected direction
    // positive, so a turn of -40 degrees with steer -1 is checked as 40.
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        auto* bike = Bike({steer * 200, 0.2f, 0});
        Run(0.5);
        bike->SetPlayerInputs(0.6f, 0, 0, 0);
        Run(4);
        ASSERT_GT(bike->speedKmh(), 30);
        const float yaw0 = bike->transform().eulerAngles().y;
        bike->SetPlayerInputs(0.4f, 0, steer, 0);
        float lean = 0;
        // Keeps the largest lean on the steered side with its sign. Starting from 0, a bike that
        // leans only the wrong way leaves it at 0 and fails.
        Watch(2, [&] {
            lean =
                steer > 0 ? std::max(lean, bike->leanAngle()) : std::min(lean, bike->leanAngle());
        });
        // The difference is the shortest signed angle, so the 2 s turn has to stay under 180
        // degrees for its sign to show the direction.
        const float turned = eng::DeltaAngle(yaw0, bike->transform().eulerAngles().y);
        EXPECT_GT(turned * steer, 30) << "turned the way of the lean";
        EXPECT_GT(lean * steer, 20) << "leaned into the turn";
        EXPECT_LT(std::fabs(lean), 50);
        EXPECT_TRUE(bike->grounded);
        // Straightening up again.
        bike->SetPlayerInputs(0.4f, 0, 0, 0);
        Run(2);
        EXPECT_LT(std::fabs(bike->leanAngle()), 5);
        world().Destroy(&bike->gameObject());
        Run(0.05);
    }
}

TEST_F(BikeFixture, PitchInputPopsAWheelieAndAStoppie) {
    Ground();
    auto* bike = Bike();
    Run(0.5);
    bike->SetPlayerInputs(1, 0, 0, 0);
    Run(3);
    bike->SetPlayerInputs(0.6f, 0, 0, 1);
    bool wheelie = false;
    Watch(2, [&] {
        // All three conditions must hold on the same frame, so a hop with both wheels off the
        // ground does not count. A forward y of 0.2 is a nose about 11.5 degrees up.
        wheelie = wheelie || (!bike->frontGrounded() && bike->rearGrounded() &&
                              bike->transform().forward().y > 0.2f);
    });
    EXPECT_TRUE(wheelie) << "front up on the rear wheel";
    bike->SetPlayerInputs(0.5f, 0, 0, 0);
    Run(2);
    EXPECT_TRUE(bike->frontGrounded() && bike->rearGrounded()) << "down again";
    EXPECT_GT(bike->transform().up().y, 0.97f);
    // The stoppie needs the brake together with forward pitch, with the throttle off. Its limit of
    // -0.1 is a nose about 6 degrees down.
    bike->SetPlayerInputs(0, 0.6f, 0, -1);
    bool stoppie = false;
    Watch(1.5, [&] {
        stoppie = stoppie || (bike->frontGrounded() && !bike->rearGrounded() &&
                              bike->transform().forward().y < -0.1f);
    });
    EXPECT_TRUE(stoppie) << "rear up on the front wheel";
}

TEST_F(BikeFixture, ACrashLaysItDownThenItIsSetUprightAtItsLastSafePose) {
    Ground();
    auto* bike = Bike();
    Run(0.5);
    bike->SetPlayerInputs(1, 0, 0, 0);
    Run(4);
    const Vector3 before = bike->transform().position();
    // The crash is set by hand while full throttle is still applied, so the low speed checked
    // later shows that the input has no effect on a crashed bike.
    bike->crash = true;
    float lowestUp = 1;
    Watch(3, [&] { lowestUp = std::min(lowestUp, bike->transform().up().y); });
    EXPECT_LT(lowestUp, 0.5f) << "lies down";
    EXPECT_TRUE(bike->crash);
    EXPECT_LT(bike->speedKmh(), 20) << "no drive while crashed";
    // Read while the bike still lies down, so the pose it returns to can be compared with this
    // one. The ride goes along +Z, so a smaller z means a point passed earlier.
    const Vector3 safe = bike->safePosition();
    EXPECT_LT(safe.z, before.z) << "a pose from before the crash";
    // Three seconds of the rest have already gone by in Watch, so this runs the remainder and 0.1
    // s more: 2.1 s for a rest of 5 s. The rest has to be longer than 3 s for the checks above to
    // find the bike still crashed.
    Run(bike->crashRestTime - 3 + 0.1);
    EXPECT_FALSE(bike->crash);
    EXPECT_GT(bike->transform().up().y, 0.99f) << "upright again";
    // Measured at most about a tenth of a second after the reset, before the bike can move far
    // from the restored pose.
    EXPECT_LT((bike->transform().position() - safe).magnitude(), 0.3f);
    Run(1);
    EXPECT_TRUE(bike->frontGrounded() && bike->rearGrounded());
    EXPECT_GT(bike->transform().up().y, 0.97f);
    bike->SetPlayerInputs(1, 0, 0, 0);
    Run(2);
    EXPECT_GT(bike->speedKmh(), 20) << "rideable at once";
}

TEST_F(BikeFixture, BikeCameraFollowsBehindWithoutRolling) {
    Ground();
    auto* bike = Bike();
    auto* cam = world().Create("BikeCam")->AddComponent<eng::BikeCamera>();
    cam->SetTarget(&bike->gameObject());
    Run(0.5);
    bike->SetPlayerInputs(0.7f, 0, 1, 0);
    Run(4);
    // The bike must really be leaning here, since an upright bike would leave the camera level
    // even if it copied the roll.
    ASSERT_GT(std::fabs(bike->leanAngle()), 15);
    const Vector3 toBike = bike->transform().position() - cam->transform().position();
    EXPECT_LT(toBike.magnitude(), 9);
    EXPECT_GT(eng::Vector3::Dot(cam->transform().right(), eng::Vector3::up()) * -1 + 1, 0.999f)
        << "the horizon stays level";
}

}  // namespace
}  // namespace kits_test
