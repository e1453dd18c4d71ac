// Analytics: events wait 0.6 s of real time and are sent only once the SDK is ready; the SDK
// starts 0.3 s after the component, only with a network, and a failed check stays failed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/services/analytics.h"
#include "game/services/AnalyticsEvents.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

// Starts the SDK and the game component together, then moves simulated time forward. The tests
// raise events through static calls and read the outcome from the SDK's records.
struct AnalyticsTest : CoreTest, ::testing::Test {
    eng::AnalyticsService* sdk = nullptr;
    eng::GameObject* holder = nullptr;

    // The network state and the SDK are in place before the scene loads, since the component makes
    // its check soon after it starts and does not repeat it.
    void Boot(eng::AnalyticsOptions options, bool network = true) {
        engine->platform().SetNetworkOverride(network);
        sdk = &engine->AddSystem<eng::AnalyticsService>(*engine, options);
        Load("First", [&](eng::SceneBuild& b) {
            holder = b.world().Create("AnalyticsEvents");
            holder->AddComponent<AnalyticsEvents>();
        });
    }
    double Now() const { return engine->clock().realtimeSinceStartup(); }
    // Stops at the first frame at or after t, so it can overshoot by up to one frame. The small
    // margin keeps a rounding error from adding an extra frame.
    void RunUntil(double t) {
        while (Now() + 1e-9 < t) Frame();
    }
};

}  // namespace

TEST_F(AnalyticsTest, EventsAreSentOnlyIfTheSdkIsReadyWhenTheirDelayEnds) {
    struct Case {
        const char* what;
        double latency;  // seconds until the dependency check answers
        double raisedAt;
        bool sent;
    };
    // The SDK is ready at 0.3 s plus the latency. With latency 0.5 that is 0.8, so an event raised
    // at 0.1 ends its wait at 0.7 and is lost, while one raised at 0.25 ends at 0.85 and is sent.
    const Case cases[] = {
        {"ready at 0.5, event at 0 sent at 0.6", 0.2, 0.0, true},
        {"ready at 0.8, event at 0 dropped", 0.5, 0.0, false},
        {"ready at 0.8, event at 0.25 sent at 0.85", 0.5, 0.25, true},
        {"ready at 0.8, event at 0.1 dropped at 0.7", 0.5, 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh run with a new engine. The old log file is removed too, so no
        // earlier event is left in it.
        CoreTest::ResetRun();
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir));
        std::filesystem::remove(dir / "analytics.jsonl");
        eng::AnalyticsOptions o;
        o.checkLatencySeconds = c.latency;
        Boot(o);
        RunUntil(c.raisedAt);
        // Takes the real clock value, because RunUntil may stop slightly after the time asked for.
        const double raised = Now();
        AnalyticsEvents::Event("mainmenu_started", "mainmenu_started", "started");
        RunUntil(3.0);
        EXPECT_TRUE(AnalyticsEvents::isReady);
        ASSERT_EQ(sdk->Records().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The event leaves on a frame boundary, so up to one frame of delay is allowed.
            EXPECT_NEAR(sdk->Records()[0].time, raised + 0.6, 1.0 / 60 + 1e-6);
        }
    }
}

