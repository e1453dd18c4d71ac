/*
 * Builds a fresh headless engine for each test, adds physics and tweens, and loads a scene whose
 * builder does nothing, so the world holds just what the test puts there. Tests place boxes and a
 * ground first, then advance time with Run, or with Watch when a value has to be caught between
 * start and end. The engine owns the world and the physics system, and TearDown destroys them
 * together, so pointers taken from either must not be kept beyond the test.
 */
#pragma once
// A headless engine with physics and an empty scene for the driving kits, with a flat ground
// and helpers to watch a run.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "support/headless_engine.h"

namespace kits_test {

using eng::Quaternion;
using eng::Vector3;

class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(
            test_support::HeadlessOptions(test_support::FreshDir("kits")));
        physics = &engine->AddSystem<eng::PhysicsSystem>();
        engine->AddSystem<eng::TweenSystem>();
        engine->scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
        engine->scenes().LoadImmediately(0);
    }
    void TearDown() override { engine.reset(); }

    eng::World& world() { return engine->world(); }
    void Run(double seconds) { engine->RunFor(seconds); }
    // Steps frame by frame for `seconds`, calling `each` after every frame.
    void Watch(double seconds, const std::function<void()>& each) {
        // Adding a half rounds to the nearest frame, so a product that lands just under a whole
        // number, such as 149.9999 for 2.5 s, still gives 150 steps.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0 / 60);
            each();
        }
    }
    eng::GameObject* Box(const char* name, Vector3 pos, Vector3 size,
                         Quaternion rot = Quaternion::identity()) {
        auto* go = world().Create(name);
        go->transform().SetPositionAndRotation(pos, rot);
        go->AddComponent<eng::BoxCollider>()->size = size;
        return go;
    }
    eng::GameObject* Ground(float size = 3000) {
        // A slab 1 m thick centred at -0.5 has its top at y = 0, so an object's y reads directly
        // as height above the ground.
        return Box("Ground", {0, -0.5f, 0}, {size, 1, size});
    }

    std::unique_ptr<eng::Engine> engine;
    // Borrowed from the engine, which owns it.
    eng::PhysicsSystem* physics = nullptr;
};

}  // namespace kits_test
