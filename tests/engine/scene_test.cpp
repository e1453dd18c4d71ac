// Scene loading (single, additive, asynchronous, unload), the main-loop queue, the clock and
// the application events the game polls.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/log.h"
#include "engine_fixture.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Registers builders by build index and name without loading anything, so each test chooses its
// own first scene. A test then asks for a scene through the scenes object and, except with
// LoadImmediately, steps frames for the request to take effect.
struct Scenes : EngineTest {
    Journal j;
    int builds = 0;
    // Members of this struct are destroyed before the base part that holds the engine. Without
    // this reset the engine would be torn down after j was gone, and the recorders would write
    // into a dead journal.
    ~Scenes() { engine.reset(); }  // its teardown records into j
    Scenes() {
        // Makes a builder for a one-object scene. The name is captured by value because the
        // returned builder runs long after this call has ended. The object gets the scene name
        // plus "Obj", so "Menu" yields the "MenuObj" that the tests look up.
        auto one = [this](const std::string& name) {
            return [this, name](SceneBuild& b) {
                ++builds;
                b.world().Create(name + "Obj")->AddComponent<Recorder>(j, name);
            };
        };
        engine->scenes().SetBuildEntry(0, "Menu", one("Menu"));
        engine->scenes().SetBuildEntry(6, "GamePlay", one("GamePlay"));
        engine->scenes().SetBuildEntry(10, "Level3", one("Level3"));
        // A large level spread over four steps.
        engine->scenes().SetBuildEntry(11, "Big", [this](SceneBuild& b) {
            // The steps run later than this loop, so i is copied into each one. The world is
            // captured by reference and b is not captured at all. The pieces come out as Piece0,
            // Piece1 and Piece2.
            for (int i = 0; i < 3; ++i)
                b.Step([this, &w = b.world(), i] {
                    ++builds;
                    w.Create("Piece" + std::to_string(i));
                });
        });
    }
};

TEST(SceneLoads, SingleLoadKeepsSurvivorsAndDestroysTheRest) {
    Scenes t;
    // Loads at once, without a frame, so MenuObj can be looked up a few lines further on.
    t.engine->scenes().LoadImmediately(0);
    GameObject* keeper = t.world().Create("Keeper");
    t.world().DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed. A raw pointer would dangle after the load
    // and could not be tested.
    Ref<GameObject> menuObj(t.world().Find("MenuObj"));
    t.engine->scenes().LoadScene("GamePlay");
    EXPECT_EQ(t.engine->scenes().GetActiveScene().name, "Menu")
        << "takes effect at the end of the frame";
    t.Frame();
    EXPECT_EQ(t.engine->scenes().GetActiveScene().name, "GamePlay");
    EXPECT_EQ(t.engine->scenes().GetActiveScene().buildIndex, 6);
    EXPECT_FALSE(menuObj);
    EXPECT_NE(t.world().Find("Keeper"), nullptr);
    // Keeper outlives its scene but does not count as a loaded scene of its own.
    EXPECT_EQ(t.engine->scenes().sceneCount(), 1);
}

// Checks which scene owns what: Level3Obj belongs to the additive scene and goes with it, while an
// object created during play belongs to the active scene and has to stay.
TEST(SceneLoads, AdditiveLoadNeverChangesTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    Scenes t;
    t.engine->scenes().LoadImmediately(6);
    t.engine->scenes().LoadScene(10, LoadSceneMode::Additive);
    t.Frame();
    EXPECT_EQ(t.engine->scenes().GetActiveScene().name, "GamePlay");
    EXPECT_TRUE(t.engine->scenes().IsLoaded(10));
    EXPECT_EQ(t.engine->scenes().sceneCount(), 2);
    GameObject* made = t.world().Create("MadeDuringPlay");
    EXPECT_EQ(made->scene(), t.engine->scenes().GetActiveScene().handle)
        << "new objects go to the active scene";
    // The unload is only requested here. The checks come after the next frame, when the operation
    // must be done and the objects gone.
    AsyncOperation op = t.engine->scenes().UnloadSceneAsync(10);
    t.Frame();
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(t.engine->scenes().IsLoaded(10));
    EXPECT_EQ(t.world().Find("Level3Obj"), nullptr);
    EXPECT_NE(t.world().Find("GamePlayObj"), nullptr);
    EXPECT_NE(t.world().Find("MadeDuringPlay"), nullptr);
}

TEST(SceneLoads, AsyncLoadReportsBuilderStepsAndActivatesInALaterFrame) {
    Scenes t;
    t.engine->scenes().LoadImmediately(0);
    AsyncOperation op = t.engine->scenes().LoadSceneAsync("Big");
    EXPECT_FALSE(op.isDone());
    std::vector<float> progress;
    // The limit of ten frames makes a load that never finishes fail at the assertion below instead
    // of hanging the test. Five frames are expected.
    for (int i = 0; i < 10 && !op.isDone(); ++i) {
        t.Frame();
        progress.push_back(op.progress());
        if (!op.isDone()) {
            EXPECT_NE(t.world().Find("MenuObj"), nullptr) << "the old scene stays until activation";
        }
    }
    ASSERT_TRUE(op.isDone());
    // Builder, three steps, activation: one frame each.
    EXPECT_EQ(progress, (std::vector<float>{0.9f * 1 / 4, 0.9f * 2 / 4, 0.9f * 3 / 4, 0.9f, 1.0f}));
    EXPECT_EQ(t.world().Find("MenuObj"), nullptr);
    EXPECT_NE(t.world().Find("Piece2"), nullptr);
    EXPECT_EQ(t.engine->scenes().GetActiveScene().name, "Big");
}

