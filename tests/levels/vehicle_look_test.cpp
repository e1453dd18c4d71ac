// Each vehicle's display model against its physics: resting on a flat road, every drawn wheel
// is where a physics wheel is (neither floating nor sunk), of the same radius; and the six
// vehicles are six different shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "content/game_setup.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"

TEST(VehicleLook, EveryDrawnWheelSitsOnAPhysicsWheelOfTheCarAtRest) {
    eng::LogCapture quiet;
    const auto& descs = vehicles::StuntVehicleDescs();
    for (size_t i = 0; i < descs.size(); ++i) {
        SCOPED_TRACE(descs[i].name);
        auto dir = std::filesystem::temp_directory_path() / "skv-vehicle-look";
        std::filesystem::create_directories(dir);
        eng::EngineOptions o;
        o.headless = true;
        o.persistSettings = false;
        o.platform.dataDir = dir;
        eng::Engine engine(o);
        content::InstallSystems(engine, content::GameSetup{});
        eng::GameObject* car = nullptr;
        engine.scenes().SetBuildEntry(0, "Road", [&](eng::SceneBuild& b) {
            auto* road = b.world().Create("Road");
            road->transform().SetPosition({0, -0.5f, 0});
            road->AddComponent<eng::BoxCollider>()->size = {40, 1, 40};
            car = b.world().Instantiate(vehicles::StuntVehicleTemplate(descs[i]), {0, 0.5f, 0},
                                        eng::Quaternion::identity());
        });
        engine.scenes().LoadImmediately(0);
        ASSERT_NE(car, nullptr);
        engine.RunFor(4.0);

        std::vector<eng::Vector3> centres;  // physics wheels, world space
        for (eng::VehicleWheel* w : car->GetComponentsInChildren<eng::VehicleWheel>()) {
            ASSERT_TRUE(w->isGrounded());
            centres.push_back(w->contactPoint() + w->contactNormal() * w->radius);
        }
        ASSERT_EQ(centres.size(), 4u);
        EXPECT_FLOAT_EQ(descs[i].look.wheelRadius, descs[i].wheelRadius);
        eng::GameObject* model = car->FindChild("Model");
        ASSERT_NE(model, nullptr);
        int drawn = 0;
        for (int c = 0; c < model->transform().childCount(); ++c) {
            eng::Transform* part = &model->transform().GetChild(c);
            if (part->gameObject().name != "Wheel") continue;
            ++drawn;
            float nearest = 1e9f;
            for (const eng::Vector3& p : centres)
                nearest = std::min(nearest, eng::Vector3::Distance(p, part->position()));
            EXPECT_LT(nearest, 0.04f) << nearest << " from the drawn wheel at local "
                                      << part->localPosition().x << ", "
                                      << part->localPosition().y << ", "
                                      << part->localPosition().z;
        }
        EXPECT_EQ(drawn, 4);
        engine.Shutdown();
        std::filesystem::remove_all(dir);
    }
}

TEST(VehicleLook, TheSixVehiclesHaveSixShapesAndTheMonsterTruckIsOne) {
    const auto& descs = vehicles::StuntVehicleDescs();
    std::set<VehicleShape> shapes;
    for (const auto& d : descs) shapes.insert(d.look.shape);
    EXPECT_EQ(shapes.size(), descs.size());
    EXPECT_EQ(descs[vehicles::kMonsterTruckIndex].look.shape, VehicleShape::MonsterTruck);
}
