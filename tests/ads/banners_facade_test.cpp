// Banners and the ads facade's checks, through the ad network stand-in.

#include "game/ads/NativeBanner.h"
#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsWorld;
using ads_test::WorldSetup;

WorldSetup Live() {
    WorldSetup s;
    s.adType = AdType::LiveAds;  // distinct banner units for the two banners
    return s;
}

bool Visible(const AdsWorld& w, const std::string& unit) {
    for (const auto& b : w.net->VisibleBanners())
        if (b.adUnitId == unit) return true;
    return false;
}

// The first show finds the banner idle and creates the view. The second comes while that load is
// under way and must not start another.
TEST(Banners, TwoShowsBeforeTheLoadMakeOneViewAndOneLoad) {
    eng::LogCapture log;
    AdsWorld w(Live());
    w.RunUntilReady();
    KZT_AdsManager::ShowBanner();
    KZT_AdsManager::ShowBanner();
    EXPECT_TRUE(log.Contains("Idlebanner"));
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsLoading);
    // A load takes 1 s, so 1.05 s takes the test just past the loaded event, which turns the
    // waiting banner to showing without another call.
    w.Run(1.05);
    EXPECT_EQ(w.Requests("banner-load live/banner-3"), 1);
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsShowing);
    EXPECT_TRUE(w.simpleBanner->activeSelf());
    EXPECT_TRUE(Visible(w, "live/banner-3"));
}

struct Step {
    const char* action;  // "show", "hide", "run", "fail-next"
    AdViewState state;   // the standard banner's state after the step
    bool mirror;         // simpleBanner active after the step
    bool visible;        // the banner strip is on screen after the step
};

TEST(Banners, StandardBannerStateSequences) {
    const std::vector<std::vector<Step>> sequences = {
        // show, loaded, hide, show again
        {{"show", AdViewState::IsLoading, false, false},
         {"run", AdViewState::IsShowing, true, true},
         {"hide", AdViewState::IsLoaded, false, false},
         {"show", AdViewState::IsShowing, true, true}},
        // hidden while loading: the loaded event still marks it showing
        {{"show", AdViewState::IsLoading, false, false},
         {"hide", AdViewState::IsLoaded, false, false},
         {"run", AdViewState::IsShowing, true, false}},
        // a failed load returns to Idle; the next show only marks the existing view loading
        {{"fail-next", AdViewState::Idle, false, false},
         {"show", AdViewState::IsLoading, false, false},
         {"run", AdViewState::Idle, false, false},
         {"show", AdViewState::IsLoading, false, false},
         {"run", AdViewState::IsLoading, false, false}},
    };
    for (size_t i = 0; i < sequences.size(); ++i) {
        // Each sequence gets its own world, because a view left by an earlier one would change
        // what the first show does.
        AdsWorld w(Live());
        w.RunUntilReady();
        for (size_t j = 0; j < sequences[i].size(); ++j) {
            const Step& st = sequences[i][j];
            const std::string a = st.action;
            if (a == "show") KZT_AdsManager::ShowBanner();
            if (a == "hide") KZT_AdsManager::HideBanner();
            if (a == "run") w.Run(1.05);
            // This only scripts the outcome of the next banner load, which is why the state after
            // this step is still Idle. The failure appears at the following run step.
            if (a == "fail-next")
                w.net->ScriptLoad(eng::AdFormat::Banner, {eng::LoadOutcome::Error, "no banner"});
            const std::string where =
                "sequence " + std::to_string(i) + " step " + std::to_string(j);
            EXPECT_EQ(w.ads()->bannerViewState, st.state) << where;
            EXPECT_EQ(w.simpleBanner->activeSelf(), st.mirror) << where;
            EXPECT_EQ(Visible(w, "live/banner-3"), st.visible) << where;
        }
        // The third sequence shows the banner again after a failed load, so it would reach 2 if
        // that show requested a new load.
        EXPECT_LE(w.Requests("banner-load live/banner-3"), 1) << "one view, one load";
    }
}

