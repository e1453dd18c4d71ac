// The flying vehicles on real physics, and the engine switch and speed read-out of the open
// world's DroneEngine: nothing flies with the engine off; a helicopter climbs, yaws and tilts
// to move; an aeroplane stays on the runway until it is fast enough, climbs, rolls to turn
// and stalls when slow; a hard hit throws sparks that are gone a second later.
#include <cstdio>

#include "engine/kits/drone_controller.h"
#include "engine/ui/text.h"
#include "game/openworld/DroneEngine.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

using eng::FlightModel;

// Counts the reports the drone makes (the kit's half of the contract).
class CountingLink : public eng::DroneEngineLink {
public:
    bool on = false;
    int reports = 0;
    float last = -1;
    bool IsEngineOn() const override { return on; }
    void ToggleEngineSwitch() override { on = !on; }
    void ReportSpeed(float speed) override {
        ++reports;
        last = speed;
    }
};

class DroneFixture : public KitFixture {
protected:
    eng::DroneController* Drone(FlightModel model, Vector3 at = {0, 0.05f, 0}) {
        eng::DroneDesc d;
        d.model = model;
        d.name = model == FlightModel::Helicopter ? "Helicopter" : "Aeroplane";
        return eng::MakeDrone(world(), d, at, Quaternion::identity());
    }
    void TearDown() override {
        eng::DroneEngineLink::SetCurrent(nullptr);
        KitFixture::TearDown();
    }
};

TEST_F(DroneFixture, TheEngineSwitchGatesFlightAndEveryStepReportsSpeedTimesTen) {
    Ground();
    CountingLink link;
    eng::DroneEngineLink::SetCurrent(&link);
    auto* heli = Drone(FlightModel::Helicopter);
    Run(1);
    eng::DroneInputs in;
    in.vertical = 1;
    in.forward = 1;
    in.yaw = 1;
    heli->SetInputs(in);
    const Vector3 rest = heli->transform().position();
    const int steps0 = physics->stepCount(), reports0 = link.reports;
    Run(3);
    EXPECT_LT((heli->transform().position() - rest).magnitude(), 0.05f) << "engine off: nothing";
    EXPECT_LT(eng::Quaternion::Angle(heli->transform().rotation(), Quaternion::identity()), 1);
    EXPECT_EQ(link.reports - reports0, physics->stepCount() - steps0) << "one report per step";
    EXPECT_NEAR(link.last, 0, 0.1f);
    heli->ToggleEngine();  // through the link, as the engine button does
    EXPECT_TRUE(link.on);
    in = {};
    in.vertical = 1;
    heli->SetInputs(in);
    Run(1.5);
    const float y0 = heli->transform().position().y;
    Run(2);
    const float climb = (heli->transform().position().y - y0) / 2;
    EXPECT_GE(climb, 3.0f);
    EXPECT_NEAR(link.last, heli->rigid()->velocity().magnitude() * 10, 0.5f);
    // Off again in the air: no more lift, it falls.
    heli->ToggleEngine();
    const float high = heli->transform().position().y;
    Run(2.5);
    EXPECT_LT(heli->transform().position().y, high - 3);
}

TEST_F(DroneFixture, DroneEngineShowsTheReadOutsAndBecomesTheSwitch) {
    Ground();
    auto* go = world().Create("DroneEngine");
    auto* speedText = world().Create("Speed")->AddComponent<eng::Text>();
    auto* altText = world().Create("Alt")->AddComponent<eng::Text>();
    auto* heli = Drone(FlightModel::Helicopter);
    auto* de = go->AddComponent<DroneEngine>();
    de->SpeedText = speedText;
    de->AltitudeText = altText;
    de->PlayerHelicopters.push_back(&heli->gameObject());
    EXPECT_EQ(DroneEngine::Instance, de);
    EXPECT_EQ(eng::DroneEngineLink::Current(), de);
    Run(0.5);
    EXPECT_EQ(speedText->text, "00 KM/H");
    EXPECT_EQ(altText->text, "00 Altitude");
    de->EngineToggle();
    eng::DroneInputs in;
    in.vertical = 1;
    heli->SetInputs(in);
    Run(4);
    EXPECT_EQ(speedText->text, DroneReadout(heli->rigid()->velocity().magnitude() * 10) + " KM/H");
    char alt[32];
    std::snprintf(alt, sizeof alt, "%02d Altitude",
                  static_cast<int>(std::lround(heli->transform().position().y)));
    EXPECT_EQ(altText->text, alt);
    EXPECT_EQ(DroneReadout(4.5), "05");
    EXPECT_EQ(DroneReadout(123.4), "123");
    world().Destroy(go);
    Run(0.05);
    EXPECT_EQ(eng::DroneEngineLink::Current(), nullptr);
}

