// A player with only a keyboard: boot, consent, the daily calendar, the exit dialogue, the
// selection panels and the level grid, a level paused and played on with Esc, driven with the
// arrow keys to its win panel, and back to the main menu. Nothing is clicked: the walker looks
// at where the focus frame is and where the button it wants is, and presses arrows, Enter and
// Esc as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"
#include "tests/support/headless_engine.h"

namespace {

using eng::KeyCode;

class KeyboardPlayer {
public:
    explicit KeyboardPlayer(const std::filesystem::path& dir) {
        auto o = test_support::HeadlessOptions(dir);
        o.platform.networkOverride = false;  // no adverts in the way: this walk is about keys
        engine_ = std::make_unique<eng::Engine>(o);
        content::InstallSystems(*engine_, {});
        content::RegisterBuildList(engine_->scenes());
        content::StartFreshRun();
        input_ = engine_->GetSystem<eng::InputSystem>();
        engine_->scenes().LoadImmediately(0);
    }

    eng::Engine& engine() { return *engine_; }
    std::string scene() { return engine_->scenes().GetActiveScene().name; }
    eng::GameObject* Find(const std::string& name) { return engine_->world().Find(name); }
    bool Shown(const std::string& name) {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }

    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            engine_->Step(1.0 / 60);
    }
    // Runs until `done` or `seconds` of real time have passed; whether it happened.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine_->Step(1.0 / 60);
        }
        return done();
    }
    void Hold(KeyCode key, bool down) {
        input_->QueueKey(key, down);
        Run(1.0 / 60);
    }
    void Tap(KeyCode key) {
        Hold(key, true);
        Hold(key, false);
        Run(0.1);
    }

    // Moves the focus onto the widget named `name` with the arrow keys, then presses Enter.
    // False when the widget never became pressable or the arrows could not reach it.
    bool Press(const std::string& name) {
        eng::UiEvents& ui = input_->ui();
        auto target = [&]() -> eng::Selectable* {
            eng::GameObject* go = Find(name);
            auto* s = go ? go->GetComponent<eng::Selectable>() : nullptr;
            return ui.CanPress(s) ? s : nullptr;
        };
        if (!RunUntil([&] { return target() != nullptr; }, 20)) return false;
        for (int moves = 0; moves < 40; ++moves) {
            eng::Selectable* want = target();
            if (!want) return false;
            eng::GameObject* at = ui.selected();
            if (at == &want->gameObject()) {
                Tap(KeyCode::Return);
                return true;
            }
            if (!at) {
                Tap(KeyCode::DownArrow);  // brings the focus frame up first
                if (!ui.selected()) return false;
                continue;
            }
            const auto from = at->GetComponent<eng::RectTransform>()->ScreenRect(ui.screenSize);
            const auto to = want->GetComponent<eng::RectTransform>()->ScreenRect(ui.screenSize);
            const float dx = to.center().x - from.center().x;
            const float dy = to.center().y - from.center().y;
            const bool across = std::fabs(dx) > std::fabs(dy);
            Tap(across ? (dx > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                       : (dy > 0 ? KeyCode::UpArrow : KeyCode::DownArrow));
            if (ui.selected() == at)  // that way was blocked: try the other axis
                Tap(across ? (dy > 0 ? KeyCode::UpArrow : KeyCode::DownArrow)
                           : (dx > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow));
        }
        return false;
    }

private:
    std::unique_ptr<eng::Engine> engine_;
    eng::InputSystem* input_ = nullptr;
};

TEST(KeyboardOnly, BootToAWonLevelAndBackWithArrowsEnterAndEscape) {
    const auto dir = test_support::FreshDir("e2e-keys");
    {
        KeyboardPlayer p(dir);
        ASSERT_TRUE(p.Press("ConsentAccept")) << p.scene();

        // The first day's calendar: claim, then Esc closes the collect box and the calendar.
        ASSERT_TRUE(p.Press("DailyClaim")) << p.scene();
        ASSERT_TRUE(p.RunUntil([&] { return p.Shown("DailyCollect"); }, 5));
        p.Tap(KeyCode::Escape);
        EXPECT_FALSE(p.Shown("DailyCollect"));
        EXPECT_TRUE(p.Shown("DailyRewardsPanel"));
        p.Tap(KeyCode::Escape);
        EXPECT_FALSE(p.Shown("DailyRewardsPanel"));

        // Esc on the menu asks to leave; Esc again stays.
        p.Run(0.5);
        p.Tap(KeyCode::Escape);
        ASSERT_TRUE(p.Shown("ExitDialogue"));
        p.Tap(KeyCode::Escape);
        EXPECT_FALSE(p.Shown("ExitDialogue"));
        ASSERT_EQ(p.scene(), "MainMenu");

        // Into a level through every selection panel.
        ASSERT_TRUE(p.Press("PlayButton"));
        ASSERT_TRUE(p.RunUntil([&] { return p.scene() == "PlayerSelection"; }, 20));
        ASSERT_TRUE(p.Press("SelectVehicle"));
        ASSERT_TRUE(p.Press("ModeCareer"));
        ASSERT_TRUE(p.Press("EnvironmentNext"));
        ASSERT_TRUE(p.RunUntil([&] { return p.scene() == "LevelSelection"; }, 20));
        ASSERT_TRUE(p.Press("1"));
        ASSERT_TRUE(p.RunUntil([&] { return p.scene() == "GamePlay"; }, 30));

        // Esc pauses and Esc plays on, once each (the game does not see the key twice).
        ASSERT_TRUE(p.RunUntil([&] { return p.Shown("Pause"); }, 30));
        p.Run(12);  // the countdown
        p.Tap(KeyCode::Escape);
        ASSERT_TRUE(p.Shown("PauseMenu"));
        p.Tap(KeyCode::Escape);
        EXPECT_FALSE(p.Shown("PauseMenu"));

        // Full throttle on the arrow key to the finish.
        p.Hold(KeyCode::UpArrow, true);
        ASSERT_TRUE(p.RunUntil([&] { return p.Shown("careerLevelComplete"); }, 60));
        p.Hold(KeyCode::UpArrow, false);
        // The win panel's Esc is its Menu button: back to the level grid, and Esc by Esc back
        // through the selection panels to the main menu.
        ASSERT_TRUE(p.RunUntil([&] { return p.Shown("Next"); }, 10));
        p.Run(3);
        p.Tap(KeyCode::Escape);
        ASSERT_TRUE(p.RunUntil([&] { return p.scene() == "LevelSelection"; }, 30)) << p.scene();
        for (int presses = 0; presses < 8 && p.scene() != "MainMenu"; ++presses) {
            p.Run(3);
            p.Tap(KeyCode::Escape);
            p.RunUntil([&] { return p.scene() == "MainMenu"; }, 10);
        }
        EXPECT_EQ(p.scene(), "MainMenu");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
