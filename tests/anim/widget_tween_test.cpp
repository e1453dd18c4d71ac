/*
 * Tweens the fields of UI widgets, colour, fill and text, and checks both the end values and what
 * shows on the way. Each test builds a widget in the world, starts a tween on it and plays frames,
 * reading the widget after a run or after each frame. Typing is judged on the text with its markup
 * stripped, since tags take no part in what a player sees. The last test removes a widget under a
 * running tween while its object lives on.
 */
#include <set>
#include <string>
#include <vector>

#include "anim/anim_fixture.h"
#include "engine/anim/widget_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace tweens = eng::tweens;

TEST_F(AnimFixture, FadeAndColourTweensChangeOnlyWhatTheyAnimate) {
    auto* go = world().Create("Message");
    auto* text = go->AddComponent<eng::Text>();
    // Uneven colour channels and zero alpha: a fade that touched more than alpha would show in the
    // exact comparison below.
    text->color = eng::Color(1, 0.92f, 0.02f, 0);
    auto* image = world().Create("Fader")->AddComponent<eng::Image>();
    image->color = eng::Color(0, 0, 0, 1);
    int done = 0;
    tweens::Fade(*text, 1.0f, 0.3f)->OnComplete([&] { ++done; });
    tweens::ColorTo(*image, eng::Color(1, 1, 1, 0.5f), 0.3f)->OnComplete([&] { ++done; });
    Frames(9);
    // Nine of 18 frames is half the time, yet alpha must be above 0.5, so the default ease has to
    // run ahead of a linear one here.
    EXPECT_GT(text->color.a, 0.5f);
    EXPECT_LT(text->color.a, 1.0f);
    Frames(9);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(text->color, eng::Color(1, 0.92f, 0.02f, 1));
    EXPECT_EQ(image->color, eng::Color(1, 1, 1, 0.5f));
    // An overshooting ease never pushes alpha out of 0..1.
    tweens::Fade(*text, 0.0f, 0.3f)->SetEase(eng::Ease::InBack);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        lowest = std::min(lowest, text->color.a);
        highest = std::max(highest, text->color.a);
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
}

TEST_F(AnimFixture, FillAmountRunsATimerBarInRealTime) {
    auto* bar = world().Create("TimerBar")->AddComponent<eng::Image>();
    engine_->clock().SetTimeScale(0);  // the offer's timer runs while the game is frozen
    std::vector<int> shown;
    auto t = tweens::FillAmount(*bar, 0.0f, 3.0f);
    t->SetEase(eng::Ease::Linear).SetUpdate(true).OnUpdate([&] {
        // Whole seconds left: 3 until one second has passed, then 2, and 0 only when elapsed
        // reaches the full 3. A number is stored only when it changes, so the list doesn't depend
        // on the frame rate.
        const int left = 3 - static_cast<int>(t->elapsed());
        if (shown.empty() || shown.back() != left) shown.push_back(left);
    });
    Run(1.5);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
    Run(2.0);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(AnimFixture, TypingShowsCharactersInOrderWithMarkupWhole) {
    const std::string rows[] = {
        "Loading Assets...", "<color=yellow>120</color> <size=20>km/h</size>",
        "<b>Gr\xC3\xB6\xC3\x9F"
        "e</b> \xE2\x9C\x93 done",  // two- and three-byte characters
        "a < b <b>bold</b>",        // a stray "<" is text
    };
    for (const std::string& full : rows) {
        SCOPED_TRACE(full);
        auto* label = world().Create("Caption")->AddComponent<eng::Text>();
        // Earlier text, which must be gone from the first frame on.
        label->text = "old caption";
        auto t = tweens::TypeText(*label, full, 1.5f);
        const std::string shownFull = eng::StripRichText(full);
        std::vector<std::string> seen;
        // Typing takes 90 frames; the limit of 100 keeps a tween that never ends from hanging the
        // test.
        for (int i = 0; i < 100 && t->IsActive(); ++i) {
            Frames(1);
            if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
        }
        ASSERT_FALSE(t->IsActive());
        EXPECT_EQ(eng::StripRichText(seen.back()), shownFull);
        size_t previous = 0;
        for (const std::string& s : seen) {
            const std::string plain = eng::StripRichText(s);
            // What shows is always the start of the caption, growing, never cut mid-character.
            EXPECT_EQ(shownFull.compare(0, plain.size(), plain), 0) << s;
            const size_t n = eng::VisibleCharacterCount(s);
            EXPECT_GE(n, previous) << s;
            previous = n;
            // Every tag in it is a whole tag of the caption (and all of them close).
            for (size_t lt = s.find('<'); lt != std::string::npos; lt = s.find('<', lt + 1)) {
                const size_t gt = s.find('>', lt);
                if (gt == std::string::npos) continue;  // only the stray "<" of the last row
                const std::string tag = s.substr(lt, gt - lt + 1);
                // In "a < b <b>bold" the stray "<" pairs with the ">" of the real tag and gives "<
                // b <b>", which is no tag. The space gives it away; the real tags in these rows
                // have none.
                if (tag.find(' ') != std::string::npos) continue;
                EXPECT_NE(full.find(tag), std::string::npos) << tag << " in " << s;
            }
        }
        // The caption must grow in many steps: "Loading Assets..." has 17 characters, so more than
        // 8 different texts have to appear.
        EXPECT_GT(seen.size(), eng::VisibleCharacterCount(full) / 2);
        EXPECT_EQ(seen.front().find("old"), std::string::npos);
    }
}

TEST_F(AnimFixture, WidgetTweenStopsWhenOnlyTheWidgetIsDestroyed) {
    auto* coin = world().Create("Coin");
    auto* image = coin->AddComponent<eng::Image>();
    int done = 0;
    auto t = tweens::Fade(*image, 0.0f, 1.0f);
    t->OnComplete([&] { ++done; });
    Frames(10);
    // Only the component goes, so a tween that watched the object alone would carry on.
    world().Destroy(image);  // the object stays; the tween must not write into the dead widget
    Run(2.0);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(coin->live());
}
