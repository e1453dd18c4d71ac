// The engine's own rules hold in every build: breaking one stops the run at once with the rule,
// the file and the line (the suite runs the -DNDEBUG build, where an assert would be gone);
// misuse a caller can recover from warns and goes on.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world_internal.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/render/primitives.h"
#include "support/headless_engine.h"

namespace {

// The death tests' children run in processes of their own that never get to remove a folder:
// they use the one the parent made (named in the environment), which the parent removes.
constexpr const char* kChecksDirVariable = "SKV_CHECKS_DIR";

eng::EngineOptions Options() {
    if (const char* dir = std::getenv(kChecksDirVariable))
        return test_support::HeadlessOptions(dir);
    return test_support::HeadlessOptions(test_support::FreshDir("checks"));
}

struct BrokenRule {
    const char* what;
    void (*breakIt)();
    const char* message;  // what stderr must show: the rule at its file and line
};

TEST(EngineChecks, ABrokenRuleStopsTheRunNamingTheRuleAndWhereItIs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!std::getenv(kChecksDirVariable))
        ::setenv(kChecksDirVariable, test_support::FreshDir("checks").c_str(), 1);
    const BrokenRule rules[] = {
        {"no engine", [] { eng::Engine::Current(); },
         "broken rule at .*engine\\.cpp:[0-9]+: Engine::Current needs a running engine"},
        {"no world", [] { eng::GameObject::Create("Orphan"); },
         "broken rule at .*game_object\\.cpp:[0-9]+: GameObject::Create needs a running world"},
        {"no physics system",
         [] {
             eng::Engine engine(Options());
             eng::Physics::Get(engine);
         },
         "broken rule at .*physics\\.cpp:[0-9]+: physics needs the engine's PhysicsSystem"},
        {"child out of range",
         [] {
             eng::Engine engine(Options());
             auto* parent = engine.world().Create("Parent");
             engine.world().Create("Child", &parent->transform());
             parent->transform().GetChild(1);
         },
         "broken rule at .*transform\\.cpp:[0-9]+: GetChild takes an index below childCount"},
        {"build never begun",
         [] {
             eng::Engine engine(Options());
             eng::WorldInternal::EndBuild(engine.world());
         },
         "broken rule at .*world\\.cpp:[0-9]+: EndBuild closes a BeginBuild"},
        {"a shared mesh edited",
         [] {
             eng::MeshPtr coin = eng::Primitives::Shared::Cylinder(0.5f, 0.12f);
             coin->vertices[0] += eng::Vector3{0, 1, 0};
             coin->MarkChanged();
         },
         "broken rule at .*mesh\\.h:[0-9]+: a shared mesh is never edited"},
        {"a shared mesh's stand-ins replaced",
         [] { eng::Primitives::Shared::Sphere(3)->SetLods({}); },
         "broken rule at .*mesh\\.cpp:[0-9]+: a shared mesh is never edited"},
        {"a shared mesh's stand-in edited",
         [] { eng::Primitives::Shared::Sphere(3)->lods().front().mesh->RecalculateNormals(); },
         "broken rule at .*mesh\\.h:[0-9]+: a shared mesh is never edited"},
    };
    for (const BrokenRule& r : rules) {
        SCOPED_TRACE(r.what);
        EXPECT_DEATH(r.breakIt(), r.message);
    }
}

TEST(EngineChecks, ALayerOutsideTheRangeWarnsAndKeepsTheOldOne) {
    eng::Engine engine(Options());
    auto* go = engine.world().Create("Crate");
    go->SetLayer(9);
    eng::LogCapture log;
    for (int bad : {-1, 32, 400}) go->SetLayer(bad);
    EXPECT_EQ(go->layer(), 9);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("Layer 32 of 'Crate' is outside 0..31"));
    go->SetLayer(31);
    EXPECT_EQ(go->layer(), 31);
}

}  // namespace
