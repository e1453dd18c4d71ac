// The player's vehicles against the level's trigger pieces: whatever its shape (a low GT,
// a monster truck with its body high over the wheels), a vehicle driven over a nitro pad
// sets it off. The wheels are rays and touch no trigger; only the vehicle's colliders do.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/autoplay/level_validator.h"
#include "content/game_setup.h"
#include "content/levels/level_file.h"
#include "content/levels/level_geometry.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "support/headless_engine.h"

namespace {

// Counts the player's vehicle entering the trigger it sits on.
struct PlayerEntries : eng::Component {
    int entered = 0;
    void OnTriggerEnter(eng::Collider& other) override {
        for (eng::Transform* t = &other.transform(); t; t = t->parent())
            if (t->gameObject().tag == "Player") {
                ++entered;
                return;
            }
    }
};

}  // namespace

TEST(VehicleTemplates, EveryVehicleDrivenOverANitroPadSetsItOff) {
    eng::LogCapture quiet;
    // A pad as the level files lay it: flat on the road, with the default volume.
    levels::LevelFile level = levels::ParseLevelText(R"({
      "record": {"Objectives": [{"Instruction": "Go", "FinishPoint": {"position": [0, 2, 90]}}]},
      "pieces": [{"kind": "straight", "length": 100}],
      "nitroPads": [{"position": [0, 0.2, 30]}]
    })",
                                                     "pad.json");
    ASSERT_TRUE(level.playable) << level.error;
    const auto& descs = vehicles::StuntVehicleDescs();
    for (size_t i = 0; i < descs.size(); ++i) {
        SCOPED_TRACE(descs[i].name);
        auto dir = test_support::FreshDir("vehicle-pad");
        std::filesystem::create_directories(dir);
        eng::Engine engine(test_support::HeadlessOptions(dir));
        content::InstallSystems(engine, content::GameSetup{});
        PlayerEntries* pad = nullptr;
        eng::VehicleController* car = nullptr;
        engine.scenes().SetBuildEntry(0, "Pad", [&](eng::SceneBuild& b) {
            levels::BuiltLevel built = levels::BuildLevelGeometry(b.world(), level);
            if (eng::GameObject* go = built.root->FindChild(levels::kNitroPadTag))
                pad = go->AddComponent<PlayerEntries>();
            auto* root = b.world().Instantiate(vehicles::StuntVehicleTemplate(descs[i]), {0, 1, 5},
                                               eng::Quaternion::identity());
            car = root->GetComponent<eng::VehicleController>();
        });
        engine.scenes().LoadImmediately(0);
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(car, nullptr);
        car->externallyControlled = true;
        car->throttleInput = 1;
        engine.RunFor(6.0);
        EXPECT_GT(car->transform().position().z, 40) << "the vehicle never passed the pad";
        EXPECT_GE(pad->entered, 1);
        engine.Shutdown();
        std::filesystem::remove_all(dir);
    }
}

TEST(VehicleTemplates, TheValidatorRefusesAVehicleTheGameDoesNotHave) {
    const int count = static_cast<int>(vehicles::StuntVehicleDescs().size());
    EXPECT_EQ(levels::ValidateLevels({count}), 2);
    EXPECT_EQ(levels::ValidateLevels({0, -1}), 2);
}
