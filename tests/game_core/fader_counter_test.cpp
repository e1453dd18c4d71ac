// The screen fader's cover-act-reveal timing and single instance, the counting text, the
// fading message and the coin-icon cleaner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/DelayedCounter.h"
#include "game/core/DestroyChild.h"
#include "game/core/Helper.h"
#include "game/services/ScreenFader.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

// The default step of Frame, used as tolerance because a change is noticed only at a frame's end.
constexpr double kFrame = 1.0 / 60;

// Adds the tween system to the bare engine for the fades, and measures in real time since startup,
// not in the game time used for the promotion panel.
struct PresentationTest : CoreTest, ::testing::Test {
    PresentationTest() { engine->AddSystem<eng::TweenSystem>(); }
    double Now() const { return engine->clock().realtimeSinceStartup(); }
    void RunUntil(double t) {
        while (Now() + 1e-9 < t) Frame();
    }
    // A canvas holding a fader image; returns the fader.
    static ScreenFader* AddFader(eng::SceneBuild& b, const std::string& canvasName) {
        // The image goes on before the fader on the same object, and the test reads it through the
        // fader right after the load. The canvas is a separate parent, which lets a test watch the
        // whole overlay.
        auto* canvas = b.world().Create(canvasName);
        canvas->AddComponent<eng::Canvas>();
        auto* go = b.world().Create("Fader", &canvas->transform());
        go->AddComponent<eng::Image>()->color = eng::Color::black();
        return go->AddComponent<ScreenFader>();
    }
};

}  // namespace

TEST_F(PresentationTest, FadeInOutCoversActsAndReveals) {
    ScreenFader* fader = nullptr;
    Load("First", [&](eng::SceneBuild& b) { fader = AddFader(b, "FaderCanvas"); });
    eng::Image* image = fader->_image.get();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->enabled());  // starts hidden
    Frame();

    const double t0 = Now();
    double opaqueAt = -1, actedAt = -1, endedAt = -1;
    bool enabledAtEnd = true, alwaysCovered = true;
    // The first duration covers both halves of the fade and the second is the hold between them:
    // opaque at 0.5 s, action at 0.7 s, end at 1.2 s.
    fader->FadeInOut(
        1.0f, 0.2f, [&] { actedAt = Now(); },
        [&] {
            endedAt = Now();
            // Recorded inside the callback, since reading it after the frame could not tell
            // whether the image was disabled before or after the caller's action.
            enabledAtEnd = image->enabled();
        });
    // The three-second limit keeps a fade that never ends from hanging the test; endedAt then
    // stays at -1 and the checks below fail.
    while (endedAt < 0 && Now() < t0 + 3) {
        Frame();
        if (opaqueAt < 0 && image->alpha() >= 1.0f) opaqueAt = Now();
        if (endedAt < 0 && !image->enabled()) alwaysCovered = false;
        // Between reaching full cover and running the action the screen must not show through.
        // Both callbacks run inside Frame, so actedAt is already set when the action's own frame
        // is examined.
        if (opaqueAt >= 0 && actedAt < 0 && image->alpha() < 1.0f) alwaysCovered = false;
    }
    EXPECT_NEAR(opaqueAt - t0, 0.5, kFrame + 1e-6);
    EXPECT_NEAR(actedAt - t0, 0.7, kFrame + 1e-6);
    EXPECT_NEAR(endedAt - actedAt, 0.5, kFrame + 1e-6);
    EXPECT_TRUE(alwaysCovered);  // enabled from the start and opaque while held
    EXPECT_FALSE(enabledAtEnd);  // disabled before the caller's action
    EXPECT_EQ(image->alpha(), 0.0f);
}

TEST_F(PresentationTest, FadeInCanLeaveTheOverlayUpAndOnlyTheFirstFaderLives) {
    ScreenFader* first = nullptr;
    Load("First", [&](eng::SceneBuild& b) { first = AddFader(b, "FaderCanvas"); });
    eng::GameObject* canvas =
        first->transform().parent() ? &first->transform().parent()->gameObject() : nullptr;
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->GetComponent<eng::Canvas>()->sortingOrder, ScreenFader::kOverlaySortingOrder);

    bool called = false, enabledAfter = false;
    float alphaAfter = 0;
    // No further argument is passed, and in that form the overlay stays enabled and opaque once
    // the fade is over. The state is captured at the callback, 0.4 s in.
    first->FadeIn(0.4f, [&] {
        called = true;
        enabledAfter = first->_image->enabled();
        alphaAfter = first->_image->alpha();
    });
    engine->RunFor(0.6);
    EXPECT_TRUE(called);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(alphaAfter, 1.0f);

    // A Ref turns false once its object is destroyed, whereas a plain pointer to the second canvas
    // would be left dangling.
    eng::Ref<eng::GameObject> second;
    engine->scenes().SetBuildEntry(1, "Second", [&](eng::SceneBuild& b) {
        second = &AddFader(b, "SecondCanvas")->transform().parent()->gameObject();
    });
    engine->scenes().LoadImmediately(1);
    Frame();
    EXPECT_FALSE(second);  // the newcomer's canvas is destroyed
    EXPECT_EQ(ScreenFader::Instance.get(), first);
    EXPECT_TRUE(canvas->live());  // survived the scene load

    first->DisableImage();
    // Switches off the whole object, unlike the end of FadeInOut, which the other test sees
    // disable the image component.
    EXPECT_FALSE(first->_image->gameObject().activeSelf());
}

