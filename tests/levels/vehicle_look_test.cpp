// Each vehicle's display model against its physics: resting on a flat road, every drawn wheel
// is where a physics wheel is (neither floating nor sunk), of the same radius; driving, the
// drawn wheels spin and the front ones steer; and the six vehicles are six different shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "game/stunt/StuntPhysics.h"
#include "support/headless_engine.h"

namespace {

// One vehicle settled for 4 s on a flat road 40 m square (or, with `roadLength`, that long
// ahead of it).
struct OnTheRoad {
    std::filesystem::path dir = test_support::FreshDir("vehicle-look");
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* car = nullptr;

    // `rehang` may move the car's display parts about after it is made.
    explicit OnTheRoad(const vehicles::VehicleDesc& desc, float roadLength = 40,
                       const std::function<void(eng::GameObject&)>& rehang = {}) {
        std::filesystem::create_directories(dir);
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        engine->scenes().SetBuildEntry(0, "Road", [&](eng::SceneBuild& b) {
            auto* road = b.world().Create("Road");
            road->transform().SetPosition({0, -0.5f, roadLength / 2 - 20});
            road->AddComponent<eng::BoxCollider>()->size = {40, 1, roadLength};
            car = b.world().Instantiate(vehicles::StuntVehicleTemplate(desc), {0, 0.5f, 0},
                                        eng::Quaternion::identity());
            if (car && rehang) rehang(*car);
        });
        engine->scenes().LoadImmediately(0);
        if (car) engine->RunFor(4.0);
    }
    ~OnTheRoad() {
        engine->Shutdown();
        std::filesystem::remove_all(dir);
    }
    std::vector<eng::Transform*> DrawnWheels() const {
        std::vector<eng::Transform*> out;
        eng::Transform& model = car->FindChild("Model")->transform();
        for (int c = 0; c < model.childCount(); ++c)
            if (model.GetChild(c).gameObject().name == "Wheel") out.push_back(&model.GetChild(c));
        return out;
    }
};

}  // namespace

TEST(VehicleLook, EveryDrawnWheelSitsOnAPhysicsWheelOfTheCarAtRest) {
    eng::LogCapture quiet;
    const auto& descs = vehicles::StuntVehicleDescs();
    for (size_t i = 0; i < descs.size(); ++i) {
        SCOPED_TRACE(descs[i].name);
        OnTheRoad road(descs[i]);
        eng::GameObject* car = road.car;
        ASSERT_NE(car, nullptr);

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
            EXPECT_LT(nearest, 0.04f)
                << nearest << " from the drawn wheel at local " << part->localPosition().x << ", "
                << part->localPosition().y << ", " << part->localPosition().z;
        }
        EXPECT_EQ(drawn, 4);
    }
}

TEST(VehicleLook, DrivenWheelsSpinAndTheFrontOnesSteer) {
    eng::LogCapture quiet;
    const auto& descs = vehicles::StuntVehicleDescs();
    for (size_t i = 0; i < descs.size(); ++i) {
        SCOPED_TRACE(descs[i].name);
        OnTheRoad road(descs[i], 200);
        ASSERT_NE(road.car, nullptr);
        eng::Transform& car = road.car->transform();
        auto* controller = road.car->GetComponent<eng::VehicleController>();
        const std::vector<eng::Transform*> wheels = road.DrawnWheels();
        ASSERT_EQ(wheels.size(), 4u);
        controller->externallyControlled = true;
        controller->throttleInput = 1;
        controller->brakeInput = 0;
        controller->handbrakeInput = 0;  // held on while the car waited for its start
        const eng::Vector3 start = car.position();
        road.engine->RunFor(1.5);
        EXPECT_GT(eng::Vector3::Distance(car.position(), start), 3.0f);
        // Over a tenth of a second, well under a turn of any wheel at this speed.
        std::vector<eng::Quaternion> before;  // relative to the car
        for (eng::Transform* t : wheels) before.push_back(car.rotation().inverse() * t->rotation());
        road.engine->RunFor(0.1);
        for (size_t w = 0; w < wheels.size(); ++w) {
            const eng::Quaternion now = car.rotation().inverse() * wheels[w]->rotation();
            EXPECT_GT(eng::Quaternion::Angle(before[w], now), 10.0f) << "wheel " << w;
        }

        controller->steerInput = 1;
        road.engine->RunFor(0.5);
        for (eng::Transform* t : wheels) {
            // The axle (the pivot's X) turns about the car's up with steering, not with spin.
            const float cosine = eng::Vector3::Dot(t->right(), car.right());
            const float turned = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.2958f;  // deg
            if (t->localPosition().z > 0) {
                EXPECT_GT(turned, 3.0f) << "front wheel at x " << t->localPosition().x;
            } else {
                EXPECT_LT(turned, 0.5f) << "rear wheel at x " << t->localPosition().x;
            }
        }
    }
}

