// The on-screen side of the stand-ins: the advert overlay and its close button, banner strips
// and the consent dialog, as widgets the renderer draws.

#include <optional>

#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/services/consent.h"
#include "engine/services/sdk_overlay_view.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/ads/ads_fixture.h"

namespace {

// Gives null both when no object has that name and when the object carries no Button, so a caller
// that uses the result directly relies on the widget already being built.
eng::Button* Find(eng::Engine& e, const std::string& name) {
    auto* go = e.world().Find(name);
    return go ? go->GetComponent<eng::Button>() : nullptr;
}

// The player closes the advert with its button, or with Enter, Esc or Backspace (the
// keyboard reaches the advert as it reaches every panel).
TEST(SdkOverlay, PlayerClosesTheAdvertWithTheButtonOrAKey) {
    // Each case pairs a watch time with a way to close. The reward takes 5 s, so 2.0 falls short
    // of it and 5.2 passes it.
    struct Case {
        const char* name;
        double watchSeconds;
        bool expectReward;
        std::optional<eng::KeyCode> key;  // none: a press of the close button
    };
    const Case cases[] = {{"closed early", 2.0, false, {}},
                          {"watched to the end", 5.2, true, {}},
                          {"Esc", 2.0, false, eng::KeyCode::Escape},
                          {"Enter", 5.2, true, eng::KeyCode::Return},
                          {"Backspace", 2.0, false, eng::KeyCode::Backspace}};
    for (const auto& k : cases) {
        ads_test::AdsWorld w;
        // With autoClose on, the advert could go away by itself, and the check that it still waits
        // after 5.2 s would mean nothing.
        w.net->options().autoClose = false;  // as in the windowed game
        auto& input = w.engine->AddSystem<eng::InputSystem>();
        auto& view = w.engine->AddSystem<eng::SdkOverlayView>(*w.engine);
        w.RunUntilReady();
        w.ads()->RequestRewardedVideo();
        // A load in this fixture answers after about 1 s, so 1.05 s leaves the rewarded video
        // ready to show.
        w.Run(1.05);
        KZT_AdsManager::ShowRewardedVideo(w.Marker("reward"));
        w.Run(0.05);
        ASSERT_NE(view.advertPanel(), nullptr) << k.name;
        EXPECT_TRUE(view.advertPanel()->activeSelf()) << k.name;
        // About 4.95 s remain after the short run above, and the text still reads 5.
        EXPECT_EQ(view.countdownText(), "Reward in 5 s") << k.name;
        w.Run(k.watchSeconds);
        EXPECT_TRUE(view.advertPanel()->activeSelf()) << "waits for the player: " << k.name;
        if (k.key) {
            // The key is queued as a press and a separate release with steps between them, so the
            // input system sees it held before it goes up.
            input.QueueKey(*k.key, true);
            w.Run(0.05);
            input.QueueKey(*k.key, false);
        } else {
            eng::Button* close = Find(*w.engine, "AdOverlayClose");
            ASSERT_NE(close, nullptr);
            close->OnClick();
        }
        w.Run(0.5);
        EXPECT_FALSE(view.advertPanel()->activeSelf()) << k.name;
        EXPECT_TRUE(w.engine->hasFocus()) << k.name;
        // The world is new in each case, so marks starts empty and holds one entry exactly when
        // the reward callback ran.
        EXPECT_EQ(w.marks.size(), k.expectReward ? 1u : 0u) << k.name;
    }
}

TEST(SdkOverlay, BannerStripsSitWhereTheBannersWerePlaced) {
    ads_test::WorldSetup s;
    s.adType = AdType::LiveAds;
    ads_test::AdsWorld w(s);
    auto& view = w.engine->AddSystem<eng::SdkOverlayView>(*w.engine);
    w.RunUntilReady();
    EXPECT_TRUE(view.bannerStrips().empty()) << "the preloaded adaptive banner stays hidden";
    KZT_AdsManager::ShowBanner();
    // The standard banner has to load first, hence the long run. The adaptive one below was
    // preloaded and needs just 0.02 s to appear.
    w.Run(1.05);
    auto strips = view.bannerStrips();
    ASSERT_EQ(strips.size(), 1u);
    auto* rt = strips[0]->GetComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 1.f) << "the standard banner's top position";
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 320.f);
    KZT_AdsManager::ShowAdaptiveBanner();
    w.Run(0.02);
    strips = view.bannerStrips();
    // Still one strip: showing the adaptive banner takes the standard one off the screen instead
    // of adding a second.
    ASSERT_EQ(strips.size(), 1u);
    rt = strips[0]->GetComponent<eng::RectTransform>();
    // Both anchors at 0 put the strip at the bottom left, where the standard banner had y at 1 for
    // the top.
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.f);
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 250.f);
    KZT_AdsManager::HideAdaptiveBanner();
    w.Run(0.02);
    EXPECT_TRUE(view.bannerStrips().empty());
}

