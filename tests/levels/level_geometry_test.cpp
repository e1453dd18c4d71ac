// Building the shipped levels into scene objects: colliders where the track is, triggers by
// tag, the mode's own finish pieces, moving platforms that move once enabled.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>

#include <gtest/gtest.h>

#include "content/levels/level_checks.h"
#include "content/levels/level_geometry.h"
#include "content/levels/track_geometry.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;
using namespace levels;

namespace {

// Builds shipped levels into one headless world and compares the objects found there with the
// level descriptions they came from. SetUp starts an engine with physics and animation, loads an
// empty scene and reads the level set; a test then builds a level under a single root, runs a
// frame or more so the engine's systems act on it, and counts tags, casts rays or watches a
// platform. Tests that build several levels destroy each root and step again before the next,
// because the levels share that world.
class LevelGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests of this fixture don't share a directory; whatever
        // an aborted run left there is cleared before use.
        dir_ = fs::temp_directory_path() /
               ("skv-level-geometry-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine_ = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir_));
        engine_->AddSystem<eng::PhysicsSystem>();
        engine_->AddSystem<eng::TweenSystem>();  // runs the animation players
        // A scene with nothing in it: entry 0 has to be registered before it can be loaded, and
        // the world then holds only what a test builds.
        engine_->scenes().SetBuildEntry(0, "Test", [](eng::SceneBuild&) {});
        engine_->scenes().LoadImmediately(0);
        // Captures the log while the set loads; a level that failed to load shows up later through
        // its playable flag and error text.
        eng::LogCapture quiet;
        set_ = LoadLevelSet(SKV_DATA_DIR);
    }
    void TearDown() override {
        // The engine was given this directory, so it is shut down before the directory is deleted.
        engine_.reset();
        fs::remove_all(dir_);
    }

    eng::World& world() { return engine_->world(); }

    static int Count(const std::vector<eng::GameObject*>& all, const char* tag) {
        int n = 0;
        for (eng::GameObject* go : all) n += go->CompareTag(tag) ? 1 : 0;
        return n;
    }
    // Walks the tree with an explicit stack and includes the root itself. Siblings come out last
    // child first, which is fine for counting. The pointers are plain ones, so use the list before
    // the root is destroyed.
    static std::vector<eng::GameObject*> Descendants(eng::GameObject& root) {
        std::vector<eng::GameObject*> all;
        std::vector<eng::Transform*> open{&root.transform()};
        while (!open.empty()) {
            eng::Transform* t = open.back();
            open.pop_back();
            all.push_back(&t->gameObject());
            for (int i = 0; i < t->childCount(); ++i) open.push_back(&t->GetChild(i));
        }
        return all;
    }

    fs::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    LevelSet set_;
};

}  // namespace

