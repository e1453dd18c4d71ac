// The ads manager's full-screen formats, driven through the ad network stand-in: every
// callback below arrives through the main-loop queue as the engine steps.

#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsWorld;
using ads_test::WorldSetup;

// One row: the advert type and memory going in, then the four class flags and the ad units
// expected to come out.
struct MemoryCase {
    AdType type;
    int mb;
    bool two, three, aboveThree, aboveFour;
    const char* interstitial;
    const char* rewarded;
    const char* openApp;
};

TEST(AdsManager, MemoryClassesAndAdUnits) {
    // The live rows stand on both sides of each limit: 2560 MB is still in the lowest class and
    // 2561 is not, and the same holds for 3584 and 3585 and for 4608 and 4609. The flags add up,
    // so a higher class keeps the lower ones set. The ids change only at the first limit. With
    // test adverts even 1024 MB sets all four flags.
    const MemoryCase cases[] = {
        {AdType::TestAds, 1024, true, true, true, true, "test/interstitial", "test/rewarded",
         "test/app-open"},
        {AdType::LiveAds, 2048, true, false, false, false, "live/inter-2", "live/rewarded-2",
         "live/open-2"},
        {AdType::LiveAds, 2560, true, false, false, false, "live/inter-2", "live/rewarded-2",
         "live/open-2"},
        {AdType::LiveAds, 2561, true, true, false, false, "live/inter-3", "live/rewarded-3",
         "live/open-3"},
        {AdType::LiveAds, 3584, true, true, false, false, "live/inter-3", "live/rewarded-3",
         "live/open-3"},
        {AdType::LiveAds, 3585, true, true, true, false, "live/inter-3", "live/rewarded-3",
         "live/open-3"},
        {AdType::LiveAds, 4608, true, true, true, false, "live/inter-3", "live/rewarded-3",
         "live/open-3"},
        {AdType::LiveAds, 4609, true, true, true, true, "live/inter-3", "live/rewarded-3",
         "live/open-3"},
    };
    for (const auto& k : cases) {
        WorldSetup s;
        s.adType = k.type;
        s.memoryMb = k.mb;
        AdsWorld w(s);
        // A few frames are enough here: the ids are chosen without waiting for the SDK or any
        // load.
        w.Run(0.05);
        auto* m = w.ads();
        ASSERT_NE(m, nullptr);
        const std::string row = std::to_string(k.mb);
        EXPECT_EQ(MyAdsManagernew::AdsForTwoGB, k.two) << row;
        EXPECT_EQ(MyAdsManagernew::AdsForThreeGB, k.three) << row;
        EXPECT_EQ(MyAdsManagernew::AdsForAboveThreeGB, k.aboveThree) << row;
        EXPECT_EQ(MyAdsManagernew::AdsForAboveFourGB, k.aboveFour) << row;
        EXPECT_EQ(m->interstitialId, k.interstitial) << row;
        EXPECT_EQ(m->rewardedId, k.rewarded) << row;
        EXPECT_EQ(m->openAppAdsId, k.openApp) << row;
    }
}

// Runs the same start-up with and without network. Without it the manager stays uninitialised and
// sends no request, rather than sending some that fail.
TEST(AdsManager, InitialisesAndLoadsInterstitialAndBannerOnlyWithNetwork) {
    for (bool network : {true, false}) {
        WorldSetup s;
        s.network = network;
        AdsWorld w(s);
        w.RunUntilReady();
        auto* m = w.ads();
        EXPECT_EQ(m->isAdsInitialized, network);
        EXPECT_EQ(m->interstitialViewState == AdViewState::IsLoaded, network);
        EXPECT_EQ(w.Requests("load Interstitial"), network ? 1 : 0);
        EXPECT_EQ(w.Requests("banner-load test/banner"), network ? 1 : 0);
        EXPECT_EQ(w.Requests("load Rewarded "), 0) << "first asked for by the main menu";
    }
}

