// Remote advert switches: defaults, stored values, fetched values, across runs.

#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsWorld;
using ads_test::WorldSetup;

// The pointer to member lets one loop check many switches, and name tells which of them failed.
struct FieldCase {
    const char* name;
    bool AdsConfigManager::*field;
    bool expected;
};

TEST(RemoteSwitches, FirstRunWithoutNetworkUsesDefaults) {
    WorldSetup s;
    s.network = false;
    AdsWorld w(s);
    // Well past the 0.7 s at which a fetch would complete, so the values below are what a run
    // without network settles on.
    w.Run(3.0);
    auto* c = w.config();
    ASSERT_NE(c, nullptr);
    const FieldCase cases[] = {
        {"HideAllAds", &AdsConfigManager::HideAllAds, false},
        {"Notification", &AdsConfigManager::Notification, false},
        {"CanShowCP", &AdsConfigManager::CanShowCP, false},
        {"IsOstraRewarded", &AdsConfigManager::IsOstraRewarded, false},
        {"AppOpenSplash", &AdsConfigManager::AppOpenSplash, false},
        {"AdaptiveBanner", &AdsConfigManager::AdaptiveBanner, false},
        {"NewModesOrder", &AdsConfigManager::NewModesOrder, false},
        {"isWarmUpStartEnabled", &AdsConfigManager::isWarmUpStartEnabled, false},
        {"CanShowAdAfterEachVecicle", &AdsConfigManager::CanShowAdAfterEachVecicle, true},
        {"BannerShow", &AdsConfigManager::BannerShow, true},
        {"MainMenu", &AdsConfigManager::MainMenu, true},
        {"PlayerSelection2", &AdsConfigManager::PlayerSelection2, true},
        {"AppOpenOnResume", &AdsConfigManager::AppOpenOnResume, true},
        {"PJ_RewardedInterstitial", &AdsConfigManager::PJ_RewardedInterstitial, true},
        {"EnvironmentSelection", &AdsConfigManager::EnvironmentSelection, true},
        {"Envbool", &AdsConfigManager::Envbool, true},
        {"Bannerlvlndselection", &AdsConfigManager::Bannerlvlndselection, true},
    };
    for (const auto& k : cases) EXPECT_EQ(c->*k.field, k.expected) << k.name;
    // The default is 1, whereas a completed fetch without this key gives 0, as the broken document
    // test shows.
    EXPECT_EQ(c->SuperHeroModeAdSkipCount, 1);
    EXPECT_EQ(w.remote->fetchesCompleted(), 0);
    // Nothing was fetched, so nothing was written back.
    EXPECT_FALSE(w.engine->settings().HasKey("MainMenu"));
}