TEST_F(DroneFixture, AHelicopterTiltsToMoveAndYaws) {
    Ground();
    auto* heli = Drone(FlightModel::Helicopter);
    heli->engineOn = true;
    eng::DroneInputs in;
    in.vertical = 1;
    heli->SetInputs(in);
    Run(3);
    in.vertical = 0;
    in.forward = 1;
    heli->SetInputs(in);
    const Vector3 a = heli->transform().position();
    Run(4);
    const Vector3 b = heli->transform().position();
    EXPECT_GT(b.z - a.z, 10) << "tilted ahead, it goes ahead";
    EXPECT_NEAR(b.y, a.y, 3.0f) << "holding its height";
    EXPECT_LT(heli->transform().forward().y, -0.1f) << "nose down";
    in.forward = 0;
    in.yaw = 1;
    heli->SetInputs(in);
    const float yaw0 = heli->transform().eulerAngles().y;
    Run(1);
    EXPECT_GT(eng::DeltaAngle(yaw0, heli->transform().eulerAngles().y), 40);
    in = {};
    heli->SetInputs(in);
    Run(6);
    EXPECT_GT(heli->transform().up().y, 0.99f) << "levels out and hovers";
    EXPECT_LT(heli->rigid()->velocity().magnitude(), 1.5f);
}

TEST_F(DroneFixture, AnAeroplaneNeedsItsTakeOffSpeedThenClimbsRollsToTurnAndStalls) {
    Ground();
    auto* plane = Drone(FlightModel::Aeroplane);
    plane->engineOn = true;
    Run(1);
    ASSERT_TRUE(plane->grounded());
    const float groundY = plane->transform().position().y;
    eng::DroneInputs in;
    in.vertical = 1;  // throttle up
    in.pitch = 1;     // stick held back from the start
    plane->SetInputs(in);
    float highestSlow = groundY, reachedTakeOff = -1, t = 0;
    Watch(40, [&] {
        t += 1.0f / 60;
        float v = plane->speed();
        if (v < 0.8f * plane->takeOffSpeed)
            highestSlow = std::max(highestSlow, plane->transform().position().y);
        if (reachedTakeOff < 0 && v >= plane->takeOffSpeed) reachedTakeOff = t;
        if (plane->transform().position().y > groundY + 40) {
            in.pitch = 0;
            plane->SetInputs(in);
        }
    });
    EXPECT_LT(highestSlow - groundY, 0.15f) << "on its wheels below 80 % of take-off speed";
    ASSERT_GT(reachedTakeOff, 0);
    EXPECT_GT(plane->transform().position().y, groundY + 20) << "climbed once fast enough";
    EXPECT_FALSE(plane->stalled());
    // Roll right: it banks and turns right; let go, the wings come level.
    in.pitch = 0.2f;
    in.roll = 1;
    plane->SetInputs(in);
    const float yaw0 = plane->transform().eulerAngles().y;
    Run(3);
    EXPECT_LT(plane->transform().right().y, -0.3f) << "right wing down";
    EXPECT_GT(eng::DeltaAngle(yaw0, plane->transform().eulerAngles().y), 15);
    in.roll = 0;
    plane->SetInputs(in);
    Run(3);
    EXPECT_NEAR(plane->transform().right().y, 0, 0.1f);
    // Throttle closed, nose up: it slows, stalls and the nose drops.
    in = {};
    in.vertical = -1;
    in.pitch = 1;
    plane->SetInputs(in);
    bool stalled = false;
    float lowestNose = 1;
    Watch(25, [&] {
        if (plane->stalled()) {
            stalled = true;
            lowestNose = std::min(lowestNose, plane->transform().forward().y);
        }
    });
    EXPECT_TRUE(stalled);
    EXPECT_LT(lowestNose, -0.1f) << "the nose drops in the stall";
}

TEST_F(DroneFixture, AHardHitThrowsSparksTwiceTheScaleThatAreGoneInASecond) {
    Ground();
    Box("Wall", {0, 3, 12}, {20, 6, 1});
    auto* heli = Drone(FlightModel::Helicopter, {0, 0.05f, 0});
    heli->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Run(0.5);
    heli->rigid()->SetVelocity({0, 0, 15});
    eng::GameObject* sparks = nullptr;
    Watch(1.5, [&] {
        if (!sparks) sparks = world().Find("Sparks");
    });
    // (sliding along the ground at 15 m/s is no hit: only the wall throws sparks)
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(sparks->transform().position().z, 11.5f, 1.0f) << "at the contact";
    Run(1.1);
    EXPECT_EQ(world().Find("Sparks"), nullptr);
}

}  // namespace
}  // namespace kits_test