// Follows the retry limit through a whole run: the retries are used up, a later failure gets none,
// and a successful show still leads to a reload.
TEST(AdsManager, RewardedLoadFailuresRetryThreeTimesPerRun) {
    eng::LogCapture log;
    AdsWorld w;
    w.RunUntilReady();
    // Five failures are scripted: four go to the first request and its three retries, the fifth to
    // the single request made after them. The sixth load therefore succeeds.
    for (int i = 0; i < 5; ++i)
        w.net->ScriptLoad(eng::AdFormat::Rewarded, {eng::LoadOutcome::Error, "boom"});
    w.ads()->RequestRewardedVideo();
    w.Run(12.0);
    EXPECT_EQ(w.Requests("load Rewarded "), 4) << "one request and three retries";
    // Counts the retries, not the requests, which is why it is one lower than the history.
    EXPECT_EQ(w.ads()->rewardedAdLoadCount, 3);
    EXPECT_TRUE(log.Contains("Rewarded ad failed to load an ad with error : boom"));
    EXPECT_EQ(w.ads()->rewardedViewState, AdViewState::Idle);

    // A later failure is not retried; the reload after a close still happens.
    w.ads()->RequestRewardedVideo();
    // Long enough for a retry to show up if one were made; the count rises only from 4 to 5.
    w.Run(5.0);
    EXPECT_EQ(w.Requests("load Rewarded "), 5);
    w.ads()->RequestRewardedVideo();
    w.Run(1.1);
    ASSERT_TRUE(w.ads()->IsRewardedVideoAvailable());
    w.ads()->ShowRewardedVideo(w.Marker("reward"));
    w.Run(5.05);  // closed 5 s after the show
    EXPECT_EQ(w.ads()->rewardedViewState, AdViewState::Idle);
    // This ends about 0.95 s after the close, and the next step about 1.05 s after it, so the two
    // checks enclose the 1 s wait.
    w.Run(0.9);
    EXPECT_EQ(w.Requests("load Rewarded "), 6) << "not yet: 1 s of game time after the close";
    w.Run(0.1);
    EXPECT_EQ(w.Requests("load Rewarded "), 7);
    ASSERT_EQ(w.marks.size(), 1u);
}

TEST(AdsManager, NullLoadResultIsAnErrorLineAndRetried) {
    eng::LogCapture log;
    AdsWorld w;
    w.RunUntilReady();
    w.net->ScriptLoad(eng::AdFormat::Rewarded, {eng::LoadOutcome::NullResult, ""});
    w.ads()->RequestRewardedVideo();
    // The empty result arrives after 1 s and the retry follows about a second later. Its own load
    // also takes 1 s, so at 2.2 s it is still under way and the state is IsLoading.
    w.Run(2.2);
    EXPECT_TRUE(
        log.Contains("Unexpected error: Rewarded load event fired with null ad and null error."));
    EXPECT_EQ(w.Requests("load Rewarded "), 2);
    EXPECT_EQ(w.ads()->rewardedViewState, AdViewState::IsLoading);
}

struct RewardCase {
    const char* name;
    eng::ViewerAction viewer;
    bool expectReward;
    // The two outcomes have different delays, so the time of the mark is checked as well as its
    // name.
    double delayAfterClose;  // seconds of real time from the close to the action
};

// Gives both a reward and a skip action and expects one mark in total, so a run that called both
// would fail, as would one that called neither.
TEST(AdsManager, RewardedInterstitialCallsExactlyOneActionAtItsDelay) {
    const RewardCase cases[] = {
        {"watched", eng::ViewerAction::WatchToEnd, true, 0.1},
        {"closed early", eng::ViewerAction::CloseEarly, false, 0.2},
    };
    for (const auto& k : cases) {
        AdsWorld w;
        w.RunUntilReady();
        w.ads()->RequestRewardedInterstitial();
        w.Run(1.05);
        ASSERT_TRUE(KZT_AdsManager::IsRewardedInterstitialAvailble()) << k.name;
        // Scripted before the show, since it decides how the viewer treats the next advert.
        w.net->ScriptViewer(k.viewer);
        // No frame runs between this reading and the show, so the close time can be worked out
        // from it.
        const double shownAt = w.Now();
        KZT_AdsManager::ShowRewardedInterstitial(w.Marker("reward"), w.Marker("skip"));
        w.Run(7.0);
        const double closeAt = shownAt + (k.expectReward ? w.net->options().adDurationSeconds
                                                         : w.net->options().closeEarlySeconds);
        ASSERT_EQ(w.marks.size(), 1u) << k.name;
        EXPECT_EQ(w.marks[0].second, k.expectReward ? "reward" : "skip") << k.name;
        // The tolerance is just over one 10 ms frame, as an action can only run on a frame.
        EXPECT_NEAR(w.marks[0].first, closeAt + k.delayAfterClose, 0.011) << k.name;
        // Both stored actions have to be empty afterwards, or a later advert could call one of
        // them again.
        EXPECT_FALSE(MyAdsManagernew::onRewardedInterstitialSkipAction) << k.name;
        EXPECT_FALSE(MyAdsManagernew::onRewardedInterstitialCompleteAction) << k.name;
        EXPECT_EQ(w.Requests("load RewardedInterstitial"), 2) << "reloaded at the close";
    }
}

