/*
 * Each test gets its own engine: SetUp builds it and TearDown destroys it. A test places objects
 * through the builders, moves time on with Run, then reads positions and velocities back through
 * the returned pointers. Those pointers are non-owning and must not be used once the engine is
 * gone. A ContactLog added to an object gathers its callbacks during Run, for checking afterwards.
 */
#pragma once
// A headless engine with physics and an empty scene, plus small builders for test tracks.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/headless_engine.h"

namespace physics_test {

inline std::filesystem::path FreshDir(const std::string& tag) {
    return test_support::FreshDir("physics-" + tag);
}

// Records the contact callbacks one object receives, as "Enter:Other" lines.
class ContactLog : public eng::Component {
public:
    // Keeps the order across all four kinds of callback, which the counters below can't show.
    std::vector<std::string> lines;
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
    // Overwritten by each collision enter; exits and triggers leave it as it was.
    eng::Collision lastCollision;
    bool started = false;

    void Start() override { started = true; }
    void OnTriggerEnter(eng::Collider& other) override {
        ++triggerEnters;
        lines.push_back("TriggerEnter:" + other.gameObject().name);
    }
    void OnTriggerExit(eng::Collider& other) override {
        ++triggerExits;
        lines.push_back("TriggerExit:" + other.gameObject().name);
    }
    void OnCollisionEnter(const eng::Collision& c) override {
        ++collisionEnters;
        lastCollision = c;
        lines.push_back("CollisionEnter:" + c.gameObject->name);
    }
    void OnCollisionExit(const eng::Collision& c) override {
        ++collisionExits;
        lines.push_back("CollisionExit:" + c.gameObject->name);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(FreshDir("t")));
        physics = &engine->AddSystem<eng::PhysicsSystem>();
        // The scene's builder adds nothing, so a test starts with no ground until it calls
        // Ground().
        engine->scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
        engine->scenes().LoadImmediately(0);
    }
    void TearDown() override { engine.reset(); }

    eng::World& world() { return engine->world(); }
    void Run(double seconds) { engine->RunFor(seconds); }

    // `pos` is the box's centre. With no Rigidbody added, the box stays put and acts as fixed
    // scenery.
    eng::GameObject* Box(const std::string& name, eng::Vector3 pos, eng::Vector3 size,
                         bool trigger = false) {
        auto* go = world().Create(name);
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }
    // The box is 1 thick and centred half a unit below `y`, so its top face lies at `y`: for 0 it
    // spans -1 to 0.
    eng::GameObject* Ground(float y = 0) { return Box("Ground", {0, y - 0.5f, 0}, {400, 1, 400}); }
    // Mass doesn't follow from `size`; it stays 1 unless passed.
    eng::Rigidbody* DynamicBox(const std::string& name, eng::Vector3 pos,
                               eng::Vector3 size = {1, 1, 1}, float mass = 1) {
        auto* go = Box(name, pos, size);
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }

    std::unique_ptr<eng::Engine> engine;
    // Owned by `engine`, so valid only from SetUp until TearDown.
    eng::PhysicsSystem* physics = nullptr;
};

}  // namespace physics_test
