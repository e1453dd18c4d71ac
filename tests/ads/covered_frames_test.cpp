// A full-screen advert covers the game as on a phone: the game's frames stop under it (no
// Start, Update, fixed step, delayed call or routine), while the simulated real clock and the
// advert's own timings run on; real-time waits that fell due complete on the first frame back.

#include "engine/time/routine.h"
#include "tests/ads/ads_fixture.h"

namespace {

// Counts what the frame gave it, and waits 1 s of real time in a routine.
class FrameProbe : public eng::Component {
public:
    int updates = 0, fixedUpdates = 0, invokes = 0, lateStarts = 0;
    double waitDoneAt = -1;  // real time at which the routine's wait ended
    void Awake() override {
        OnMessage("Tick", [this] { ++invokes; });
    }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void BeginWait() { StartCoroutine(Wait()); }

private:
    eng::Routine Wait() {
        co_await eng::WaitForSecondsRealtime{1.0f};
        waitDoneAt = engine().clock().realtimeSinceStartup();
    }
};

TEST(CoveredFrames, TheGameStandsStillUnderAFullScreenAdvertAndGoesOnWhenItCloses) {
    eng::Ref<FrameProbe> probe;
    ads_test::AdsWorld w({}, [&](eng::SceneBuild& b) {
        probe = b.world().Create("Probe")->AddComponent<FrameProbe>();
    });
    w.RunUntilReady();
    ASSERT_TRUE(w.ads()->IsInterstitialAvailable());
    probe->InvokeRepeating("Tick", 0.5f, 0.5f);
    probe->BeginWait();
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "Gameplay");
    w.Run(0.05);
    ASSERT_TRUE(w.engine->framesSuspended());
    ASSERT_FALSE(w.engine->hasFocus());
    const double openedAt = w.Now();
    const int updates = probe->updates, fixed = probe->fixedUpdates, invokes = probe->invokes;
    const eng::Ticks gameTime = w.engine->clock().gameTicks();

    w.Run(4.0);
    EXPECT_EQ(probe->updates, updates) << "no Update under the advert";
    EXPECT_EQ(probe->fixedUpdates, fixed) << "no fixed step";
    EXPECT_EQ(probe->invokes, invokes) << "no delayed call";
    EXPECT_LT(probe->waitDoneAt, 0) << "the routine's real-time wait fell due but did not resume";
    EXPECT_EQ(w.engine->clock().gameTicks(), gameTime) << "game time stands still";
    EXPECT_NEAR(w.Now() - openedAt, 4.0, 0.011) << "real time runs on";

    // The advert's own five seconds run on the real clock; it closes and the game goes on.
    for (int frame = 0; frame < 200 && w.engine->framesSuspended(); ++frame) w.Run(0.01);
    ASSERT_FALSE(w.engine->framesSuspended());
    EXPECT_NEAR(w.Now() - openedAt, 5.0, 0.06) << "closed when its five seconds were up";
    EXPECT_TRUE(w.engine->hasFocus());
    w.Run(0.01);
    ASSERT_GT(probe->waitDoneAt, 0) << "the wait that fell due completes on the first frame back";
    EXPECT_LT(w.engine->clock().gameTicks() - gameTime, eng::SecondsToTicks(0.05))
        << "no jump in game time";
    w.Run(0.5);
    EXPECT_GT(probe->updates, updates);
    EXPECT_GT(probe->fixedUpdates, fixed);
    EXPECT_GT(probe->invokes, invokes);
    EXPECT_EQ(w.Requests("load Interstitial"), 2) << "reloaded after the close";
}

}  // namespace