// The adaptive banner is loaded during start-up and kept hidden, so showing it later needs no
// wait. Showing it must also take the standard banner off the screen.
TEST(Banners, AdaptiveBannerIsPreloadedHiddenAndReplacesTheStandardOne) {
    AdsWorld w(Live());
    w.RunUntilReady();
    EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::IsLoaded);
    EXPECT_FALSE(Visible(w, "live/adaptive-3"));
    // Its stand-in stays off screen too until a screen asks for the banner (left on by the
    // pre-load, it would sit beside the standard banner over every screen).
    EXPECT_FALSE(w.adaptiveScreen->activeSelf());
    KZT_AdsManager::ShowBanner();
    w.Run(1.05);
    // The standard banner has to be up first, otherwise the checks below would pass without
    // anything having been replaced.
    ASSERT_EQ(w.ads()->bannerViewState, AdViewState::IsShowing);
    KZT_AdsManager::ShowAdaptiveBanner();
    // IsLoaded here means hidden but kept: the view still holds its advert and can be shown again
    // without a new load.
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsLoaded);
    EXPECT_FALSE(w.simpleBanner->activeSelf());
    EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::IsShowing);
    EXPECT_TRUE(w.ads()->adaptiveBannerState);
    EXPECT_TRUE(w.adaptiveScreen->activeSelf());
    const auto shown = w.net->VisibleBanners();
    // Exactly one strip may be visible. This catches both banners being on screen together, which
    // the two state fields alone would not prove.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adUnitId, "live/adaptive-3");
    EXPECT_EQ(shown[0].size.width, 300);
    EXPECT_EQ(shown[0].size.height, 250);
    EXPECT_EQ(shown[0].position, eng::AdPosition::BottomLeft);
}

TEST(Banners, NativeBannerPanel) {
    for (bool hideAll : {false, true}) {
        AdsWorld w(Live());
        w.RunUntilReady();
        KZT_AdsManager::ShowBanner();
        w.Run(1.05);
        // Set only after the standard banner is up, so the test can tell that the panel leaves an
        // existing banner alone when adverts are hidden.
        w.config()->HideAllAds = hideAll;
        eng::Ref<eng::GameObject> panel = w.engine->world().Create("Panel");
        // The panel is switched off before the component is added, so the component meets a
        // single, deliberate activation once it is in place.
        panel->SetActive(false);
        panel->AddComponent<NativeBanner>();
        panel->SetActive(true);
        if (hideAll) {
            // The panel was switched on just above, so it must have switched itself off again.
            // Neither banner changes state in this case.
            EXPECT_FALSE(panel->activeSelf());
            EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsShowing);
            EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::IsLoaded);
            continue;
        }
        EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::IsShowing);
        EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsLoaded);
        // Closing the panel hides the adaptive banner but does not bring the standard one back, so
        // no strip is left on screen.
        panel->SetActive(false);
        EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::IsLoaded);
        EXPECT_TRUE(w.net->VisibleBanners().empty());
    }
}

TEST(Banners, FullScreenAdvertHidesBannersAndBringsTheChosenOneBack) {
    struct Case {
        PlaceholderName placement;
        bool isZigZag;
        bool adaptiveAfter;
    };
    // The adaptive banner follows only in the OnPause and OnFailed rows. The MainMenu row also
    // passes isZigZag as true and still gets the standard one, so that argument alone does not
    // decide it.
    const Case cases[] = {
        {PlaceholderName::OnPause, true, true},
        {PlaceholderName::OnFailed, true, true},
        {PlaceholderName::OnComplete, false, false},
        {PlaceholderName::MainMenu, true, false},
    };
    for (const auto& k : cases) {
        const std::string row(PlaceholderNameText(k.placement));
        AdsWorld w(Live());
        w.RunUntilReady();
        KZT_AdsManager::ShowBanner();
        w.Run(1.05);
        KZT_AdsManager::ShowInterstitial(k.placement, "Gameplay", k.isZigZag);
        // Checked before any frame runs, so the banner to bring back is chosen when the advert is
        // requested and not when it closes.
        EXPECT_EQ(w.ads()->showAdaptiveBannerAfterFullScreenAd, k.adaptiveAfter) << row;
        w.Run(0.05);
        EXPECT_TRUE(w.net->VisibleBanners().empty()) << row;
        EXPECT_TRUE(w.net->CurrentOverlay().visible) << row;
        EXPECT_EQ(w.net->CurrentOverlay().title, "Test advert") << row;
        // Together with the 0.05 s above this makes 5.05 s, just past the advert's five seconds,
        // so the overlay has closed and one banner is back.
        w.Run(5.0);
        EXPECT_FALSE(w.net->CurrentOverlay().visible) << row;
        // The adaptive banner was preloaded, so the first show after the close shows it.
        const auto shown = w.net->VisibleBanners();
        ASSERT_EQ(shown.size(), 1u) << row;
        EXPECT_EQ(shown[0].adUnitId, k.adaptiveAfter ? "live/adaptive-3" : "live/banner-3") << row;
    }
}

// What a call can be seen to do. Shown is a show request, BannerInstead a standard banner load,
// and Warning and NotAvailable are log lines. Nothing means that none of the four appears.
enum class Outcome { Shown, BannerInstead, Warning, NotAvailable, Nothing };

