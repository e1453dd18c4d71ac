// App-open adverts at start-up and on resume, and the warm start behind the loading panel.

#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsWorld;
using ads_test::WorldSetup;

// Turns the start-up show on together with the warm-up switch. The app-open tests that need a show
// at start, or on the next resume, all serve this document.
const char* kAppOpenOnDocument = R"({ "AppOpenSplash": true, "isWarmUpStartEnabled": true,
    "BannerShow": true })";

// Follows one app-open advert from its load through the start show, the close and the reload, with
// each check placed just before or just after a due time.
TEST(AppOpen, ShownAfterStartWhenTheSwitchArrivedInTime) {
    eng::LogCapture log;
    WorldSetup s;
    s.remoteDocument = kAppOpenOnDocument;
    AdsWorld w(s);
    // Loaded at 1.8 s (initialised at 0.8 s, 1 s latency); shown 2 s of game time later.
    w.Run(3.75);
    // The run stops at 3.75 s, just short of 1.8 + 2 = 3.8 s. The start flag is already set here
    // with no show request made, so it records the decision to show and not the show itself. The
    // next 0.1 s crosses the mark.
    EXPECT_EQ(w.ads()->openAppViewState, AdViewState::IsLoaded);
    EXPECT_TRUE(w.ads()->isShownAppOpenOnStart);
    EXPECT_EQ(w.Requests("show AppOpen"), 0);
    w.Run(0.1);
    EXPECT_EQ(w.Requests("show AppOpen"), 1);
    EXPECT_EQ(w.ads()->openAppViewState, AdViewState::IsShowing);
    EXPECT_FALSE(w.engine->hasFocus());
    EXPECT_TRUE(log.Contains("i m LoadingIsLoaded"));
    w.Run(5.0);
    // Closing gave the focus back; the resume handler met the flag instead of a second show.
    EXPECT_TRUE(w.engine->hasFocus());
    EXPECT_TRUE(log.Contains("Is Ad Showing in app focus"));
    EXPECT_FALSE(MyAdsManagernew::isAdShowing);
    EXPECT_EQ(w.Requests("show AppOpen"), 1);
    w.Run(0.3);
    EXPECT_EQ(w.Requests("load AppOpen"), 2) << "reloaded 0.2 s after the close";
}

TEST(AppOpen, LateSwitchKeepsTheAdvertForTheNextResume) {
    WorldSetup s;
    s.remoteDocument = kAppOpenOnDocument;
    // The advert is still loaded at 1.8 s and its start show would fall at 3.8 s. The switch only
    // arrives at 5 s, so that chance has passed and the loaded advert stays unused.
    s.remoteLatency = 4.8;  // the configuration arrives 5 s after start-up
    AdsWorld w(s);
    w.Run(6.0);
    EXPECT_TRUE(w.config()->AppOpenSplash);
    EXPECT_EQ(w.Requests("show AppOpen"), 0);
    EXPECT_EQ(w.ads()->openAppViewState, AdViewState::IsLoaded);
    w.engine->SetFocus(false);
    // The request is counted with no run in between, so the resume handler must ask for the show
    // inside this call.
    w.engine->SetFocus(true);
    EXPECT_EQ(w.Requests("show AppOpen"), 1);
}

TEST(AppOpen, NotLoadedWhenStoredRemoveAdsOrHiddenOrSmallDevice) {
    struct Case {
        const char* name;
        int storedRemoveAds;
        bool hideAll;
        int memoryMb;
        AdType type;
        int loads;
    };
    // The plain row loads although its document leaves AppOpenSplash out, so loading does not wait
    // for that switch. The last two rows place the live memory limit above 3500 MB and no higher
    // than 3600 MB.
    const Case cases[] = {
        {"plain", 0, false, 4096, AdType::TestAds, 1},
        {"stored RemoveAds", 1, false, 4096, AdType::TestAds, 0},
        {"stored RemoveAds 2 is not 1", 2, false, 4096, AdType::TestAds, 1},
        {"all hidden", 0, true, 4096, AdType::TestAds, 0},
        {"3 GB live device", 0, false, 3500, AdType::LiveAds, 0},
        {"4 GB live device", 0, false, 3600, AdType::LiveAds, 1},
    };
    for (const auto& k : cases) {
        WorldSetup s;
        s.memoryMb = k.memoryMb;
        s.adType = k.type;
        s.remoteDocument = k.hideAll ? R"({"HideAllAds": true})" : R"({"BannerShow": true})";
        AdsWorld w(s);
        // Written after the world is built but before its first run, so the start-up code finds
        // the value when it decides whether to load.
        w.engine->settings().SetInt("RemoveAds", k.storedRemoveAds);
        w.Run(3.0);
        EXPECT_EQ(w.Requests("load AppOpen"), k.loads) << k.name;
    }
}