TEST_F(LevelGeometry, EveryShippedLevelBuildsCollidersRenderersAndTaggedTriggers) {
    // Each level is built twice, once per mode, since the mode decides which finish pieces appear.
    for (bool monster : {false, true}) {
        for (const auto* family : {&set_.career, &set_.gt}) {
            for (const LevelFile& level : *family) {
                SCOPED_TRACE(level.path + (monster ? " (monster truck)" : ""));
                // An unplayable level builds no root, so the test stops here with the loader's
                // message instead of going on to a null pointer.
                ASSERT_TRUE(level.playable) << level.error;
                eng::LogCapture log;
                BuiltLevel built = BuildLevelGeometry(world(), level, {monster});
                ASSERT_NE(built.root, nullptr);
                engine_->Step(1.0 / 60);
                // Read after the step, so it covers both the build and the first frame.
                EXPECT_EQ(log.Count(eng::LogLevel::Error) + log.Count(eng::LogLevel::Warning), 0);

                const LevelGeometryDesc& g = level.geometry;
                int solid = 0;
                for (auto* c : built.root->GetComponentsInChildren<eng::Collider>(true))
                    solid += c->isTrigger ? 0 : 1;
                // Each piece except a gap needs something to drive on. The comparisons are lower
                // bounds because a piece may use several colliders or renderers and other objects
                // add their own: straight, kicker, gap, straight gives 3 decks, and 5 solid
                // colliders would still pass.
                int decks = 0;
                for (const PieceDesc& p : g.pieces)
                    decks += std::holds_alternative<GapDesc>(p) ? 0 : 1;
                EXPECT_GE(solid, decks);
                EXPECT_GE(built.root->GetComponentsInChildren<eng::MeshRenderer>(true).size(),
                          static_cast<size_t>(decks));

                std::vector<eng::GameObject*> all = Descendants(*built.root);
                EXPECT_EQ(Count(all, kCheckpointTag), static_cast<int>(g.checkpoints.size()));
                EXPECT_EQ(Count(all, kFailZoneTag), static_cast<int>(g.failZones.size()));
                EXPECT_EQ(Count(all, kNitroPadTag), static_cast<int>(g.nitroPads.size()));
                EXPECT_EQ(Count(all, kSlowMotionTag), static_cast<int>(g.slowMotionZones.size()));
                int platforms = 0;
                for (const PieceDesc& p : g.pieces)
                    platforms += std::holds_alternative<MovingPlatformDesc>(p) ? 1 : 0;
                EXPECT_EQ(Count(all, kMovingPlatformTag), platforms);
                EXPECT_EQ(built.movingPlatforms.size(), static_cast<size_t>(platforms));
                // One description can stand for a row of pickups: counts of 5 and 1 mean six
                // objects. The three tags are added up, so this checks the total and not the split
                // between kinds.
                int pickups = 0;
                for (const PickupDesc& p : g.pickups) pickups += p.count;
                EXPECT_EQ(Count(all, kCoinTag) + Count(all, kStarTag) + Count(all, kNitroPickupTag),
                          pickups);
                // Truck targets and boarding zones need both the mode and a level that describes
                // them. The ordinary finish and confetti depend on the mode alone, so a monster
                // truck build has neither, even where the level has no truck section.
                bool trucks = monster && g.monsterTruck.has_value();
                EXPECT_EQ(Count(all, kFinishTag),
                          monster ? 0 : static_cast<int>(level.record.Objectives.size()));
                EXPECT_EQ(Count(all, kConfettiTag), !monster && g.confetti ? 1 : 0);
                EXPECT_EQ(Count(all, kTruckTargetTag), trucks ? 4 : 0);
                EXPECT_EQ(Count(all, kBoardingZoneTag),
                          trucks ? static_cast<int>(g.monsterTruck->boardingZones.size()) : 0);
                if (trucks) {
                    // The list is indexed by pointer number, 0 to 3, and no place may be left
                    // empty.
                    for (int p = 0; p < 4; ++p) EXPECT_NE(built.truckTargets[p], nullptr);
                    EXPECT_EQ(built.parkedTrucks.size(), g.monsterTruck->parkedTrucks.size());
                }
                EXPECT_EQ(built.items.size(), level.record.Items.size());
                for (eng::GameObject* go : all) {
                    if (go->CompareTag(kFinishTag) || go->CompareTag(kCoinTag)) {
                        EXPECT_EQ(go->layer(), kTriggerLayer);
                    }
                }
                // Take the level down and run a frame, so that its colliders don't pile up under
                // the next build.
                world().Destroy(built.root);
                engine_->Step(1.0 / 60);
            }
        }
    }
}

TEST_F(LevelGeometry, TheCollidersLieWhereTheTrackSurfaceIs) {
    // A ray down onto every deck (triggers ignored) meets the surface the level checks use.
    for (const LevelFile* level :
         {&set_.career[0], &set_.career[14], &set_.career[24], &set_.gt[9]}) {
        SCOPED_TRACE(level->path);
        BuiltLevel built = BuildLevelGeometry(world(), *level);
        // The rays below are cast only after a frame has run with the new colliders.
        engine_->Step(1.0 / 60);
        int rays = 0;
        for (const PieceDesc& piece : level->geometry.pieces) {
            if (std::holds_alternative<LoopDesc>(piece)) continue;  // its own band lies above
            std::vector<eng::Vector3> line = CentreLine(piece, 3);
            // The entry and exit edges are where two decks meet: rays there may slip between.
            for (size_t i = 1; i + 1 < line.size(); ++i) {
                const eng::Vector3& p = line[i];
                auto surface = SurfaceHeightAt(piece, p.x, p.z);
                // Gaps aren't skipped by kind. SurfaceHeightAt has no value for a gap, so this
                // would fail if CentreLine ever gave a gap a point between its two ends.
                ASSERT_TRUE(surface.has_value());
                // Starts half a metre above the deck and reaches 2.5 m below it, so a deck passing
                // higher overhead isn't hit by mistake.
                auto hit = eng::Physics::Raycast(p + eng::Vector3{0, 0.5f, 0}, {0, -1, 0}, 3,
                                                 eng::LayerMask::kDefaultRaycastLayers,
                                                 eng::QueryTriggerInteraction::Ignore);
                ASSERT_TRUE(hit.has_value())
                    << PieceKindName(piece) << " at " << p.x << ", " << p.y << ", " << p.z;
                EXPECT_NEAR(hit->point.y, *surface, 0.1f) << PieceKindName(piece);
                ++rays;
            }
        }
        // Keeps the test from passing because the loops above found next to nothing to measure.
        EXPECT_GT(rays, 50);
        const eng::Vector3 spawn = level->record.playerSpawnPoint.position;
        auto ground = eng::Physics::Raycast(spawn, {0, -1, 0}, 5);
        ASSERT_TRUE(ground.has_value());
        // The spawn point hangs one metre above the road.
        EXPECT_NEAR(ground->point.y, spawn.y - 1, 0.1f);
        world().Destroy(built.root);
        engine_->Step(1.0 / 60);
    }
}

