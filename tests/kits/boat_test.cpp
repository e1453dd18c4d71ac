// The boat on real physics: it floats level on the lake, passes 40 km/h under the car kit's
// controls, turns, never sinks, and on land it is stranded.
#include "engine/kits/boat.h"
#include "engine/kits/vehicle_controller.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

class BoatFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // A lake a kilometre square, surface at y = 0; land beside it at y = 0.5.
        eng::MakeWater(world(), {0, 0, 0}, {1000, 1000}, 8);
        Box("LakeBed", {0, -9, 0}, {1000, 2, 1000});
        Box("Land", {800, 0, 0}, {600, 1, 1000});
    }
    eng::Boat* MakeBoatAt(Vector3 at) {
        return eng::MakeBoat(world(), eng::BoatDesc{}, at, Quaternion::identity());
    }
};

TEST_F(BoatFixture, FloatsLevelWithoutSinking) {
    auto* boat = MakeBoatAt({0, 1.0f, 0});
    EXPECT_NE(boat->gameObject().name.find("Boat"), std::string::npos);
    Run(6);
    EXPECT_TRUE(boat->inWater());
    EXPECT_GT(boat->transform().up().y, 0.995f) << "level";
    EXPECT_LT(std::fabs(boat->controller()->rigid()->velocity().y), 0.05f) << "settled";
    const float y = boat->transform().position().y;
    EXPECT_LT(y, 0.0f) << "sits in the water";
    EXPECT_GT(y, -0.6f) << "above its gunwale";
    Run(10);
    EXPECT_NEAR(boat->transform().position().y, y, 0.02f) << "and stays there";
    // Dropped in from high up, it bobs back to the same waterline.
    auto* dropped = MakeBoatAt({20, 8, 0});
    Run(10);
    EXPECT_NEAR(dropped->transform().position().y, y, 0.05f);
}

TEST_F(BoatFixture, PassesFortyKmhOnWaterAndTurns) {
    auto* boat = MakeBoatAt({0, 0.5f, -400});
    Run(3);
    boat->controller()->SetPlayerInputs(1, 0, 0, 0);
    float top = 0;
    Watch(15, [&] { top = std::max(top, boat->controller()->speed); });
    EXPECT_GT(top, 40);
    EXPECT_LT(top, boat->controller()->maxspeed + 5);
    EXPECT_GT(boat->transform().up().y, 0.95f);
    EXPECT_NEAR(boat->transform().position().x, 0, 3) << "straight";
    const float yaw0 = boat->transform().eulerAngles().y;
    boat->controller()->SetPlayerInputs(1, 0, -1, 0);
    Run(2);
    EXPECT_LT(eng::DeltaAngle(yaw0, boat->transform().eulerAngles().y), -40) << "left is left";
    // The brake slows it and then backs it up.
    boat->controller()->SetPlayerInputs(0, 1, 0, 0);
    Run(10);
    EXPECT_LT(
        eng::Vector3::Dot(boat->controller()->rigid()->velocity(), boat->transform().forward()),
        -0.5f);
    EXPECT_GT(boat->transform().position().y, -0.6f) << "never sinks";
}

TEST_F(BoatFixture, OnLandItIsStranded) {
    auto* boat = MakeBoatAt({800, 1.0f, 0});
    Run(2);
    EXPECT_FALSE(boat->inWater());
    boat->controller()->SetPlayerInputs(1, 0, 0, 0);
    float top = 0;
    Watch(5, [&] { top = std::max(top, boat->controller()->speed); });
    EXPECT_LT(top, 5);
    EXPECT_FALSE(boat->propellerInWater());
}

}  // namespace
}  // namespace kits_test
