// Routines and delayed calls: when they resume, what stops them, and the cases where a
// routine pulls the rug from under itself.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine_fixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

class Waiter : public Component {
public:
    std::vector<std::string> log;

    Routine GameWait(float s) {
        co_await WaitForSeconds{s};
        log.push_back("game");
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            log.push_back("frame" + std::to_string(i));
        }
    }
    Routine AtEnd() {
        co_await EndOfFrame{};
        log.push_back("end");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate{};
        log.push_back("fixed");
    }
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
    Routine UntilShared(std::shared_ptr<bool> flag) {
        WaitUntil set{[flag] { return *flag; }};  // named: see the note in routine.h
        co_await set;
        log.push_back("shared");
    }
    Routine Child(int tag) {
        log.push_back("child" + std::to_string(tag) + " in");
        co_await WaitForSeconds{0.1f};
        log.push_back("child" + std::to_string(tag) + " out");
    }
    Routine Parent() {
        log.push_back("parent in");
        co_await Child(1);
        co_await Child(2);
        log.push_back("parent out");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Routine DeactivateSelf() {
        co_await NextFrame{};
        gameObject().SetActive(false);
        log.push_back("after deactivate");  // runs on to the next wait, then stops
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine DestroySelf() {
        co_await NextFrame{};
        world().Destroy(&gameObject());
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine StopSelf() {
        co_await NextFrame{};
        StopCoroutine("self");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine LoadFromRoutine() {
        co_await NextFrame{};
        engine().scenes().LoadScene("Other");
        log.push_back("asked");
        co_await NextFrame{};
        log.push_back("never");
    }
    void Update() override { log.push_back("update"); }
    void LateUpdate() override { log.push_back("late"); }
};

struct RoutineTest : EngineTest {
    Waiter* w = nullptr;
    RoutineTest() {
        Load(0, "S", [this](SceneBuild& b) { w = b.world().Create("W")->AddComponent<Waiter>(); });
        Frame();
        w->log.clear();
    }
    std::vector<std::string> Without(const char* noise) const {
        std::vector<std::string> out;
        for (auto& s : w->log)
            if (s != noise && s != "update" && s != "late") out.push_back(s);
        return out;
    }
};

TEST(Routines, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
    RoutineTest t;
    t.w->StartCoroutine(t.w->GameWait(0.5f));
    t.w->StartCoroutine(t.w->RealWait(0.5f));
    t.engine->clock().SetTimeScale(0);
    t.engine->RunFor(1.0);
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"real"}));
    t.engine->clock().SetTimeScale(1);
    t.engine->RunFor(0.6);
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"real", "game"}));
}

TEST(Routines, ResumePointsWithinTheFrame) {
    RoutineTest t;
    t.w->StartCoroutine(t.w->AtEnd());
    t.w->StartCoroutine(t.w->Frames(1));
    t.Frame(0.02);
    // The frame routine resumes after Update; the end-of-frame one after LateUpdate.
    EXPECT_EQ(t.w->log, (std::vector<std::string>{"update", "frame0", "late", "end"}));
}

TEST(Routines, NextFrameWaitsOneFrameEach) {
    RoutineTest t;
    t.w->StartCoroutine(t.w->Frames(3));
    t.Frame();
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"frame0"}));
    t.Frames(2);
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"frame0", "frame1", "frame2"}));
}

TEST(Routines, FixedUpdateWaitsForAPhysicsStep) {
    RoutineTest t;
    t.w->StartCoroutine(t.w->Fixed());
    t.Frame(0.001);  // no fixed step is due yet
    EXPECT_TRUE(t.Without("").empty());
    t.Frame(0.02);
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"fixed"}));
}

TEST(Routines, WaitUntilAndNestedRoutines) {
    RoutineTest t;
    bool flag = false;
    t.w->StartCoroutine(t.w->Until(&flag));
    t.w->StartCoroutine(t.w->Parent());
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"parent in", "child1 in"}))
        << "runs at once to its first wait";
    t.engine->RunFor(0.5);
    flag = true;
    t.Frame();
    EXPECT_EQ(t.Without(""),
              (std::vector<std::string>{"parent in", "child1 in", "child1 out", "child2 in",
                                        "child2 out", "parent out", "until"}));
}

TEST(Routines, APredicateMayOwnWhatItWatches) {
    RoutineTest t;
    auto flag = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = flag;
    t.w->StartCoroutine(t.w->UntilShared(flag));
    t.Frame();
    *flag = true;
    flag.reset();  // the routine's copy keeps it alive
    t.Frame();
    EXPECT_EQ(t.Without(""), (std::vector<std::string>{"shared"}));
    t.Frame();
    EXPECT_TRUE(watch.expired()) << "released once the routine ended";
}

TEST(Routines, StopByNameHandleAndAll) {
    RoutineTest t;
    auto h = t.w->StartCoroutine(t.w->Forever());
    t.w->StartCoroutine("named", t.w->Forever());
    t.w->StartCoroutine("named", t.w->Forever());
    t.Frame();
    EXPECT_EQ(t.Without("").size(), 3u);
    t.w->StopCoroutine("named");
    t.Frame();
    EXPECT_EQ(t.Without("").size(), 4u) << "both routines started under the name stop";
    EXPECT_TRUE(t.engine->scheduler().IsRunning(h));
    t.w->StopCoroutine(h);
    EXPECT_FALSE(t.engine->scheduler().IsRunning(h));
    t.w->StartCoroutine(t.w->Parent());
    t.w->StopAllCoroutines();
    t.engine->RunFor(1);
    EXPECT_EQ(t.engine->scheduler().RoutineCount(), 0u);
}