TEST(SceneLoads, ActivationWaitsWhileNotAllowed) {
    Scenes t;
    t.engine->scenes().LoadImmediately(0);
    AsyncOperation op = t.engine->scenes().LoadSceneAsync("GamePlay");
    // Set before the first frame, because with permission a small scene like this could activate
    // during the frames that follow.
    op.SetAllowSceneActivation(false);
    t.Frames(5);
    EXPECT_FALSE(op.isDone());
    // 0.9 means everything is built and only activation is left. Progress rests there however many
    // frames pass.
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_EQ(t.world().Find("GamePlayObj"), nullptr) << "built but not awake";
    op.SetAllowSceneActivation(true);
    t.Frame();
    EXPECT_TRUE(op.isDone());
    EXPECT_NE(t.world().Find("GamePlayObj"), nullptr);
}

TEST(SceneLoads, UnknownScenesAreLoggedAndChangeNothing) {
    Scenes t;
    t.engine->scenes().LoadImmediately(0);
    // Capturing starts after the valid load, so the error count covers the three bad requests
    // alone: by name, by index and asynchronous.
    LogCapture cap;
    t.engine->scenes().LoadScene("Nowhere");
    t.engine->scenes().LoadScene(42);
    // A refused asynchronous load still returns an operation object, but an invalid one, so a
    // caller has to check valid() before waiting on it.
    EXPECT_FALSE(t.engine->scenes().LoadSceneAsync("Nowhere").valid());
    t.Frame();
    EXPECT_EQ(cap.Count(LogLevel::Error), 3);
    EXPECT_EQ(t.engine->scenes().GetActiveScene().name, "Menu");
    EXPECT_NE(t.world().Find("MenuObj"), nullptr);
}

TEST(SceneLoads, ResourcesGoWhenNothingHoldsThem) {
    Scenes t;
    auto& cache = t.engine->resources();
    auto mesh =
        cache.Get<std::string>("ramp", [] { return std::make_shared<std::string>("mesh data"); });
    // The returned pointer is dropped, which leaves the cache as the only holder of "loop". That
    // makes it the one asset the first unload removes, while "ramp" is still held by mesh.
    cache.Get<std::string>("loop", [] { return std::make_shared<std::string>("mesh data"); });
    // The null loader shows that a hit never calls the loader.
    EXPECT_EQ(cache.Get<std::string>("ramp", nullptr), mesh) << "served from the cache";
    EXPECT_EQ(cache.UnloadUnusedAssets(), 1u);
    EXPECT_TRUE(cache.Contains("ramp"));
    mesh.reset();
    EXPECT_EQ(cache.UnloadUnusedAssets(), 1u);
    EXPECT_EQ(cache.Count(), 0u);
}

// ---------------------------------------------------------------- main-loop queue

TEST(MainLoopQueue, DeliversByDueTimeOnSimulatedRealTimeAndWaitsForPendingWork) {
    EngineTest t;
    t.Load(0, "S", [](SceneBuild&) {});
    std::vector<std::string> got;
    MainLoopQueue& q = t.engine->queue();
    // Posted with the later time first, so the expected order can only come from sorting by due
    // time.
    q.PostAt(SecondsToTicks(0.5), [&] { got.push_back("b@0.5"); });
    q.PostAt(SecondsToTicks(0.1), [&] { got.push_back("a@0.1"); });
    // Reserves a place at 0.3 s before the work is finished. The queue must hold simulated time
    // there until Complete is called, or a fast run would pass 0.3 s while the worker still
    // sleeps.
    auto pending = q.BeginPending(SecondsToTicks(0.3));
    std::thread worker([&q, pending] {
        // Slow on the wall clock, yet due at 0.3 s of simulated time.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        q.Complete(pending, [] {});
    });
    std::vector<double> times;
    q.PostAt(SecondsToTicks(0.3), [&] { got.push_back("c@0.3"); });
    auto pending2 = q.BeginPending(SecondsToTicks(0.3));
    std::thread worker2(
        [&q, &got, pending2] { q.Complete(pending2, [&got] { got.push_back("worker@0.3"); }); });
    t.engine->RunFor(1.0);  // 60 frames, as fast as the machine goes
    worker.join();
    worker2.join();
    EXPECT_EQ(got, (std::vector<std::string>{"a@0.1", "c@0.3", "worker@0.3", "b@0.5"}));
}