// The flags describe the world at the moment of the call. Config, manager and removeAds are fixed
// before the world is built, while the others are changed once it is ready.
struct FacadeCase {
    const char* name;
    bool network, config, placementOn, hideAll, manager, removeAds;
    Outcome outcome;
};

TEST(Facade, ShowInterstitialChecksInOrder) {
    // Rows with two obstacles give the order of the checks. The offline row also lacks a manager
    // yet logs no warning, so the network is checked first. The row with its switch off and no
    // manager is silent too, so the placement switch comes before the manager. A missing config
    // does not block the advert.
    const FacadeCase cases[] = {
        {"all clear", true, true, true, false, true, false, Outcome::Shown},
        {"offline", false, true, true, false, false, false, Outcome::Nothing},
        {"switch off", true, true, false, false, true, false, Outcome::BannerInstead},
        {"switch off, all hidden", true, true, false, true, true, false, Outcome::Nothing},
        {"all hidden is not this path's", true, true, true, true, true, false, Outcome::Shown},
        {"no manager", true, true, true, false, false, false, Outcome::Warning},
        {"switch off beats no manager", true, true, false, true, false, false, Outcome::Nothing},
        {"no config", true, false, false, false, true, false, Outcome::Shown},
        {"remove ads", true, true, true, false, true, true, Outcome::Nothing},
        {"not loaded", true, true, true, false, true, false, Outcome::NotAvailable},
    };
    for (const auto& k : cases) {
        WorldSetup s = Live();
        s.withConfig = k.config;
        s.withManager = k.manager;
        s.removeAdsSaved = k.removeAds;
        AdsWorld w(s);
        // Must be scripted before the world becomes ready, because the interstitial is loaded on
        // the way there.
        if (k.outcome == Outcome::NotAvailable)
            w.net->ScriptLoad(eng::AdFormat::Interstitial, {eng::LoadOutcome::NoFill, ""});
        w.RunUntilReady();
        // Cut only after start-up has finished with its default network, so in the offline row the
        // call itself has to notice the missing connection.
        w.engine->platform().SetNetworkOverride(k.network);
        // The row without a config has no object here, so its switch values are not applied.
        if (auto* c = w.config()) {
            c->MainMenu = k.placementOn;
            c->HideAllAds = k.hideAll;
        }
        // Capture starts after the start-up run, so messages logged earlier cannot satisfy or
        // spoil the checks below.
        eng::LogCapture log;
        KZT_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "MainMenu");
        w.Run(0.05);
        EXPECT_EQ(w.Requests("show Interstitial"), k.outcome == Outcome::Shown ? 1 : 0) << k.name;
        // The banner replaces an interstitial whose switch is off, unless all adverts are hidden.
        // With the switch on, HideAllAds does not stop the interstitial.
        EXPECT_EQ(w.Requests("banner-load live/banner-3"),
                  k.outcome == Outcome::BannerInstead ? 1 : 0)
            << k.name;
        EXPECT_EQ(log.Contains("Instance Not Found !"), k.outcome == Outcome::Warning) << k.name;
        EXPECT_EQ(log.Contains("interstitial not availabile"), k.outcome == Outcome::NotAvailable)
            << k.name;
        if (k.outcome == Outcome::Shown) {
            EXPECT_TRUE(log.Contains(
                "Show Ad Called ----------> Sequence ID : MainMenu | Scene : MainMenu"))
                << k.name;
        }
    }
}

TEST(Facade, RemoveAdsStopsBannersAndInterstitialsButNotRewardedVideos) {
    WorldSetup s = Live();
    s.removeAdsSaved = true;
    AdsWorld w(s);
    w.RunUntilReady();
    // The video is requested by hand so that one is loaded when the availability check comes. The
    // saved purchase must not stop this request.
    w.ads()->RequestRewardedVideo();
    w.Run(1.05);
    KZT_AdsManager::ShowBanner();
    KZT_AdsManager::ShowAdaptiveBanner();
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "Gameplay");
    // Longer than the 1 s load, so a banner requested despite the saved purchase would be on
    // screen by now.
    w.Run(1.1);
    EXPECT_EQ(w.Requests("banner-load live/banner-3"), 0);
    EXPECT_TRUE(w.net->VisibleBanners().empty());
    EXPECT_EQ(w.Requests("show Interstitial"), 0);
    ASSERT_TRUE(KZT_AdsManager::IsVideoAvailable());
    KZT_AdsManager::ShowRewardedVideo(w.Marker("reward"));
    w.Run(5.5);
    // Exactly one mark, so the reward callback ran once and the three blocked calls left none.
    ASSERT_EQ(w.marks.size(), 1u);
    EXPECT_EQ(w.marks[0].second, "reward");
}