TEST(Routines, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    RoutineTest t;
    t.w->StartCoroutine(t.w->Forever());
    t.w->SetEnabled(false);
    t.Frames(2);
    EXPECT_EQ(t.Without("").size(), 2u);
    t.w->gameObject().SetActive(false);
    t.Frames(2);
    t.w->gameObject().SetActive(true);
    t.Frames(2);
    EXPECT_EQ(t.Without("").size(), 2u);
    EXPECT_EQ(t.engine->scheduler().RoutineCount(), 0u);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    RoutineTest t;
    t.w->gameObject().SetActive(false);
    LogCapture cap;
    EXPECT_FALSE(t.w->StartCoroutine(t.w->Forever()));
    EXPECT_TRUE(cap.Contains("couldn't be started"));
}

TEST(Routines, ARoutineMayDeactivateDestroyOrStopItsOwnOwner) {
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        RoutineTest t;
        t.engine->scenes().SetBuildEntry(1, "Other", [](SceneBuild&) {});
        Ref<Waiter> ref(t.w);
        switch (which) {
            case 0:
                t.w->StartCoroutine(t.w->DeactivateSelf());
                break;
            case 1:
                t.w->StartCoroutine(t.w->DestroySelf());
                break;
            case 2:
                t.w->StartCoroutine("self", t.w->StopSelf());
                break;
            case 3:
                t.w->StartCoroutine(t.w->LoadFromRoutine());
                break;
        }
        t.Frames(4);
        if (ref) {
            for (auto& s : ref->log) EXPECT_NE(s, "never");
        }
        EXPECT_EQ(t.engine->scheduler().RoutineCount(), 0u);
        if (which == 1 || which == 3) {
            EXPECT_FALSE(ref);
        }
    }
}

// ---------------------------------------------------------------- delayed calls

class Caller : public Component {
public:
    std::vector<std::pair<std::string, float>> calls;
    void Awake() override {
        OnMessage("Once", [this] { calls.push_back({"Once", engine().clock().time()}); });
        OnMessage("Tick", [this] { calls.push_back({"Tick", engine().clock().time()}); });
        OnMessage("Chain", [this] {
            calls.push_back({"Chain", engine().clock().time()});
            Invoke("Once", 0.1f);
        });
    }
};

TEST(DelayedCalls, RunInGameTimeAndRepeatUntilCancelled) {
    EngineTest t;
    Caller* c = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) { c = b.world().Create("C")->AddComponent<Caller>(); });
    c->Invoke("Once", 0.25f);
    c->InvokeRepeating("Tick", 0.1f, 0.2f);
    EXPECT_TRUE(c->IsInvoking("Once"));
    t.engine->RunFor(0.6);
    ASSERT_EQ(c->calls.size(), 4u);
    EXPECT_EQ(c->calls[0].first, "Tick");
    EXPECT_NEAR(c->calls[0].second, 0.1f, 0.02f);
    EXPECT_EQ(c->calls[1].first, "Once");
    EXPECT_NEAR(c->calls[2].second, 0.3f, 0.02f);
    EXPECT_NEAR(c->calls[3].second, 0.5f, 0.02f);
    EXPECT_FALSE(c->IsInvoking("Once"));
    c->CancelInvoke("Tick");
    EXPECT_FALSE(c->IsInvoking());
    t.engine->RunFor(1);
    EXPECT_EQ(c->calls.size(), 4u);
}

TEST(DelayedCalls, FreezeAtTimeScaleZeroKeepRunningWhileInactiveAndDieWithTheirObject) {
    EngineTest t;
    Caller* c = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) { c = b.world().Create("C")->AddComponent<Caller>(); });
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    t.engine->clock().SetTimeScale(0);
    t.engine->RunFor(1);
    EXPECT_TRUE(c->calls.empty());
    t.engine->clock().SetTimeScale(1);
    c->gameObject().SetActive(false);
    t.engine->RunFor(0.35);
    EXPECT_EQ(c->calls.size(), 3u) << "an inactive object's delayed calls go on";
    c->gameObject().SetActive(true);
    c->Invoke("Chain", 0.05f);
    t.engine->RunFor(0.2);
    bool chained = false;
    for (auto& call : c->calls) chained |= call.first == "Once";
    EXPECT_TRUE(chained) << "a handler may schedule another call";
    t.world().Destroy(&c->gameObject());
    t.Frame();
    EXPECT_EQ(t.engine->scheduler().InvokeCount(), 0u);
}

TEST(DelayedCalls, AnUnknownNameWarnsWhenDue) {
    EngineTest t;
    Caller* c = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) { c = b.world().Create("C")->AddComponent<Caller>(); });
    LogCapture cap;
    c->Invoke("Missing", 0);
    t.Frame();
    EXPECT_TRUE(cap.Contains("Missing"));
}

}  // namespace
