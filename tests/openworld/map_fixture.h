#pragma once
// The open world's map (or another scene) built in a headless game with the game's own frame
// systems, with helpers to look at the ground under a point and to test a point against the
// map's volumes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "content/game_setup.h"
#include "content/openworld/open_world_map.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/boat.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "support/headless_engine.h"

namespace openworld_test {

using eng::Vector3;
using openworld::MapPose;
using openworld::MapVolume;
using openworld::OpenWorldMap;
using Kind = Vandor_ModeVehicleType;

// A headless game with one scene, built by `build`.
class SceneFixture : public ::testing::Test {
protected:
    void Open(const char* name, std::function<void(eng::World&)> build) {
        engine = std::make_unique<eng::Engine>(
            content::OfflineHeadlessOptions(test_support::FreshDir("openworld")));
        content::InstallSystems(*engine, content::GameSetup{});
        engine->scenes().SetBuildEntry(0, name, [build](eng::SceneBuild& b) { build(b.world()); });
        engine->scenes().LoadImmediately(0);
        engine->Step(1.0 / 60);
    }
    void TearDown() override { engine.reset(); }

    eng::World& world() { return engine->world(); }

    // The solid ground under a point (triggers and water ignored).
    static std::optional<eng::RaycastHit> GroundUnder(Vector3 p) {
        return eng::Physics::Raycast(p + Vector3(0, 20, 0), Vector3::down(), 200,
                                     ~eng::LayerMask::Of(eng::kWaterLayer),
                                     eng::QueryTriggerInteraction::Ignore);
    }
    // The water surface under a point, if any.
    static std::optional<eng::RaycastHit> WaterUnder(Vector3 p) {
        return eng::Physics::Raycast(p + Vector3(0, 20, 0), Vector3::down(), 200,
                                     eng::LayerMask::Of(eng::kWaterLayer));
    }
    // Whether a point is inside a volume grown by `margin` metres on every side.
    static bool Inside(const MapVolume& v, Vector3 p, float margin = 0) {
        const Vector3 d = p - v.centre;
        return std::fabs(d.x) <= v.size.x * 0.5f + margin &&
               std::fabs(d.y) <= v.size.y * 0.5f + margin &&
               std::fabs(d.z) <= v.size.z * 0.5f + margin;
    }

    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
};

class MapFixture : public SceneFixture {
protected:
    void SetUp() override {
        Open("OpenWorldMap", [this](eng::World& w) { map = openworld::BuildOpenWorldMap(w); });
    }
    bool InWaterReset(Vector3 p) const {
        for (const MapVolume& v : map.waterResets)
            if (Inside(v, p)) return true;
        return false;
    }

    OpenWorldMap map;
};

}  // namespace openworld_test