TEST(Facade, QueriesAndMissingManagerWarnings) {
    WorldSetup s = Live();
    s.withManager = false;
    AdsWorld w(s);
    w.Run(1.0);
    eng::LogCapture log;
    EXPECT_FALSE(KZT_AdsManager::IsVideoAvailable());
    EXPECT_FALSE(KZT_AdsManager::IsRewardedInterstitialAvailble());
    KZT_AdsManager::HideBanner();
    EXPECT_TRUE(log.Contains(" Ads Instance Not Found !"));
    // The two warnings differ only by a leading space, and the shorter text is contained in the
    // longer one. Without this clear, the line logged by HideBanner would satisfy the next check
    // too.
    log.Clear();
    KZT_AdsManager::ShowRewardedVideo([] {});
    EXPECT_TRUE(log.Contains("Ads Instance Not Found !"));
    EXPECT_FALSE(log.Contains(" Ads Instance Not Found !"));
}

TEST(Facade, VideoAndRewardedInterstitialQueriesFollowTheirSwitches) {
    AdsWorld w(Live());
    w.RunUntilReady();
    w.ads()->RequestRewardedVideo();
    w.ads()->RequestRewardedInterstitial();
    w.Run(1.05);
    EXPECT_TRUE(KZT_AdsManager::IsVideoAvailable());
    EXPECT_TRUE(KZT_AdsManager::IsRewardedInterstitialAvailble());
    // Both adverts stay loaded while the switches go off, so the queries look at the switches at
    // the time of the call and not only at what is loaded.
    w.config()->HideAllAds = true;
    w.config()->PJ_RewardedInterstitial = false;
    EXPECT_FALSE(KZT_AdsManager::IsVideoAvailable());
    EXPECT_FALSE(KZT_AdsManager::IsRewardedInterstitialAvailble());
    w.config()->HideAllAds = false;
    w.config()->PJ_RewardedInterstitial = true;
    // The switches are on again, so the lost network is the only thing left that can turn the
    // queries false.
    w.engine->platform().SetNetworkOverride(false);
    EXPECT_FALSE(KZT_AdsManager::IsVideoAvailable());
    EXPECT_FALSE(KZT_AdsManager::IsRewardedInterstitialAvailble());
    KZT_AdsManager::ShowRewardedVideo(w.Marker("reward"));
    // Long enough for a video to play through. An offline call must drop the request without
    // running the reward callback.
    w.Run(6.0);
    EXPECT_TRUE(w.marks.empty());
}

}  // namespace

namespace {

TEST(Banners, ClickedBannerOpensAndClosesItsContent) {
    ads_test::WorldSetup s;
    s.adType = AdType::LiveAds;
    ads_test::AdsWorld w(s);
    w.RunUntilReady();
    KZT_AdsManager::ShowBanner();
    w.Run(1.05);
    // Hidden first so that the click has a visible effect: opening the content moves the state
    // from IsLoaded to IsShowing.
    KZT_AdsManager::HideBanner();
    ASSERT_EQ(w.ads()->bannerViewState, AdViewState::IsLoaded);
    w.net->ClickBanner(w.ads()->bannerView, 1.0);
    w.Run(0.02);
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsShowing);
    // The content stays open for 1 s. With the 0.02 s above this reaches 1.02 s, just past the
    // close, which sets the banner to Idle and not back to IsLoaded.
    w.Run(1.0);
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::Idle);
    EXPECT_FALSE(w.simpleBanner->activeSelf());

    KZT_AdsManager::ShowBanner();  // the view exists: only marked loading again
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsLoading);
    // Calls the manager directly, which turns the banner to showing at once. It has to be showing
    // for the next click to prove that the standard banner gives way.
    w.ads()->ShowStandardBanner();
    ASSERT_EQ(w.ads()->bannerViewState, AdViewState::IsShowing);
    // The same open and close events on the adaptive view. Opening also hides the standard banner,
    // as an ordinary adaptive show does.
    w.net->ClickBanner(w.ads()->adaptiveBannerView, 1.0);
    w.Run(0.02);
    EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::IsShowing);
    EXPECT_EQ(w.ads()->bannerViewState, AdViewState::IsLoaded) << "the standard one hides";
    w.Run(1.0);
    EXPECT_EQ(w.ads()->adaptiveBannerViewState, AdViewState::Idle);
    EXPECT_FALSE(w.adaptiveScreen->activeSelf());
}

}  // namespace
