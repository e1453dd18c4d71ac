// The adverts of the shipped game as a player meets them: the real build list, the run-wide
// advert components of the first scene, the stand-in ad network and the shipped remote
// document, played by the self-playing game.
#include "e2e/shipped_game.h"

#include "game/ads/MyAdsManagernew.h"

namespace {

using shipped_game::ShippedGame;

// Boot, the main menu, a career level won, back to the main menu: interstitials are loaded
// and shown at the main menu and at the level end, every time. The start-up app-open advert
// still covers the game when the main menu would ask for its interstitial; the menu's frames
// wait under it, so the request comes after the close and finds its interstitial.
TEST(ShippedAdverts, InterstitialsAtTheMainMenuAndTheLevelEndAllRunLong) {
    // Adverts closed early: the doubled-reward offer is skipped, so the level end shows its
    // interstitial (a doubled reward has none).
    content::GameSetup setup;
    setup.adViewer = eng::ViewerAction::CloseEarly;
    ShippedGame game(setup);
    ASSERT_TRUE(game.RunUntil([&] { return game.autoplay->done(); }, 240))
        << "the level is won (at " << game.engine->clock().realtimeSinceStartup() << " s)";
    ASSERT_FALSE(game.autoplay->failed()) << game.autoplay->failure();
    EXPECT_EQ(game.Count("opened AppOpen", "SplashScreen"), 1) << "the start-up app-open advert";
    EXPECT_EQ(game.Count("opened Interstitial", "MainMenu"), 1) << "the main menu's interstitial";

    // The level-end interstitial, then the result panel's "Menu" back to the main menu.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return game.Count("opened Interstitial", "GamePlay") == 1 &&
                   !game.engine->framesSuspended();
        },
        10));
    for (auto [button, next] : {std::pair{"Menu", "LevelSelection"},
                                {"BackButton", "PlayerSelection"},
                                {"BackButton", "MainMenu"}}) {
        ASSERT_TRUE(game.Press(button)) << button << " in " << game.Scene();
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == next; }, 20)) << next;
    }
    game.RunUntil([] { return false; }, 10);
    EXPECT_EQ(game.Count("opened Interstitial", "MainMenu"), 2) << "the main menu's again";
    int loads = 0;
    for (const auto& [what, where] : game.requests)
        loads += what.rfind("load Interstitial", 0) == 0;
    EXPECT_GE(loads, 3) << "one more load after every close";
}

// Nobody else closes a full-screen advert in a window (nor headless once a player closes them):
// the self-playing game presses the advert's close button as a player would, once it may be
// pressed, and plays on through the menus.
TEST(ShippedAdverts, TheSelfPlayingGameClosesAdvertsWithTheirCloseButtonWindowedAsHeadless) {
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        content::GameSetup setup;
        setup.headless = !windowed;
        setup.playerClosesAdverts = true;  // as the executable sets it for --autoplay
        setup.adViewer = eng::ViewerAction::CloseEarly;
        ShippedGame game(setup);
        if (windowed && !game.engine->GetSystem<eng::RenderSystem>()->hasContext())
            GTEST_SKIP() << "no offscreen GL context on this machine";
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "LevelSelection"; }, 120))
            << "stalled in " << game.Scene();
        EXPECT_FALSE(game.autoplay->failed()) << game.autoplay->failure();
        EXPECT_EQ(game.Count("opened AppOpen", "SplashScreen"), 1);
        EXPECT_EQ(game.Count("opened Interstitial", "MainMenu"), 1);
        EXPECT_GE(game.Count("opened Interstitial", "PlayerSelection"), 1);
    }
}

