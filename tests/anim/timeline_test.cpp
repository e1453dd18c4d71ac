/*
 * Plays a two-second timeline and compares what its callbacks wrote to a shared log with the order
 * expected. SetUp puts events at the start, the middle and the very end, and a completion listener
 * adds "done" after them. The tests then vary wrap mode, time scale, pausing and stopping, and
 * read the log together with the play state and the time. Later tests add an activation track or a
 * further event to the same timeline before they play it.
 */
#include <string>
#include <vector>

#include "anim/anim_fixture.h"
#include "engine/anim/timeline.h"

using eng::Timeline;
using eng::TimelineWrap;

class TimelineTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        timeline = world().Create("Timeline1")->AddComponent<Timeline>();
        timeline->duration = 2.0;
        // The log entry is the time cut to three characters: 0.5 prints as "0.500000" and is kept
        // as "0.5".
        for (double at : {0.0, 0.5, 2.0})
            timeline->AddEvent(at, [this, at] { log.push_back(std::to_string(at).substr(0, 3)); });
        timeline->AddCompletionListener([this] { log.push_back("done"); });
    }
    Timeline* timeline = nullptr;
    std::vector<std::string> log;
};

TEST_F(TimelineTest, PlaysItsEventsInOrderThenCompletesOnce) {
    struct Row {
        TimelineWrap wrap;
        double run;
        std::vector<std::string> log;
        bool playing;
        double time;
    };
    // Without wrapping, the end rewinds to 0; Hold stays playing at 2.0 and does not complete
    // again. Loop for 4.6 s is two full passes and 0.6 s of a third, which has passed only the
    // first two events.
    const Row rows[] = {
        {TimelineWrap::None, 1.0, {"0.0", "0.5"}, true, 1.0},
        {TimelineWrap::None, 3.0, {"0.0", "0.5", "2.0", "done"}, false, 0.0},
        {TimelineWrap::Hold, 5.0, {"0.0", "0.5", "2.0", "done"}, true, 2.0},
        {TimelineWrap::Loop,
         4.6,
         {"0.0", "0.5", "2.0", "done", "0.0", "0.5", "2.0", "done", "0.0", "0.5"},
         true,
         0.6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.wrap) << " for " << r.run);
        log.clear();
        timeline->wrapMode = r.wrap;
        timeline->Play();
        Run(r.run);
        EXPECT_EQ(log, r.log);
        EXPECT_EQ(timeline->isPlaying(), r.playing);
        EXPECT_NEAR(timeline->time(), r.time, 0.02);
        // Hold and Loop are still playing here, and the next row needs a timeline at rest.
        timeline->Stop();
    }
}

TEST_F(TimelineTest, GameTimeFreezesUnlessUnscaled) {
    engine_->clock().SetTimeScale(0);
    timeline->Play();
    Run(3.0);
    EXPECT_EQ(log, std::vector<std::string>{"0.0"});  // it starts, and stands at 0
    EXPECT_EQ(timeline->time(), 0);
    timeline->unscaled = true;
    Run(3.0);
    EXPECT_EQ(log.back(), "done");
}

TEST_F(TimelineTest, StopRewindsWithoutCompletingAndPauseHolds) {
    timeline->Play();
    Run(1.0);
    timeline->Pause();
    Run(2.0);
    EXPECT_NEAR(timeline->time(), 1.0, 0.02);
    EXPECT_FALSE(timeline->isPlaying());
    timeline->Resume();
    Run(0.5);
    timeline->Stop();
    EXPECT_EQ(timeline->time(), 0);
    Run(3.0);
    // Stopped at about 1.5 s of its own time, so neither the event at 2.0 nor the completion was
    // reached.
    EXPECT_EQ(log, (std::vector<std::string>{"0.0", "0.5"}));
    timeline->Play();  // from the start again: the event at 0 runs again
    Run(0.1);
    EXPECT_EQ(log.back(), "0.0");
}

TEST_F(TimelineTest, ActivationTrackShowsItsObjectForItsStretch) {
    auto* prop = world().Create("CutSceneCar");
    timeline->AddActivation(*prop, 0.5, 1.5);
    timeline->Play();
    // Play hides the object before a frame has run, as time 0 lies outside its stretch.
    EXPECT_FALSE(prop->activeSelf());
    struct Row {
        double until;
        bool shown;
    };
    double now = 0;
    for (const Row& r : {Row{0.4, false}, Row{0.6, true}, Row{1.4, true}, Row{1.6, false}}) {
        Run(r.until - now);
        now = r.until;
        EXPECT_EQ(prop->activeSelf(), r.shown) << r.until;
    }
}

TEST_F(TimelineTest, CallbackMayStopTheTimeline) {
    // SetUp already added an event at 0.5, so that one logs before this one stops the timeline.
    timeline->AddEvent(0.5, [this] { timeline->Stop(); });
    timeline->Play();
    Run(3.0);
    // Events at one moment run in the order they were added; the stop ends the walk.
    EXPECT_EQ(log, (std::vector<std::string>{"0.0", "0.5"}));
    EXPECT_FALSE(timeline->isPlaying());
}