// Checks the mapping from both sides: first that no placement answers true through a switch that
// is off, then that turning on a single switch is enough for its own placement.
TEST(RemoteSwitches, PlacementMapping) {
    AdsWorld w;
    // The fetch completes at about 0.7 s and the world is not stepped again, so no fetched value
    // can overwrite the fields set by hand below.
    w.Run(0.05);
    auto* c = w.config();
    ASSERT_NE(c, nullptr);
    // With every field off, only the unmapped placements still answer true.
    for (int i = 0; i <= 33; ++i) {
        auto p = static_cast<PlaceholderName>(i);
        if (i == 25) continue;
        // The switches are cleared on every pass, so each placement is asked under the same
        // conditions whatever came before it.
        c->MainMenu = c->ModeSelection = c->LevelSelection = c->PlayerSelection = false;
        c->PlayerSelection2 = c->LoadingScreen1 = c->LoadingScreen2 = c->Gameplay = false;
        c->OnPause = c->OnComplete = c->OnFailed = c->onReward = c->Native = false;
        c->Notification = c->IsOstraRewarded = c->MapSelection = c->Native2 = false;
        c->AppOpenSplash = c->AppOpenOnResume = c->PJ_Interstitial = c->PJ_Rewarded = false;
        c->PJ_Banner = c->PJ_NativeBanner = c->PJ_Mode = c->PJ_RewardedInterstitial = false;
        c->CanShowCP = c->CanShowRewardedInterstitial = c->Openappnew = false;
        c->EnvironmentSelection = c->Envbool = c->AdaptiveBanner = false;
        // Placement 20 and those from 31 up answer true with the switches off. For example, 19
        // must be false and 33 must be true.
        const bool alwaysTrue = i == 20 || i == 25 || i >= 31;
        EXPECT_EQ(c->CanShowInterstitialAd(p), alwaysTrue) << i;
    }
    // This placement is checked apart from the sweep because it goes with an integer, not a
    // switch; index 0 must allow the advert.
    c->CustomAdIndex = 0;
    EXPECT_TRUE(c->CanShowInterstitialAd(PlaceholderName::CustomAdIndex));
    // Each mapped placement reads its own switch.
    const std::pair<PlaceholderName, bool AdsConfigManager::*> mapped[] = {
        {PlaceholderName::OnPause, &AdsConfigManager::OnPause},
        {PlaceholderName::MapSelection, &AdsConfigManager::MapSelection},
        {PlaceholderName::IsOstraRewarded, &AdsConfigManager::IsOstraRewarded},
        {PlaceholderName::AppOpenOnResume, &AdsConfigManager::AppOpenOnResume},
        {PlaceholderName::Envbool, &AdsConfigManager::Envbool},
        {PlaceholderName::EnvironmentSelection, &AdsConfigManager::EnvironmentSelection},
    };
    // The switches cleared in the sweep are still off, and each one is cleared again after its
    // check, so a true answer comes from the one field set here.
    for (auto [p, field] : mapped) {
        c->*field = true;
        EXPECT_TRUE(c->CanShowInterstitialAd(p)) << PlaceholderNameText(p);
        c->*field = false;
    }
}