// A failed show must not end a format for the rest of the run: the format loads again, as
// after a close, and its next show plays (left Idle or holding the advert that failed, no
// later advert of that format would ever be shown).
TEST(AdsManager, AFailedShowLoadsTheFormatAgainAndTheNextShowPlays) {
    // Holds what differs between the formats, so one loop can put all four through the same steps.
    // The interstitial and the app-open advert have an empty request because start-up already
    // loads them.
    struct Case {
        const char* name;
        eng::AdFormat format;
        std::string load;  // history prefix of this format's loads
        std::function<void(AdsWorld&)> request;
        std::function<void(AdsWorld&)> show;
        std::function<AdViewState(AdsWorld&)> state;
    };
    const Case cases[] = {
        {"interstitial", eng::AdFormat::Interstitial, "load Interstitial ", [](AdsWorld&) {},
         [](AdsWorld&) {
             KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "Gameplay");
         },
         [](AdsWorld& w) { return w.ads()->interstitialViewState; }},
        {"rewarded video", eng::AdFormat::Rewarded, "load Rewarded ",
         [](AdsWorld& w) { w.ads()->RequestRewardedVideo(); },
         [](AdsWorld& w) { KZT_AdsManager::ShowRewardedVideo(w.Marker("reward")); },
         [](AdsWorld& w) { return w.ads()->rewardedViewState; }},
        {"rewarded interstitial", eng::AdFormat::RewardedInterstitial, "load RewardedInterstitial ",
         [](AdsWorld& w) { w.ads()->RequestRewardedInterstitial(); },
         [](AdsWorld& w) {
             KZT_AdsManager::ShowRewardedInterstitial(w.Marker("reward"), w.Marker("skip"));
         },
         [](AdsWorld& w) { return w.ads()->rewardedInterstitialViewState; }},
        {"app-open", eng::AdFormat::AppOpen, "load AppOpen ", [](AdsWorld&) {},
         [](AdsWorld& w) { w.ads()->ShowOpenAppAdIfAvailable(); },
         [](AdsWorld& w) { return w.ads()->openAppViewState; }},
    };
    for (const Case& k : cases) {
        AdsWorld w;
        w.RunUntilReady();
        k.request(w);
        w.Run(1.1);
        ASSERT_EQ(k.state(w), AdViewState::IsLoaded) << k.name;
        // Counts are compared with this value because the formats do not all reach this point in
        // the same way.
        const int loads = w.Requests(k.load);
        w.net->ScriptShowFailure(k.format, "busy");
        k.show(w);
        // After a failure the new load is asked for within 0.05 s, without the 1 s of game time
        // that a rewarded video waits after a close.
        w.Run(0.05);
        EXPECT_EQ(k.state(w), AdViewState::IsLoading) << k.name << ": loading again";
        EXPECT_EQ(w.Requests(k.load), loads + 1) << k.name;
        EXPECT_TRUE(w.engine->hasFocus()) << k.name;
        w.Run(1.1);
        ASSERT_EQ(k.state(w), AdViewState::IsLoaded) << k.name;
        // The closing space keeps "show Rewarded " from also counting shows of
        // RewardedInterstitial.
        const std::string shown = "show " + std::string(eng::AdFormatName(k.format)) + " ";
        const int shows = w.Requests(shown);
        k.show(w);
        w.Run(0.05);
        EXPECT_EQ(w.Requests(shown), shows + 1) << k.name << ": the next show plays";
        EXPECT_EQ(k.state(w), AdViewState::IsShowing) << k.name;
        // Outlasts the 5 s advert, so the close and the action after it have both arrived before
        // the marks are read.
        w.Run(6.0);
        if (k.format == eng::AdFormat::RewardedInterstitial) {
            // The failed show skipped; the one watched to the end rewards.
            ASSERT_EQ(w.marks.size(), 2u) << k.name;
            EXPECT_EQ(w.marks[0].second, "skip");
            EXPECT_EQ(w.marks[1].second, "reward");
        } else if (k.format == eng::AdFormat::Rewarded) {
            // ShowRewardedVideo takes no skip action, so its failed show leaves no mark and only
            // the second show adds one.
            ASSERT_EQ(w.marks.size(), 1u) << k.name;
            EXPECT_EQ(w.marks[0].second, "reward");
        }
    }
}

