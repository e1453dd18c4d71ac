// Consent step, rating panel and review flow, through the consent and review stand-ins.

#include "engine/core/transform.h"
#include "engine/services/consent.h"
#include "engine/services/review.h"
#include "game/ads/AdConsentScript.h"
#include "game/ads/ConsentScript.h"
#include "game/ads/NativeReview.h"
#include "game/ads/RateUsPanelHandler.h"
#include "tests/ads/ads_fixture.h"

namespace {

// Runs one of two consent scripts in the first scene and records when the splash scene takes over.
// The constructor's last argument picks the script, and the references belonging to the other one
// stay empty.
struct ConsentWorld {
    std::filesystem::path dir = ads_test::FreshDir("consent");
    std::unique_ptr<eng::Engine> engine;
    eng::ConsentService* sdk = nullptr;
    eng::Ref<eng::GameObject> panel, dialog, loading;
    eng::Ref<AdConsentScript> ad;
    eng::Ref<ConsentScript> simple;
    double splashAt = -1;  // real time at which "SplashScreen" became active

    ConsentWorld(bool network, std::function<void(eng::SettingsStore&)> settings,
                 bool simpleDialog) {
        // Static fields outlive an engine, so values left by an earlier test in the same process
        // would otherwise leak into this one.
        ads_test::ResetRunStatics();
        auto o = test_support::HeadlessOptions(dir);
        o.platform.networkOverride = network;
        engine = std::make_unique<eng::Engine>(o);
        // The engine owns the service. The pointer is valid only until the destructor resets the
        // engine.
        sdk = &engine->AddSystem<eng::ConsentService>(*engine);
        // Stored values go in before the first scene is loaded, so the scripts and the consent
        // service find them from the start.
        if (settings) settings(engine->settings());
        engine->scenes().SetBuildEntry(0, "Consent", [this, simpleDialog](eng::SceneBuild& b) {
            auto* root = b.world().Create("Consent");
            if (simpleDialog) {
                // The script is not handed the dialog as it is the loading object. The dialog's
                // only link to it is its place as a child of the script's object.
                dialog = b.world().Create("Dialog", &root->transform());
                dialog->SetActive(false);
                loading = b.world().Create("Loading");
                loading->SetActive(false);
                auto* c = root->AddComponent<ConsentScript>();
                c->Loading = loading;
                simple = c;
            } else {
                panel = b.world().Create("LocalConsent");
                panel->SetActive(false);
                auto* c = root->AddComponent<AdConsentScript>();
                c->localConsent = panel;
                c->privacyUrl = "https://skyvaulter.example/privacy";
                ad = c;
            }
        });
        // An empty scene is enough, because the tests only look at its name.
        engine->scenes().SetBuildEntry(1, "SplashScreen", [](eng::SceneBuild&) {});
        engine->scenes().LoadImmediately(0);
    }
    ~ConsentWorld() {
        // The engine goes first so that nothing is still using the directory when it is deleted.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame. 2.3 * 100 comes out just below 230 in floating
        // point, and plain truncation would run 229 frames.
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine->Step(0.01);
            // Only the first frame with the splash scene is recorded, so the time is exact to one
            // 0.01 s step.
            if (splashAt < 0 && engine->scenes().GetActiveScene().name == "SplashScreen")
                splashAt = engine->clock().realtimeSinceStartup();
        }
    }
    // The reference turns empty once the panel's scene is gone, so this can still be asked after
    // the splash scene has opened.
    bool panelShown() const { return panel && panel->activeSelf(); }
};

// One start of the consent step: what the service reports, how the player answers, and what must
// follow. A null expectLog means that the log is not checked.
struct AdConsentCase {
    const char* name;
    bool network;
    const char* status;
    const char* updateError;
    int formAvailable;
    const char* loadError;
    std::vector<eng::ConsentAnswer> answers;
    int storedConsent;
    bool expectPanel;
    bool expectSplash;
    int expectForms;
    const char* expectLog;
};