TEST_F(AnalyticsTest, EventsOfOneFrameAreWrittenInOrderAsJsonLines) {
    Boot({});
    RunUntil(1.0);
    AnalyticsEvents::Event("levelselection_closed", "levelselection_clesed", "closed");
    AnalyticsEvents::Event("gameplay_win_3", "Career_complete3", "win");
    // Raised at about 1.0, the events are due at about 1.6. This stops just before that, and 1.7
    // is just after.
    RunUntil(1.56);
    EXPECT_TRUE(sdk->Records().empty());  // not before 0.6 s
    RunUntil(1.7);
    ASSERT_EQ(sdk->Records().size(), 2u);
    EXPECT_EQ(sdk->Records()[0].name, "levelselection_closed");
    EXPECT_EQ(sdk->Records()[1].name, "gameplay_win_3");
    // Both events become due in the same frame and so carry the same time exactly.
    EXPECT_EQ(sdk->Records()[0].time, sdk->Records()[1].time);

    std::string text = ReadText("analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // Takes one line per newline, so a last line without its newline would not be counted.
    for (size_t p = 0, q; (q = text.find('\n', p)) != std::string::npos; p = q + 1)
        lines.push_back(nlohmann::json::parse(text.substr(p, q - p)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "levelselection_closed");
    // The three texts must be written exactly as passed in, spelling included, because the name
    // and the parameter may differ.
    EXPECT_EQ(lines[0]["parameter"], "levelselection_clesed");
    EXPECT_EQ(lines[0]["value"], "closed");
    EXPECT_EQ(lines[1]["parameter"], "Career_complete3");
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.6, 1.0 / 60 + 1e-6);
}

TEST_F(AnalyticsTest, NoNetworkAtStartMeansNoEventsAllRun) {
    Boot({}, /*network=*/false);
    RunUntil(0.5);
    // The check at 0.3 s has already failed, and the network coming back at 0.5 s does not start
    // another.
    engine->platform().SetNetworkOverride(true);  // back later: too late
    RunUntil(2.0);
    AnalyticsEvents::Event("zigzag_mode_failed", "zigzag_mode_failed", "failed");
    AnalyticsEvents::SetUserProperty("player", "one");
    RunUntil(4.0);
    EXPECT_FALSE(AnalyticsEvents::isReady);
    EXPECT_TRUE(sdk->Records().empty());
    // No log file may be created when nothing is sent.
    EXPECT_EQ(ReadText("analytics.jsonl"), "<missing>");
}

TEST_F(AnalyticsTest, AFailedDependencyCheckLogsItsStatusOnceAndDropsEvents) {
    eng::AnalyticsOptions o;
    o.dependencyResult = eng::DependencyStatus::UnavailableMissing;
    // Capturing begins before the boot so the error from the dependency check is included.
    eng::LogCapture log;
    Boot(o);
    RunUntil(1.0);
    AnalyticsEvents::Event("mainmenu_closed", "mainmenu_closed", "closed");
    RunUntil(3.0);
    EXPECT_FALSE(AnalyticsEvents::isReady);
    EXPECT_TRUE(sdk->Records().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
}

TEST_F(AnalyticsTest, OnlyTheFirstCopyIsUsedAndEventsWithoutOneAreIgnored) {
    AnalyticsEvents::Event("early", "early", "x");  // no component yet: ignored, no crash
    Boot({});
    eng::GameObject* second = nullptr;
    engine->scenes().SetBuildEntry(1, "Second", [&](eng::SceneBuild& b) {
        second = b.world().Create("AnalyticsEvents");
        second->AddComponent<AnalyticsEvents>();
    });
    // A single load that would normally remove the first object. The first copy survives and stays
    // the instance, although the new scene brings its own.
    engine->scenes().LoadImmediately(1);
    EXPECT_EQ(AnalyticsEvents::instance.get(), holder->GetComponent<AnalyticsEvents>());
    EXPECT_TRUE(holder->live());  // survived the single scene load
    RunUntil(1.0);
    AnalyticsEvents::SetUserProperty("vehicle", "7");
    // No frame has run since the call, so a user property is recorded at once and does not wait
    // 0.6 s as events do.
    ASSERT_EQ(sdk->Records().size(), 1u);
    EXPECT_TRUE(sdk->Records()[0].userProperty);

    world().Destroy(holder);
    Frame();
    // The first copy is gone and the second does not take over, so the record count stays at one.
    AnalyticsEvents::Event("late", "late", "x");
    RunUntil(3.0);
    EXPECT_EQ(sdk->Records().size(), 1u);
}