// 3000 MB lies between 2561 and 3584, the class with AdsForThreeGB set but not AdsForAboveThreeGB.
// There a rewarded video is never loaded, and a call to show one plays a rewarded interstitial in
// its place.
TEST(AdsManager, MidMemoryDeviceServesRewardedVideoWithRewardedInterstitial) {
    WorldSetup s;
    s.adType = AdType::LiveAds;
    s.memoryMb = 3000;
    AdsWorld w(s);
    w.RunUntilReady();
    // None loaded: nothing happens and nothing is requested.
    KZT_AdsManager::ShowRewardedVideo(w.Marker("reward"));
    w.Run(1.0);
    // Without the closing space the prefix covers both rewarded formats, so this proves that
    // neither was asked for.
    EXPECT_EQ(w.Requests("load Rewarded"), 0);
    EXPECT_TRUE(w.marks.empty());

    w.ads()->RequestRewardedVideo();  // not at this memory class
    w.ads()->RequestRewardedInterstitial();
    w.Run(1.05);
    EXPECT_EQ(w.Requests("load Rewarded "), 0);
    // The unit id is part of the prefix, so the count also proves that the -3 unit was used.
    EXPECT_EQ(w.Requests("load RewardedInterstitial live/rinter-3"), 1);
    KZT_AdsManager::ShowRewardedVideo(w.Marker("reward"));
    EXPECT_TRUE(w.ads()->isShowBannerAfterRewardedInter);
    w.Run(6.0);
    ASSERT_EQ(w.marks.size(), 1u);
    EXPECT_EQ(w.marks[0].second, "reward");
}

// At 2048 MB only AdsForTwoGB is set. Both rewarded requests are ignored, the show call only logs
// a line, and the reward is never given. App-open adverts are not loaded either.
TEST(AdsManager, LowMemoryDeviceHasNoRewardedFormats) {
    WorldSetup s;
    s.adType = AdType::LiveAds;
    s.memoryMb = 2048;
    eng::LogCapture log;
    AdsWorld w(s);
    w.RunUntilReady();
    w.ads()->RequestRewardedVideo();
    w.ads()->RequestRewardedInterstitial();
    w.ads()->ShowRewardedVideo(w.Marker("reward"));
    w.Run(3.0);
    EXPECT_TRUE(log.Contains("no video ad to show"));
    EXPECT_EQ(w.Requests("load Rewarded"), 0);
    EXPECT_EQ(w.Requests("load AppOpen"), 0);
    EXPECT_TRUE(w.marks.empty());
}

// The advert itself runs on real time and closes during the freeze, while the reload after it
// counts game time and has to wait.
TEST(AdsManager, InterstitialReloadWaitsWhileTheGameIsFrozen) {
    AdsWorld w;
    w.RunUntilReady();
    ASSERT_TRUE(w.ads()->IsInterstitialAvailable());
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "Gameplay");
    w.Run(0.02);
    EXPECT_EQ(w.ads()->interstitialViewState, AdViewState::IsShowing);
    EXPECT_FALSE(w.engine->hasFocus()) << "a full-screen advert takes the focus";
    // Frozen only once the advert is up. The scale is static, so it has to be set back to 1 below,
    // both for the reload and for whatever runs next.
    eng::Time::SetTimeScale(0.f);
    w.Run(6.0);
    EXPECT_TRUE(w.engine->hasFocus());
    EXPECT_EQ(w.ads()->interstitialViewState, AdViewState::Idle);
    EXPECT_EQ(w.Requests("load Interstitial"), 1) << "0.2 s of game time never passes";
    eng::Time::SetTimeScale(1.f);
    // Just over the 0.2 s of game time the reload waits for.
    w.Run(0.25);
    EXPECT_EQ(w.Requests("load Interstitial"), 2);
    w.Run(1.0);
    EXPECT_TRUE(w.ads()->IsInterstitialAvailable());
}