TEST(Consent, AdConsentPaths) {
    using A = eng::ConsentAnswer;
    // The errors part ways here. A failed update or a failed form display goes on to the splash
    // scene, while a missing form or a failed form load falls back to the local panel. A dismissed
    // form brings up the panel and then a second form, hence two forms in that row.
    const AdConsentCase cases[] = {
        {"offline first start", false, "Required", "", 1, "", {}, 0, true, false, 0, nullptr},
        {"offline, accepted before", false, "Required", "", 1, "", {}, 1, false, true, 0, nullptr},
        {"not required", true, "NotRequired", "", 1, "", {}, 0, true, false, 0, nullptr},
        {"required, consented", true, "Required", "", 1, "", {A::Consent}, 0, false, true, 1, "3"},
        {"update error", true, "Required", "boom", 1, "", {}, 0, false, true, 0, nullptr},
        {"no form", true, "Required", "", 0, "", {}, 0, true, false, 0, "1"},
        {"form load error", true, "Required", "", 1, "bad form", {}, 0, true, false, 0, "A1"},
        {"dismissed, then consented",
         true,
         "Required",
         "",
         1,
         "",
         {A::Dismiss, A::Consent},
         0,
         true,
         true,
         2,
         "3"},
        {"form show error", true, "Required", "", 1, "", {A::Error}, 0, false, true, 1, nullptr},
    };
    for (const auto& k : cases) {
        eng::LogCapture log;
        ConsentWorld w(
            k.network,
            [&](eng::SettingsStore& s) {
                s.SetString("ConsentSdk.Status", k.status);
                s.SetString("ConsentSdk.UpdateError", k.updateError);
                s.SetInt("ConsentSdk.FormAvailable", k.formAvailable);
                s.SetString("ConsentSdk.LoadError", k.loadError);
                s.SetInt("Consent", k.storedConsent);
            },
            false);
        // Answers are queued before the first frame and in the order of the forms, so {Dismiss,
        // Consent} closes the first form and accepts the second.
        for (auto a : k.answers) w.sdk->ScriptAnswer(a);
        bool panelSeen = false;
        // Stops as soon as the splash scene opens. Rows that stay on the panel run the full 600
        // frames, 6 s, which proves that nothing moves on by itself.
        for (int i = 0; i < 600 && w.splashAt < 0; ++i) {
            w.Run(0.01);
            // Remembered across frames, because the panel may have been shown and gone again by
            // the end of the loop.
            panelSeen = panelSeen || w.panelShown();
        }
        EXPECT_EQ(panelSeen, k.expectPanel) << k.name;
        EXPECT_EQ(w.splashAt >= 0, k.expectSplash) << k.name;
        EXPECT_EQ(w.sdk->formsShown(), k.expectForms) << k.name;
        if (k.expectLog) {
            EXPECT_TRUE(log.Contains(k.expectLog)) << k.name;
        }
    }
}

TEST(Consent, ObtainedOpensSplashAfterTheShortWait) {
    ConsentWorld w(
        true, [](eng::SettingsStore& s) { s.SetString("ConsentSdk.Status", "Obtained"); }, false);
    w.Run(1.0);
    EXPECT_FALSE(w.panelShown());
    ASSERT_GE(w.splashAt, 0);
    // With consent already obtained neither the panel nor a stored answer is involved, and only
    // the wait of about 0.2 s remains.
    EXPECT_NEAR(w.splashAt, 0.2, 0.05);
}

TEST(Consent, AcceptingTheLocalPanelIsRemembered) {
    {
        ConsentWorld w(false, nullptr, false);
        // 0.08 s and then 0.13 s lie on either side of the 0.1 s delay, so the panel is caught
        // both before and after it appears.
        w.Run(0.08);
        EXPECT_FALSE(w.panelShown());
        w.Run(0.05);
        ASSERT_TRUE(w.panelShown()) << "0.1 s after start";
        w.ad->Accept();
        w.Run(0.1);
        EXPECT_FALSE(w.panel);  // its scene is gone
        EXPECT_GE(w.splashAt, 0);
        EXPECT_EQ(w.engine->settings().GetInt("Consent"), 1);
    }
    // The first world deleted its directory when it ended, so the stored answer is written again
    // here instead of being carried over.
    ConsentWorld again(
        false, [](eng::SettingsStore& s) { s.SetInt("Consent", 1); }, false);
    again.Run(0.3);
    EXPECT_GE(again.splashAt, 0);
}

TEST(Consent, SimpleDialogFirstAndLaterStarts) {
    {
        ConsentWorld w(true, nullptr, true);
        w.Run(0.05);
        EXPECT_TRUE(w.dialog->activeSelf());
        EXPECT_TRUE(w.engine->platform().HasNotificationPermission());
        EXPECT_EQ(w.engine->platform().TargetFrameRate(), 40);
        w.simple->Yes();
        w.Run(0.05);
        EXPECT_GE(w.splashAt, 0) << "opened at once";
        EXPECT_EQ(w.engine->settings().GetInt("IsFirsttime"), 1);
    }
    ConsentWorld w(
        true, [](eng::SettingsStore& s) { s.SetInt("IsFirsttime", 1); }, true);
    // On a later start the dialog stays closed and the loading object is shown in its place, with
    // no answer needed.
    w.Run(0.05);
    EXPECT_FALSE(w.dialog->activeSelf());
    EXPECT_TRUE(w.loading->activeSelf());
    // This brings the run to 2.35 s, still before the splash scene. The next 0.2 s goes past the
    // expected 2.41 s.
    w.Run(2.3);
    EXPECT_LT(w.splashAt, 0);
    w.Run(0.2);
    EXPECT_NEAR(w.splashAt, 2.41, 0.03);
}

// ------------------------------------------------------------------ rating

struct RateWorld {
    // Declared first and therefore destroyed last, so the references below are released while the
    // engine still exists.
    ads_test::AdsWorld ads{WithPanel()};
    eng::Ref<RateUsPanelHandler> handler;
    std::vector<eng::Ref<eng::GameObject>> stars;