TEST(MainLoopQueue, PostsFromManyThreadsAllArrive) {
    EngineTest t;
    t.Load(0, "S", [](SceneBuild&) {});
    int count = 0;
    std::vector<std::thread> ths;
    for (int i = 0; i < 8; ++i)
        ths.emplace_back([&] {
            for (int k = 0; k < 100; ++k) t.engine->queue().Post([&count] { ++count; });
        });
    // All threads are joined before the frame, so that one frame has to deliver all 8 * 100 = 800
    // posts.
    for (auto& th : ths) th.join();
    t.Frame();
    EXPECT_EQ(count, 800);
}

// ---------------------------------------------------------------- clock and application events

TEST(Clock, IntegerTicksDoNotDriftAndLongFramesAreCapped) {
    Clock c;
    // 3000 frames of 0.02 s make 60 s. Adding floating-point seconds could miss that by a little;
    // whole ticks must hit it exactly.
    for (int i = 0; i < 50 * 60; ++i) c.BeginFrame(SecondsToTicks(1.0 / 50));
    EXPECT_EQ(c.realTicks(), 60 * kTicksPerSecond);
    // No fixed step is taken during the frames, so the whole backlog is still there to count: 60 /
    // 0.02 = 3000.
    int steps = 0;
    while (c.NextFixedStep()) ++steps;
    EXPECT_EQ(steps, 3000) << "one step per 0.02 s of game time";
    c.BeginFrame(SecondsToTicks(5.0));  // a stall
    EXPECT_NEAR(c.unscaledDeltaTime(), 5.0f, 1e-4f);
    // The stall is reported in full as unscaled time, but game time moves by at most a third of a
    // second per frame.
    EXPECT_NEAR(c.deltaTime(), 1.0f / 3, 1e-4f);
    c.SetTimeScale(0.1f);
    // 0.1 s is below the cap, so only the scale acts: 0.1 * 0.1 = 0.01.
    c.BeginFrame(SecondsToTicks(0.1));
    EXPECT_NEAR(c.deltaTime(), 0.01f, 1e-5f);
}

TEST(Clock, TheDateTimeSourceIsInjectable) {
    Clock c;
    LocalDateTime day{2026, 12, 24, 9, 0, 0, 4};
    // The source captures day by reference and is asked on each call to Now, so the later change
    // to day shows without setting the source again.
    c.SetDateTimeSource([&] { return day; });
    EXPECT_EQ(c.Now(), day);
    day.day = 25;
    EXPECT_EQ(c.Now().day, 25);
}

TEST(ApplicationEvents, BackKeyPressDoesNotCarryIntoTheNextScene) {
    EngineTest t;
    t.Load(0, "A", [](SceneBuild&) {});
    t.engine->scenes().SetBuildEntry(1, "B", [](SceneBuild&) {});
    t.engine->SetBackKeyDown(true);
    EXPECT_TRUE(t.engine->IsBackKeyHeld());
    t.engine->scenes().LoadScene("B");
    t.Frame();
    EXPECT_FALSE(t.engine->IsBackKeyHeld()) << "still down, but pressed in the previous scene";
    // Only a release followed by a new press counts in the new scene.
    t.engine->SetBackKeyDown(false);
    t.engine->SetBackKeyDown(true);
    EXPECT_TRUE(t.engine->IsBackKeyHeld());
}

TEST(ApplicationEvents, FocusGainedOnceAtLaunchThenOnEveryChange) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    // The recorder logs each callback. Three frames run, yet Focus must appear once, after Start;
    // the repeated SetFocus(false) must add no second Unfocus.
    t.Load(0, "S", [&](SceneBuild& b) { b.world().Create("R")->AddComponent<Recorder>(j, "R"); });
    t.Frames(3);
    t.engine->SetFocus(false);
    t.engine->SetFocus(false);
    t.engine->SetFocus(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"R:Awake", "R:OnEnable", "R:Start", "R:Focus",
                                                 "R:Unfocus", "R:Focus"}));
}

TEST(ApplicationEvents, QuitWritesTheSettingsStoreAfterTheLastOnDestroy) {
    auto dir = testing_support::FreshDir("quit");
    {
        Engine e(testing_support::HeadlessOptions(dir, /*persist=*/true));
        struct Saver : Component {
            // Writes during teardown, the latest moment game code can change a setting. The value
            // reaches the disk only if the store is saved after this call.
            void OnDestroy() override { engine().settings().SetInt("LastQuit", 7); }
        };
        e.scenes().SetBuildEntry(0, "S", [](SceneBuild& b) {
            auto* g = b.world().Create("Survivor");
            g->AddComponent<Saver>();
            // Keeps the object outside normal scene unloading, so its OnDestroy belongs to the
            // engine's own teardown.
            b.world().DontDestroyOnLoad(g);
        });
        e.scenes().LoadImmediately(0);
        e.Step(1.0 / 60);
        e.Quit();
        e.Shutdown();
    }
    // A new store reads the file, so this proves the value was written and not merely held in
    // memory.
    SettingsStore reread(dir / "settings.json");
    EXPECT_EQ(reread.GetInt("LastQuit", 0), 7);
    std::filesystem::remove_all(dir);
}

}  // namespace