TEST(AdsManager, ShowInterstitialOnlyActsWhenIdleOrLoaded) {
    AdsWorld w;
    // The first load starts at about 0.8 s and takes 1 s, so at 0.85 s it is still under way. The
    // 1.0 s run below takes the clock to 1.85 s, when it is in.
    w.Run(0.85);  // initialised, first interstitial still loading
    ASSERT_EQ(w.ads()->interstitialViewState, AdViewState::IsLoading);
    w.ads()->ShowInterstitialAd();
    EXPECT_EQ(w.Requests("load Interstitial"), 1);
    EXPECT_EQ(w.Requests("show"), 0);
    w.Run(1.0);
    w.ads()->ShowInterstitialAd();
    w.ads()->ShowInterstitialAd();  // IsShowing now: nothing
    w.Run(0.05);
    EXPECT_EQ(w.Requests("show Interstitial"), 1);
}

// Plays the same session in two separate worlds and compares everything the network recorded,
// together with each action and its time. A random choice, or state left in a static by the first
// world, would make them differ.
TEST(AdsManager, SameAdvertsInTheSameOrderEveryRun) {
    auto session = [] {
        AdsWorld w;
        w.RunUntilReady();
        w.ads()->RequestRewardedVideo();
        w.ads()->RequestRewardedInterstitial();
        w.Run(1.5);
        KZT_AdsManager::ShowRewardedVideo(w.Marker("video reward"));
        w.Run(6.0);
        KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "Gameplay");
        w.Run(6.0);
        KZT_AdsManager::ShowRewardedInterstitial(w.Marker("ri reward"), w.Marker("ri skip"));
        w.Run(8.0);
        // Copied, because the network and its history are destroyed with the world when the lambda
        // returns.
        std::vector<std::string> out = w.net->History();
        for (auto& [t, what] : w.marks) out.push_back(std::to_string(t) + " " + what);
        return out;
    };
    const auto first = session();
    EXPECT_EQ(first, session());
    // Two empty histories would also be equal, so this makes sure that the session really did
    // something.
    EXPECT_GE(first.size(), 10u);
}

TEST(AdsManager, QuitStoresLastQuitTime) {
    AdsWorld w;
    // A fixed clock makes the stored text predictable. Month and day are written without a leading
    // zero, the time with one.
    w.engine->clock().SetDateTimeSource([] { return eng::LocalDateTime{2026, 3, 4, 5, 6, 7}; });
    w.Run(0.05);
    // Called directly, not left to the destructor, so that the settings can still be read
    // afterwards.
    w.engine->Shutdown();
    EXPECT_EQ(w.engine->settings().GetString("LastQuitTime"), "3/4/2026 05:06:07");
}

}  // namespace

namespace {

// Covers both ways the single instance could be lost: a second component being added, and the
// static reference being cleared.
TEST(AdsManager, OneInstanceForTheRun) {
    ads_test::AdsWorld w;
    w.Run(0.05);
    MyAdsManagernew* first = w.ads();
    ASSERT_NE(first, nullptr);
    eng::Ref<eng::GameObject> later = w.engine->world().Create("LaterAdsManager");
    later->AddComponent<MyAdsManagernew>();
    w.Run(0.05);
    // A Ref tests false once its object is destroyed, so no separate lookup is needed.
    EXPECT_FALSE(later) << "a later copy destroys its own object";
    EXPECT_EQ(MyAdsManagernew::Instance(), first);
    // An empty static reference is filled from the loaded scenes.
    MyAdsManagernew::instance = nullptr;
    EXPECT_EQ(MyAdsManagernew::Instance(), first);
    // Checked after the call above, because it is Instance() that writes the static again; ads()
    // reads that static directly.
    EXPECT_EQ(MyAdsManagernew::instance, first);
}

}  // namespace