TEST_F(PresentationTest, CounterShowsEveryStepThenTheEnd) {
    struct Case {
        int start, end;
        std::vector<int> firstShown;  // leading values
        int last;
        size_t distinct;  // values shown in all
    };
    // The rows fit a step of one fiftieth of the distance, cut to a whole number but at least 1.
    // From 0 to 500 that is 10, giving 51 values with both ends; from 10 to 15 it is 1, giving 6.
    const Case cases[] = {
        {10, 15, {10, 11, 12, 13, 14, 15}, 15, 6},
        {0, 500, {0, 10, 20}, 500, 51},
        {0, 75, {0, 1, 2}, 75, 76},  // step 1.5 truncates to 1
        {5, 3, {3}, 3, 1},           // nothing to count: the end at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        eng::Text* text = nullptr;
        DelayedCounter* counter = nullptr;
        Load("Result", [&](eng::SceneBuild& b) {
            auto* go = b.world().Create("Coins");
            text = go->AddComponent<eng::Text>();
            counter = go->AddComponent<DelayedCounterii>();
        });
        counter->StartCounting(c.start, c.end);
        std::vector<int> shown;
        // Twelve seconds leave time for the longest row, 76 values. The text is read before each
        // frame, so the value set by StartCounting itself is captured too, and only changes are
        // added.
        for (int f = 0; f < 60 * 12; ++f) {
            if (shown.empty() || std::to_string(shown.back()) != text->text)
                shown.push_back(std::stoi(text->text));
            Frame();
        }
        // Guards the range below, which would run past the end if fewer values had been shown.
        ASSERT_GE(shown.size(), c.firstShown.size());
        EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + c.firstShown.size()),
                  c.firstShown);
        EXPECT_EQ(shown.back(), c.last);
        EXPECT_EQ(shown.size(), c.distinct);
    }
}

TEST_F(PresentationTest, ShowMessageFadesInStaysFadesOutAndHides) {
    eng::Text* text = nullptr;
    Load("Settings", [&](eng::SceneBuild& b) {
        auto* go = b.world().Create("Message");
        text = go->AddComponent<eng::Text>();
        go->SetActive(false);
    });
    const double t0 = Now();
    Helper::ShowMessage(text, "Settings saved", eng::Color::red(), 1.0f);
    // The object was inactive, so ShowMessage has to switch it on itself. It begins fully
    // transparent in the requested colour.
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_EQ(text->text, "Settings saved");
    EXPECT_EQ(text->alpha(), 0.0f);
    EXPECT_EQ(text->color.r, 1.0f);
    struct Probe {
        double at;
        float alpha;
        bool visible;
    };
    // The fade-in is finished by 0.35 s, the text is still solid at 1.25 s, and by 1.7 s it has
    // faded out and been hidden.
    const Probe probes[] = {{0.35, 1, true}, {1.25, 1, true}, {1.7, 0, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.at);
        RunUntil(t0 + p.at);
        EXPECT_NEAR(text->alpha(), p.alpha, 1e-4f);
        EXPECT_EQ(text->gameObject().activeSelf(), p.visible);
    }

    // A second message while the first is still up gets its own full stay.
    const double t1 = Now();
    Helper::ShowMessage(text, "First", eng::Color::white(), 1.0f);
    RunUntil(t1 + 1.0);
    // Comes one second into the first message, which by the timings above would be hidden by t1 +
    // 1.7. Still being solid at t1 + 2.0 shows that the earlier fade-out was dropped; the second
    // message ends by t1 + 2.7.
    Helper::ShowMessage(text, "Second", eng::Color::white(), 1.0f);
    RunUntil(t1 + 2.0);  // the first one would be gone by now
    EXPECT_EQ(text->text, "Second");
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_NEAR(text->alpha(), 1.0f, 1e-4f);
    RunUntil(t1 + 2.8);
    EXPECT_FALSE(text->gameObject().activeSelf());
}

TEST_F(PresentationTest, DestroyChildRemovesEveryImageBelowIt) {
    eng::GameObject* panel = nullptr;
    DestroyChild* cleaner = nullptr;
    Load("Result", [&](eng::SceneBuild& b) {
        panel = b.world().Create("Coins");
        panel->AddComponent<eng::Image>();
        for (int i = 0; i < 2; ++i)
            b.world().Create("Coin", &panel->transform())->AddComponent<eng::Image>();
        b.world().Create("Label", &panel->transform())->AddComponent<eng::Text>();
        cleaner = panel->AddComponent<DestroyChild>();
    });
    Frame();
    // Two coins plus the panel's own image make three, so the collection includes the object the
    // cleaner sits on. The label carries no image and survives.
    EXPECT_EQ(cleaner->CoinsArrays.size(), 3u);
    EXPECT_TRUE(panel->GetComponentsInChildren<eng::Image>(true).empty());
    EXPECT_EQ(panel->GetComponentsInChildren<eng::Text>(true).size(), 1u);
}