TEST_F(LevelGeometry, AMovingPlatformWaitsUntilEnabledThenTravelsItsPath) {
    const LevelFile& level = set_.career[8];  // the first level with a platform
    BuiltLevel built = BuildLevelGeometry(world(), level);
    ASSERT_FALSE(built.movingPlatforms.empty());
    const MovingPlatformDesc* desc = nullptr;
    for (const PieceDesc& p : level.geometry.pieces)
        if (auto* mp = std::get_if<MovingPlatformDesc>(&p)) desc = mp;
    ASSERT_NE(desc, nullptr);
    eng::GameObject* anchor = built.movingPlatforms.front();
    // The tagged object stays as the anchor and carries the animation player; its child is the
    // part that moves.
    eng::Transform* deck = anchor->transform().Find("Deck");
    ASSERT_NE(deck, nullptr);
    const eng::Vector3 start = deck->position();

    // Two seconds with the player still disabled must leave the deck where it was built.
    engine_->RunFor(2.0);
    EXPECT_NEAR(eng::Vector3::Distance(deck->position(), start), 0, 1e-3f);

    anchor->GetComponent<eng::AnimationPlayer>()->SetEnabled(true);
    // The last key's time is the length of the trip; the extra 0.05 s lets the final key be
    // reached despite the frame steps.
    engine_->RunFor(desc->path.back().time + 0.05);
    // Path offsets are in the platform's own frame, so the last one is turned by the yaw before it
    // is added to the start. Only the end of the trip is compared, not the way there.
    eng::Vector3 end = FromLocal(start, desc->yaw, desc->path.back().offset);
    EXPECT_NEAR(eng::Vector3::Distance(deck->position(), end), 0, 0.3f);
}

TEST_F(LevelGeometry, AnUnplayableSlotBuildsNothing) {
    eng::LogCapture log;
    // A number where the list of pieces belongs makes the level unplayable.
    LevelFile broken = ParseLevelText("{\"pieces\": 1}", "career/07.json");
    size_t before = world().AllObjects().size();
    BuiltLevel built = BuildLevelGeometry(world(), broken);
    EXPECT_EQ(built.root, nullptr);
    // A null root alone would not show objects left behind outside it, so the whole world is
    // counted.
    EXPECT_EQ(world().AllObjects().size(), before);
}

TEST_F(LevelGeometry, ATruckTargetWithAPointerOutOfRangeIsReportedAndNotBuilt) {
    // Levels made in code skip the loader's range check; the checks and the builder hold.
    LevelFile level = set_.career[0];
    // Works on a copy, leaving the loaded set alone. The level chosen must have a truck section
    // with at least one target.
    level.geometry.monsterTruck->targets[0].pointer = 7;
    std::vector<std::string> problems = CheckLevel(level);
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        level.path + ": monsterTruck.targets[0].pointer: expected 0 to 3"),
              problems.end());
    BuiltLevel built = BuildLevelGeometry(world(), level, {true});
    // The list keeps its four places even when a target is refused: the refused one stays null and
    // the next is still built, so callers must check a place before using it.
    ASSERT_EQ(built.truckTargets.size(), 4u);
    EXPECT_EQ(built.truckTargets[0], nullptr);
    EXPECT_NE(built.truckTargets[1], nullptr);
}
