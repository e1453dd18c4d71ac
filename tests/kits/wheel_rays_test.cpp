// The kits' wheel rays cast around their own vehicle hit what the whole world gives: a
// motorbike and an aeroplane on its landing gear, side by side in one world, run over a lane
// of blocks and a ramp with every such ray also cast through the whole world.
#include <gtest/gtest.h>

#include "engine/kits/drone_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/physics/physics_access.h"
#include "kits_fixture.h"

namespace kits_test {
namespace {

TEST_F(KitFixture, WheelRaysAroundEachKitVehicleHitWhatTheWholeWorldGives) {
    Ground();
    // Blocks turned every way and a wedge hull across both lanes: the rays meet more than the
    // ground, at edges and on slopes.
    for (int i = 0; i < 16; ++i)
        for (float lane : {0.0f, 12.0f})
            Box("Block", {lane + static_cast<float>(i % 3 - 1) * 1.2f, 0.05f, 8.0f + 4.0f * i},
                {1.4f, 0.3f, 1.6f}, Quaternion::Euler(0, 23.0f * static_cast<float>(i), 0));
    auto* ramp = world().Create("Ramp");
    ramp->transform().SetPosition({6, 0, 80});
    ramp->AddComponent<eng::MeshCollider>()->SetConvexHull(
        {{-10, 0, 0}, {10, 0, 0}, {-10, 0, 8}, {10, 0, 8}, {-10, 1.2f, 8}, {10, 1.2f, 8}});
    eng::PhysicsAccess::CrossCheckWheelRays(*physics, true);

    auto* bike =
        eng::MakeMotorbike(world(), eng::MotorbikeDesc{}, {0, 0.2f, 0}, Quaternion::identity());
    eng::DroneDesc d;
    d.model = eng::FlightModel::Aeroplane;
    d.name = "Aeroplane";
    auto* plane = eng::MakeDrone(world(), d, {12, 0.05f, 0}, Quaternion::identity());
    plane->engineOn = true;
    Run(0.5);
    bike->SetPlayerInputs(1, 0, 0, 0);
    eng::DroneInputs throttle;
    throttle.vertical = 1;
    plane->SetInputs(throttle);
    Run(10);

    const auto counts = eng::PhysicsAccess::WheelRays(*physics);
    EXPECT_EQ(counts.differing, 0u) << "of " << counts.nearby << " rays cast around a vehicle";
    // Two wheels and three gear legs every step for ten seconds and a half.
    EXPECT_GT(counts.nearby, 2000u);
    EXPECT_LT(counts.whole, counts.nearby / 100) << counts.whole << " through the whole world";
    EXPECT_GT(bike->transform().position().z, 40) << "the bike rode over the blocks";
    EXPECT_GT(plane->transform().position().z, 40) << "the aeroplane rolled over them";
}

}  // namespace
}  // namespace kits_test