    static ads_test::WorldSetup WithPanel() { return {}; }
    RateWorld() {
        ads.engine->AddSystem<eng::ReviewService>(*ads.engine);
        auto& world = ads.engine->world();
        // A five-star rating starts its review through this component, so it has to be in the
        // world before the panel is used.
        world.Create("Review")->AddComponent<NativeReview>();
        auto* panel = world.Create("RatePanel");
        auto* h = panel->AddComponent<RateUsPanelHandler>();
        // The stars are added in order and also kept in the fixture, so the tests can count the
        // lit ones without going through the handler.
        for (int i = 0; i < 5; ++i) {
            auto* star = world.Create("Star" + std::to_string(i), &panel->transform());
            h->Stars.emplace_back(star);
            stars.emplace_back(star);
        }
        handler = h;
        // A short run lets the new components start before a test calls them.
        ads.Run(0.02);
    }
    bool open() const { return handler && handler->gameObject().activeSelf(); }
    int lit() const {
        int n = 0;
        for (auto& s : stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST(Rating, FewerThanFiveStarsCloseWithoutReview) {
    eng::LogCapture log;
    RateWorld w;
    w.handler->StarsCount(3);
    EXPECT_EQ(w.lit(), 3);
    EXPECT_EQ(w.handler->starsCount, 3);
    EXPECT_FALSE(w.open());
    // Three stars closed the panel at once, so it is reopened by hand to try the button with a low
    // rating.
    w.handler->gameObject().SetActive(true);
    w.handler->RateUsPanelBtnAction("Rateus");
    EXPECT_FALSE(w.open());
    EXPECT_TRUE(RateUsPanelHandler::isRatedInThisSession);
    // Longer than the five-star case needs to finish its review, so a late one would show up in
    // the log. The key must be absent altogether, not merely 0.
    w.ads.Run(2.0);
    EXPECT_FALSE(w.ads.engine->settings().HasKey("Rated"));
    EXPECT_FALSE(log.Contains("Review request Started"));
}

TEST(Rating, FiveStarsRateOnceAndRunTheReviewFlow) {
    eng::LogCapture log;
    RateWorld w;
    // Five stars must put the scale back to 1 immediately. A 0.5 s wait in scaled time would take
    // 5 s at 0.1.
    eng::Time::SetTimeScale(0.1f);  // behind a level-end panel
    w.handler->StarsCount(5);
    EXPECT_EQ(w.lit(), 5);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(w.ads.engine->settings().GetInt("Rated"), 1);
    EXPECT_TRUE(log.Contains("Review request Started"));
    // 0.45 s and then 0.55 s lie on either side of the 0.5 s delay. The review has already started
    // while the panel is still open.
    w.ads.Run(0.45);
    EXPECT_TRUE(w.open());
    w.ads.Run(0.1);
    EXPECT_FALSE(w.open()) << "closed 0.5 s later";
    w.ads.Run(1.0);
    EXPECT_TRUE(log.Contains("Review flow completed!"));
    EXPECT_EQ(w.ads.engine->GetSystem<eng::ReviewService>()->flowsLaunched(), 1);

    // A later panel: already rated, so it closes at once without a new review.
    log.Clear();
    // The stored rating from the first round is still there, and it is what makes this second
    // five-star choice close without the delay.
    w.handler->gameObject().SetActive(true);
    w.handler->StarsCount(5);
    EXPECT_FALSE(w.open());
    w.ads.Run(1.5);
    EXPECT_FALSE(log.Contains("Review request Started"));
}

TEST(Rating, NoClosesAndMarksTheSession) {
    RateWorld w;
    // A text other than the two known buttons leaves the panel open but still marks the session,
    // so the mark does not depend on closing.
    w.handler->RateUsPanelBtnAction("Other");
    EXPECT_TRUE(w.open());
    EXPECT_TRUE(RateUsPanelHandler::isRatedInThisSession);
    w.handler->RateUsPanelBtnAction("No");
    EXPECT_FALSE(w.open());
}

TEST(Rating, ReviewErrorsAreLoggedByName) {
    struct Case {
        const char* key;
        const char* code;
        const char* line;
    };
    // The review has two stages, the request and the launch. Each row fails one of them, and
    // neither may go on to report completion.
    const Case cases[] = {
        {"ReviewSdk.RequestError", "StoreNotFound", "Review request failed: StoreNotFound"},
        {"ReviewSdk.LaunchError", "InternalError", "Review launch failed: InternalError"},
    };
    for (const auto& k : cases) {
        eng::LogCapture log;
        RateWorld w;
        // Stored after the world is built but before the stars are chosen, so the error is in
        // place when the review begins.
        w.ads.engine->settings().SetString(k.key, k.code);
        w.handler->StarsCount(5);
        w.ads.Run(1.5);
        EXPECT_TRUE(log.Contains(k.line)) << k.code;
        EXPECT_FALSE(log.Contains("Review flow completed!")) << k.code;
    }
}

}  // namespace