TEST(AppOpen, ShowFailureLogsAndLoadsAgain) {
    eng::LogCapture log;
    WorldSetup s;
    s.remoteDocument = kAppOpenOnDocument;
    AdsWorld w(s);
    // Scripted before the run so that it meets the start show at 3.8 s. The 0.2 s left until 4.0 s
    // is enough for the second load request to be counted.
    w.net->ScriptShowFailure(eng::AdFormat::AppOpen, "not now");
    w.Run(4.0);
    EXPECT_TRUE(
        log.Contains("App open ad failed to open full screen content with error : not now"));
    EXPECT_EQ(w.Requests("load AppOpen"), 2) << "loaded again after the failed show";
    EXPECT_TRUE(w.engine->hasFocus());
}

TEST(AppOpen, FailedLoadIsNotRetried) {
    WorldSetup s;
    s.remoteDocument = kAppOpenOnDocument;
    AdsWorld w(s);
    // Only this one load is scripted to fail. Over 10 s a retry would raise the count to 2, and
    // the start flag stays false because no advert was ever loaded.
    w.net->ScriptLoad(eng::AdFormat::AppOpen, {eng::LoadOutcome::Error, "nothing"});
    w.Run(10.0);
    EXPECT_EQ(w.Requests("load AppOpen"), 1);
    EXPECT_EQ(w.ads()->openAppViewState, AdViewState::Idle);
    EXPECT_FALSE(w.ads()->isShownAppOpenOnStart);
}

TEST(WarmStart, RunsOnceFromTheSecondResumeAndEndsAtTimeScaleOne) {
    WorldSetup s;
    s.remoteDocument = kAppOpenOnDocument;
    AdsWorld w(s);
    w.engine->settings().SetInt("RemoveAds", 1);  // no app-open advert in the way
    w.Run(1.5);
    auto* warm = w.engine->world().FindObjectOfType<WarmHotStartManager>();
    ASSERT_NE(warm, nullptr);
    EXPECT_TRUE(warm->firstFocus) << "the launch focus came before the switches";
    // This first resume with the switches present only clears firstFocus. It has to come before
    // the next one, which is the resume that starts the warm-up.
    w.engine->SetFocus(false);
    w.engine->SetFocus(true);
    EXPECT_FALSE(warm->firstFocus);
    EXPECT_FALSE(warm->isRunning) << "no warm-up on the first qualifying resume";

    eng::Time::SetTimeScale(0.f);  // a paused level
    w.engine->SetFocus(false);
    w.engine->SetFocus(true);
    EXPECT_TRUE(warm->isRunning);
    EXPECT_TRUE(w.loadingPanel->activeSelf());
    w.Run(0.4);
    w.engine->SetFocus(false);
    w.engine->SetFocus(true);  // while it runs: not started again
    w.Run(0.5);
    // 0.9 s have passed since the warm-up began, including a resume in the middle. The scale was 0
    // beforehand and ends at 1, so the warm-up sets a fixed value and does not restore the earlier
    // one.
    EXPECT_FALSE(warm->isRunning);
    EXPECT_FALSE(w.loadingPanel->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    // The player pauses again: no second warm-up is left over to unfreeze the game.
    eng::Time::SetTimeScale(0.f);
    w.Run(1.0);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_FALSE(w.loadingPanel->activeSelf());
}

TEST(WarmStart, ResumeChecks) {
    struct Case {
        const char* name;
        bool warmupSwitch;
        bool onResumeSwitch;
        bool adShowing;
        bool expectShow;
    };
    // The first row meets every condition and the others each spoil one, so a missing show points
    // to a single check.
    const Case cases[] = {
        {"all on", true, true, false, true},
        {"warm-up off", false, true, false, false},
        {"resume placement off", true, false, false, false},
        {"advert just shown", true, true, true, false},
    };
    for (const auto& k : cases) {
        WorldSetup s;
        s.remoteDocument = R"({"BannerShow": true})";  // AppOpenSplash off: no start showing
        AdsWorld w(s);
        w.Run(3.0);
        ASSERT_EQ(w.ads()->openAppViewState, AdViewState::IsLoaded) << k.name;
        // The switches are changed only once the advert is loaded, so a row without a show was
        // stopped by the resume checks and not by a missing advert.
        w.config()->isWarmUpStartEnabled = k.warmupSwitch;
        w.config()->AppOpenOnResume = k.onResumeSwitch;
        MyAdsManagernew::isAdShowing = k.adShowing;
        w.engine->SetFocus(false);
        w.engine->SetFocus(true);
        EXPECT_EQ(w.Requests("show AppOpen"), k.expectShow ? 1 : 0) << k.name;
        // The resume that meets the flag also clears it, so one shown advert holds back one
        // resume. Only the last row enters this branch.
        if (k.adShowing && k.warmupSwitch) {
            EXPECT_FALSE(MyAdsManagernew::isAdShowing) << k.name;
        }
    }
}

}  // namespace