// However the drawn wheels hang (under a turned and scaled model, a level further down, or
// outside the car altogether), each is placed at the same spot and turn in the world while
// the car drives and steers.
TEST(VehicleLook, DrawnWheelsAreWhereverTheyHangAtTheSameWorldPose) {
    eng::LogCapture quiet;
    struct Pose {
        eng::Vector3 position;
        eng::Quaternion rotation;
    };
    auto drive = [](const std::function<void(eng::GameObject&)>& rehang) {
        OnTheRoad road(vehicles::StuntVehicleDescs()[0], 200, rehang);
        std::vector<Pose> poses;
        if (!road.car) return poses;
        auto* controller = road.car->GetComponent<eng::VehicleController>();
        controller->externallyControlled = true;
        controller->throttleInput = 1;
        controller->brakeInput = 0;
        controller->steerInput = 0.6f;
        controller->handbrakeInput = 0;
        road.engine->RunFor(1.5);
        for (eng::VehicleWheel* w : controller->wheels())
            if (eng::GameObject* m = w->model.get())
                poses.push_back({m->transform().position(), m->transform().rotation()});
        return poses;
    };
    auto drawnWheels = [](eng::GameObject& car) {
        std::vector<eng::Transform*> out;
        for (eng::VehicleWheel* w : car.GetComponentsInChildren<eng::VehicleWheel>())
            if (eng::GameObject* m = w->model.get()) out.push_back(&m->transform());
        return out;
    };
    const std::vector<Pose> asBuilt = drive({});
    ASSERT_EQ(asBuilt.size(), 4u);

    const struct {
        std::string name;
        std::function<void(eng::GameObject&)> rehang;
    } cases[] = {
        {"model turned, scaled and moved",
         [](eng::GameObject& car) {
             eng::Transform& model = car.FindChild("Model")->transform();
             model.SetLocalRotation(eng::Quaternion::Euler(8, 25, -4));
             model.SetLocalScale({1.3f, 0.7f, 1.1f});
             model.SetLocalPosition(model.localPosition() + eng::Vector3(0.2f, 0.1f, -0.3f));
         }},
        {"each wheel on a hub of its own",
         [&](eng::GameObject& car) {
             for (eng::Transform* wheel : drawnWheels(car)) {
                 eng::GameObject* hub = car.world().Create("Hub", wheel->parent());
                 hub->transform().SetLocalPosition({0.1f, -0.05f, 0.2f});
                 hub->transform().SetLocalRotation(eng::Quaternion::Euler(0, 90, 10));
                 hub->transform().SetLocalScale({0.9f, 1.2f, 0.9f});
                 wheel->SetParent(&hub->transform());
             }
         }},
        {"wheels outside the car",
         [&](eng::GameObject& car) {
             eng::GameObject* loose = car.world().Create("Loose");
             loose->transform().SetPosition({3, 1, -2});
             loose->transform().SetRotation(eng::Quaternion::Euler(0, 40, 0));
             loose->transform().SetLocalScale({2, 2, 2});
             for (eng::Transform* wheel : drawnWheels(car)) wheel->SetParent(&loose->transform());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Pose> moved = drive(c.rehang);
        ASSERT_EQ(moved.size(), asBuilt.size());
        for (size_t w = 0; w < moved.size(); ++w) {
            EXPECT_LT(eng::Vector3::Distance(moved[w].position, asBuilt[w].position), 1e-3f)
                << "wheel " << w;
            EXPECT_LT(eng::Quaternion::Angle(moved[w].rotation, asBuilt[w].rotation), 0.05f)
                << "wheel " << w;
        }
    }
}

// On frames with no physics step the drawn wheels keep their place, and whatever moves them
// or their model in between is put right at the next frame, as on any frame.
TEST(VehicleLook, DrawnWheelsHoldTheirPoseBetweenStepsAndAreReplacedWhenDisturbed) {
    eng::LogCapture quiet;
    OnTheRoad road(vehicles::StuntVehicleDescs()[0], 200);
    ASSERT_NE(road.car, nullptr);
    auto* controller = road.car->GetComponent<eng::VehicleController>();
    controller->externallyControlled = true;
    controller->throttleInput = 1;
    controller->steerInput = 0.6f;
    controller->handbrakeInput = 0;
    road.engine->RunFor(1.0);
    std::vector<eng::Transform*> drawn;
    for (eng::VehicleWheel* w : controller->wheels()) drawn.push_back(&w->model->transform());
    ASSERT_EQ(drawn.size(), 4u);
    eng::Transform& model = road.car->FindChild("Model")->transform();
    auto poses = [&] {  // in the car's frame, which a step moves
        std::vector<std::pair<eng::Vector3, eng::Quaternion>> out;
        const eng::Transform& car = road.car->transform();
        for (eng::Transform* t : drawn)
            out.push_back({car.InverseTransformPoint(t->position()),
                           car.rotation().inverse() * t->rotation()});
        return out;
    };
    const auto before = poses();

    const struct {
        const char* name;
        std::function<void()> disturb;
    } cases[] = {
        {"nothing", [] {}},
        {"a drawn wheel moved and turned",
         [&] {
             drawn[0]->SetPosition(drawn[0]->position() + eng::Vector3(0.5f, 1, 0));
             drawn[0]->SetRotation(eng::Quaternion::Euler(0, 90, 0));
         }},
        {"the model moved, turned and scaled",
         [&] {
             model.SetLocalPosition(model.localPosition() + eng::Vector3(0.3f, 0.2f, 0));
             model.SetLocalRotation(eng::Quaternion::Euler(5, 20, 0));
             model.SetLocalScale({1.2f, 1, 0.9f});
         }},
        {"a drawn wheel hung on a hub of the model",
         [&] {
             eng::GameObject* hub = road.car->world().Create("Hub", &model);
             hub->transform().SetLocalPosition({0.2f, 0.1f, 0.4f});
             drawn[2]->SetParent(&hub->transform(), false);
             drawn[2]->SetLocalPosition({1, 1, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.disturb();
        road.engine->Step(0.001);  // a frame too short for a physics step
        const auto now = poses();
        for (size_t w = 0; w < now.size(); ++w) {
            EXPECT_LT(eng::Vector3::Distance(now[w].first, before[w].first), 1e-4f) << w;
            EXPECT_LT(eng::Quaternion::Angle(now[w].second, before[w].second), 0.01f) << w;
        }
    }
    // Thrown up with the steering straight, the wheels hang at full length and only their
    // spin changes from step to step: each step still turns them.
    controller->steerInput = 0;
    road.engine->RunFor(0.5);
    auto* body = road.car->GetComponent<eng::Rigidbody>();
    body->SetVelocity(body->velocity() + eng::Vector3(0, 8, 0));
    road.engine->RunFor(0.2);
    ASSERT_EQ(controller->groundedWheelCount(), 0);
    const auto flying = poses();
    road.engine->Step(0.02);
    const auto spun = poses();
    for (size_t w = 0; w < spun.size(); ++w)
        EXPECT_GT(eng::Quaternion::Angle(spun[w].second, flying[w].second), 1.0f) << w;
}

// The stunt pieces read each vehicle's four corner wheels through their physics seam: front
// left, front right, rear left, rear right, all on the road at rest and none once the vehicle
// is lifted clear of it.
TEST(VehicleLook, StuntPiecesReadTheFourCornerWheelsOnTheRoadAndInTheAir) {
    eng::LogCapture quiet;
    StuntPhysics& physics = StuntPhysics::Get();
    for (const auto& desc : vehicles::StuntVehicleDescs()) {
        SCOPED_TRACE(desc.name);
        OnTheRoad road(desc);
        ASSERT_NE(road.car, nullptr);
        auto* controller = road.car->GetComponent<eng::VehicleController>();
        const std::vector<StuntWheel> wheels = physics.Wheels(*road.car);
        ASSERT_EQ(wheels.size(), 4u);
        const bool corners[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
        for (size_t i = 0; i < 4; ++i) {
            eng::VehicleWheel* w = controller->FindWheel(corners[i][0], corners[i][1]);
            ASSERT_NE(w, nullptr) << "corner " << i;
            EXPECT_EQ(w->steer, corners[i][0]) << "corner " << i;
            const eng::Vector3 at =
                road.car->transform().InverseTransformPoint(w->transform().position());
            EXPECT_EQ(at.x < 0, corners[i][1]) << "corner " << i;
            EXPECT_FLOAT_EQ(wheels[i].localHeight, w->transform().localPosition().y);
            EXPECT_TRUE(wheels[i].grounded) << "corner " << i;
        }
        EXPECT_EQ(physics.GroundedWheels(*road.car), 4);

        controller->ResetVehicle(road.car->transform().position() + eng::Vector3(0, 6, 0),
                                 eng::Quaternion::identity());
        road.engine->RunFor(0.1);
        EXPECT_EQ(physics.GroundedWheels(*road.car), 0);
        for (const StuntWheel& w : physics.Wheels(*road.car)) EXPECT_FALSE(w.grounded);
    }
}

TEST(VehicleLook, TheSixVehiclesHaveSixShapesAndTheMonsterTruckIsOne) {
    const auto& descs = vehicles::StuntVehicleDescs();
    std::set<VehicleShape> shapes;
    for (const auto& d : descs) shapes.insert(d.look.shape);
    EXPECT_EQ(shapes.size(), descs.size());
    EXPECT_EQ(descs[vehicles::kMonsterTruckIndex].look.shape, VehicleShape::MonsterTruck);
}