TEST(RemoteSwitches, FetchedValuesAreStoredForTheNextRun) {
    // Both runs use this folder, which is how the second finds what the first stored. The inner
    // blocks end the first world before the second opens, like two launches of the game.
    const auto dir = ads_test::FreshDir("two-runs");
    {
        WorldSetup s;
        s.dir = dir;
        s.persistSettings = true;
        // The document mixes keys that are stored, keys that are fetched but not stored, and
        // leaves out others such as Gameplay, so each path can be told apart.
        s.remoteDocument = R"({ "MainMenu": false, "BannerShow": true, "AppOpenSplash": true,
            "isWarmUpStartEnabled": true, "SuperHeroModeAdSkipCount": 5,
            "EnvironmentSelection": true, "EnvoEnvironmentSelection": false,
            "AdaptiveBanner": true, "CanShowAdAfterEachVecicle": false })";
        AdsWorld first(s);
        first.Run(0.6);  // the fetch is due 0.2 s + 0.5 s after start
        EXPECT_TRUE(first.config()->MainMenu) << "stored default until the fetch completes";
        // Brings the run to 0.8 s, past the fetch due at 0.7 s.
        first.Run(0.2);
        auto* c = first.config();
        EXPECT_FALSE(c->MainMenu);
        EXPECT_TRUE(c->AppOpenSplash);
        EXPECT_TRUE(c->isWarmUpStartEnabled);
        EXPECT_EQ(c->SuperHeroModeAdSkipCount, 5);
        // The document has EnvironmentSelection true and EnvoEnvironmentSelection false, so a
        // false field shows which of the two keys was read.
        EXPECT_FALSE(c->EnvironmentSelection) << "the remote key is EnvoEnvironmentSelection";
        EXPECT_FALSE(c->CanShowAdAfterEachVecicle);
        EXPECT_FALSE(c->Gameplay) << "a key missing from a completed fetch reads false";
        EXPECT_TRUE(c->PlayerSelection2) << "not fetched: keeps its stored value";
        auto& store = first.engine->settings();
        // The fallback of -1 separates a missing key from a stored 0, which a fallback of 0 would
        // hide.
        EXPECT_EQ(store.GetInt("MainMenu", -1), 0);
        EXPECT_EQ(store.GetInt("EnvironmentSelection", -1), 0);
        EXPECT_EQ(store.GetInt("Gameplay", -1), 0);
        EXPECT_EQ(store.GetInt("PlayerSelection2", -1), 1);
        EXPECT_EQ(store.GetInt("IsOstraRewarded", -1), 0);
        // The fetched value reached the field above, yet no setting of this name is written, so
        // the next run starts from false again.
        EXPECT_FALSE(store.HasKey("AppOpenSplash"));
        EXPECT_FALSE(store.HasKey("CustomAdIndex"));
    }
    {
        WorldSetup s;
        s.dir = dir;
        s.persistSettings = true;
        // Without network the second run can take its values only from the stored settings or the
        // initial values.
        s.network = false;
        AdsWorld second(s);
        second.Run(2.0);
        auto* c = second.config();
        EXPECT_FALSE(c->MainMenu) << "stored by the first run";
        EXPECT_FALSE(c->Gameplay);
        EXPECT_TRUE(c->BannerShow);
        EXPECT_FALSE(c->AppOpenSplash) << "read from a key nothing writes";
        EXPECT_FALSE(c->isWarmUpStartEnabled) << "unstored: initial value";
        // The first run fetched true here, and false and 5 for the next two. None of the three
        // carries over, so all are back at their initial values.
        EXPECT_FALSE(c->AdaptiveBanner);
        EXPECT_TRUE(c->CanShowAdAfterEachVecicle);
        EXPECT_EQ(c->SuperHeroModeAdSkipCount, 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteSwitches, BrokenOrMissingDocumentCompletesWithDefaults) {
    // The first text does not parse, and the second is valid JSON but an array, not an object with
    // keys.
    for (const std::string& doc :
         {std::string("{ not json"), std::string("[1, 2]"), std::string()}) {
        // Created before the world, so it also catches what is logged while the world starts.
        eng::LogCapture log;
        WorldSetup s;
        s.remoteDocument = doc;
        AdsWorld w(s);
        w.Run(1.0);
        EXPECT_EQ(w.remote->fetchesCompleted(), 1) << doc;
        // The default is true, so false shows that a fetch with an unusable document still counts
        // as completed and replaces the values.
        EXPECT_FALSE(w.config()->BannerShow) << doc;
        EXPECT_EQ(w.config()->SuperHeroModeAdSkipCount, 0) << doc;
        // The replaced value is stored as well, so it would also hold for the next run.
        EXPECT_EQ(w.engine->settings().GetInt("BannerShow", -1), 0) << doc;
        EXPECT_TRUE(log.Contains("Remote configuration")) << doc;
        EXPECT_GE(log.Count(eng::LogLevel::Warning), 1) << doc;
    }
}

TEST(RemoteSwitches, SecondInstanceDestroysItsOwnObject) {
    AdsWorld w;
    w.Run(0.05);
    AdsConfigManager* first = w.config();
    // The Ref turns false once its object is destroyed, so it can be tested below where a plain
    // pointer would dangle.
    eng::Ref<eng::GameObject> second = w.engine->world().Create("Later");
    second->AddComponent<AdsConfigManager>();
    w.Run(0.05);
    EXPECT_FALSE(second);
    EXPECT_EQ(w.config(), first);
}

TEST(RemoteSwitches, UnsubscribesWhenDestroyed) {
    AdsWorld w;
    // At 0.3 s the manager has subscribed but the fetch, due at about 0.7 s, is still under way,
    // so the object is destroyed with an answer pending.
    w.Run(0.3);
    EXPECT_EQ(w.remote->FetchCompletedListenerCount(), 1u);
    w.engine->world().Destroy(&w.config()->gameObject());
    w.Run(0.05);
    EXPECT_EQ(w.config(), nullptr);
    EXPECT_EQ(w.remote->FetchCompletedListenerCount(), 0u);
    w.Run(1.0);  // the fetch still completes; nobody is left to hear it
    EXPECT_EQ(w.remote->fetchesCompleted(), 1);
}

}  // namespace