// A strip follows its view: shown while the view is, gone once its owner lets the view go,
// and the next view made (here at the bottom) takes the screen alone.
TEST(SdkOverlay, BannerStripsFollowTheViewsTheirOwnersKeep) {
    ads_test::WorldSetup s;
    // Without the manager, the views made by this test are the ones on screen, so the counts below
    // speak for them alone.
    s.withManager = false;
    ads_test::AdsWorld w(s);
    auto& view = w.engine->AddSystem<eng::SdkOverlayView>(*w.engine);
    auto top = w.net->CreateBannerView("unit/top", eng::AdSize::Banner(), eng::AdPosition::Top);
    top->LoadAd();
    w.Run(1.05);
    ASSERT_EQ(view.bannerStrips().size(), 1u);
    EXPECT_FLOAT_EQ(view.bannerStrips()[0]->GetComponent<eng::RectTransform>()->anchorMin.y, 1.f);
    // Dropping the test's pointer must be enough to end the view. Were another owner to keep it
    // alive, the strip and the VisibleBanners entry would both remain.
    top.reset();
    w.Run(0.02);
    EXPECT_TRUE(view.bannerStrips().empty());
    EXPECT_TRUE(w.net->VisibleBanners().empty());
    auto bottom =
        w.net->CreateBannerView("unit/bottom", eng::AdSize{300, 250}, eng::AdPosition::Bottom);
    bottom->LoadAd();
    w.Run(1.05);
    const auto shown = w.net->VisibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adUnitId, "unit/bottom");
    ASSERT_EQ(view.bannerStrips().size(), 1u);
    auto* rt = view.bannerStrips()[0]->GetComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 250.f);
}

TEST(SdkOverlay, ConsentDialogAnswersTheForm) {
    for (const char* button : {"ConsentAgree", "ConsentDecline"}) {
        ads_test::AdsWorld w;
        auto& sdk = w.engine->AddSystem<eng::ConsentService>(*w.engine);
        auto& view = w.engine->AddSystem<eng::SdkOverlayView>(*w.engine);
        // The status starts as Required, so Obtained at the end can only come from the button
        // pressed.
        w.engine->settings().SetString("ConsentSdk.Status", "Required");
        std::optional<eng::FormError> answer;
        // An empty answer means success, but it is also the starting value. This flag tells a
        // callback without an error from a callback that never came.
        bool answered = false;
        sdk.LoadConsentForm([&](std::shared_ptr<eng::ConsentForm> form, auto) {
            form->Show([&](std::optional<eng::FormError> e) {
                answered = true;
                answer = e;
            });
        });
        w.Run(0.5);
        ASSERT_TRUE(sdk.ShowingForm());
        // The service already reports the form as showing; the overlay gets another step to put up
        // its panel.
        w.Run(0.02);
        ASSERT_NE(view.consentPanel(), nullptr);
        EXPECT_TRUE(view.consentPanel()->activeSelf());
        Find(*w.engine, button)->OnClick();
        w.Run(0.02);
        EXPECT_TRUE(answered) << button;
        EXPECT_FALSE(answer) << button;
        EXPECT_FALSE(view.consentPanel()->activeSelf()) << button;
        // Compares two truth values: the status must be Obtained after Agree and must not be after
        // Decline. The std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(sdk.GetConsentStatus() == eng::ConsentStatus::Obtained,
                  std::string(button) == "ConsentAgree");
    }
}

}  // namespace