// The shipped advert manager runs on live units, so the device's memory decides which formats
// load; the test mode serves every format on any device.
TEST(ShippedAdverts, LiveUnitsLoadTheFormatsTheDevicesMemoryAllows) {
    struct Row {
        int memoryMb;
        bool testMode;
        bool rewarded, rewardedInterstitial, appOpen;
        const char* interstitialUnit;
    };
    for (Row row : {Row{2048, false, false, false, false, "skyvaulter/interstitial-2gb"},
                    Row{3000, false, false, true, false, "skyvaulter/interstitial"},
                    Row{4096, false, true, true, true, "skyvaulter/interstitial"},
                    Row{2048, true, true, true, true, "test/interstitial"}}) {
        SCOPED_TRACE(std::to_string(row.memoryMb) + (row.testMode ? " MB, test mode" : " MB"));
        content::GameSetup setup;
        setup.adsTestMode = row.testMode;
        ShippedGame game(setup, {}, row.memoryMb);
        // The main menu asks for both rewarded formats within its first seconds.
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "MainMenu"; }, 30));
        game.RunUntil([] { return false; }, 10);
        ASSERT_NE(MyAdsManagernew::instance, nullptr);
        EXPECT_EQ(MyAdsManagernew::instance->adType,
                  row.testMode ? AdType::TestAds : AdType::LiveAds);
        auto loads = [&](const std::string& format) {
            int n = 0;
            for (const auto& [what, where] : game.requests)
                n += what.rfind("load " + format + " ", 0) == 0;
            return n;
        };
        EXPECT_EQ(loads("Rewarded") > 0, row.rewarded);
        EXPECT_EQ(loads("RewardedInterstitial") > 0, row.rewardedInterstitial);
        EXPECT_EQ(loads("AppOpen") > 0, row.appOpen);
        EXPECT_GE(loads("Interstitial"), 1);
        for (const auto& [what, where] : game.requests)
            if (what.rfind("load Interstitial ", 0) == 0) {
                EXPECT_EQ(what, "load Interstitial " + std::string(row.interstitialUnit));
            }
    }
}

// A device in a region that requires consent goes through the consent SDK's information
// update, its form and the answer (given by the headless stand-in) to the splash, without the
// game's own panel; elsewhere the game's panel asks.
TEST(ShippedAdverts, AConsentRegionRunsTheConsentFormPath) {
    for (bool required : {true, false}) {
        SCOPED_TRACE(required ? "required" : "not required");
        content::GameSetup setup;
        setup.consentRequired = required;
        ShippedGame game(setup);
        bool localPanel = false;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                if (auto* p = game.engine->world().Find("LocalConsent"))
                    localPanel |= p->activeInHierarchy();
                return game.Scene() == "SplashScreen";
            },
            20));
        auto* sdk = game.engine->GetSystem<eng::ConsentService>();
        ASSERT_NE(sdk, nullptr);
        EXPECT_EQ(sdk->formsShown(), required ? 1 : 0);
        EXPECT_EQ(sdk->GetConsentStatus(),
                  required ? eng::ConsentStatus::Obtained : eng::ConsentStatus::NotRequired);
        EXPECT_EQ(localPanel, !required);
    }
}

// The rating prompt after an even career level: five stars take the player to the store's
// review flow, "Rated" is stored, and the prompt does not come back after the next even level.
TEST(ShippedAdverts, FiveStarsOnTheRatingPromptAfterAWinAreStoredAndItDoesNotReturn) {
    content::AutoPlayOptions play;
    play.levels = 4;
    play.rateStars = 5;
    ShippedGame game({}, play);
    int prompts = 0;
    std::vector<int> promptAfterLevel;
    bool up = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const bool now = game.engine->world().Find("RateUsPnl") != nullptr;
            if (now && !up) promptAfterLevel.push_back(GameManager::Instance().CurrentLevel);
            prompts += now && !up;
            up = now;
            return game.autoplay->done();
        },
        600))
        << "four levels won";
    ASSERT_FALSE(game.autoplay->failed()) << game.autoplay->failure();
    EXPECT_EQ(promptAfterLevel, std::vector<int>{2}) << "once, after level 2";
    EXPECT_EQ(game.engine->settings().GetInt("Rated", 0), 1);
    auto* review = game.engine->GetSystem<eng::ReviewService>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->flowsLaunched(), 1) << "the store's review flow ran";
}

}  // namespace
