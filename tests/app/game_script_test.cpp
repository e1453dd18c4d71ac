// The run script: every malformed line is reported with its file and line before anything
// runs, and a good script hands input lines to the input script and keeps the game actions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "content/game_script.h"
#include "engine/input/input_system.h"
#include "support/headless_engine.h"

namespace {

// A script and the exact message that parsing it must give.
struct Bad {
    const char* text;
    const char* error;
};

TEST(GameScript, MalformedLinesNameTheFileAndLine) {
    // Comments and blank lines count towards the line number, as in the row with "3 focus away".
    // Rows that open with a good "1 quit" show that lines read before the error are dropped too.
    // In the repeat form the action after the interval is checked like any other, except that a
    // second "every" is refused.
    const Bad cases[] = {
        {"1 click Play\nx network on\n", "run.txt:2: bad time \"x\""},
        {"2 network maybe\n", "run.txt:1: expected: <time> network on|off"},
        {"# comment\n\n3 focus away\n", "run.txt:3: expected: <time> focus lost|gained"},
        {"4 screenshot\n", "run.txt:1: expected: <time> screenshot <file.png>"},
        {"5 quit now\n", "run.txt:1: quit takes nothing after it"},
        {"1 quit\n2 key down NoSuchKey\n", "run.txt:2: unknown key \"NoSuchKey\""},
        {"1 quit\n\n3 fly up\n", "run.txt:3: expected: <time> fly down|up|tap <name>"},
        {"-1 quit\n", "run.txt:1: bad time \"-1\""},
        {"inf network on\n", "run.txt:1: bad time \"inf\""},
        // The repeat form.
        {"1 every 0.5 key tap Escape\n", "run.txt:1: repeats at most once a second"},
        {"1 every x focus lost\n",
         "run.txt:1: expected: <time> every <seconds> [until <time>] <action>"},
        {"1 every 10\n", "run.txt:1: expected: <time> every <seconds> [until <time>] <action>"},
        {"1 every 10 until\n",
         "run.txt:1: expected: <time> every <seconds> [until <time>] <action>"},
        {"1 quit\n5 every 10 until 2 focus lost\n",
         "run.txt:2: repeats until before its first time"},
        {"1 every 10 network maybe\n", "run.txt:1: expected: <time> network on|off"},
        {"1 quit\n2 every 10 key tap NoSuchKey\n", "run.txt:2: unknown key \"NoSuchKey\""},
        {"1 every 10 every 10 quit\n",
         "run.txt:1: expected: <time> every <seconds> [until <time>] <action>"},
    };
    for (const auto& c : cases) {
        // New for each case, so the checks for empty below speak about this script alone.
        eng::ScriptedInput input;
        std::vector<content::ScriptAction> actions;
        std::string error;
        EXPECT_FALSE(content::GameScript::Parse(c.text, "run.txt", input, actions, &error))
            << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(input.empty()) << "nothing is taken from a script with an error: " << c.text;
        EXPECT_TRUE(actions.empty()) << c.text;
    }
}

TEST(GameScript, InputLinesGoToTheInputScriptAndActionsRunInTimeOrder) {
    eng::ScriptedInput input;
    std::vector<content::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(
        content::GameScript::Parse("9 quit\n1 click Play Button\n2 network off  # offline\n"
                                   "3 key tap UpArrow\n4 focus lost\n5 screenshot shots/a.png\n",
                                   "run.txt", input, actions, &error))
        << error;
    // Six lines give four actions; the click and the key tap went to the input script instead.
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, content::ScriptAction::Kind::Network);
    EXPECT_FALSE(actions[0].on);
    EXPECT_EQ(actions[1].kind, content::ScriptAction::Kind::Focus);
    EXPECT_EQ(actions[2].file, "shots/a.png");
    EXPECT_EQ(actions[3].kind, content::ScriptAction::Kind::Quit);
    EXPECT_EQ(actions[3].at, eng::SecondsToTicks(9));
    // Takes out what is due up to and including this time, so the click at exactly 1 s is returned
    // and no longer pending.
    auto due = input.TakeDue(eng::SecondsToTicks(1));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].name, "Play Button");
    EXPECT_EQ(input.pending(), 2u) << "the key tap's press and release";
}

TEST(GameScript, ActionsReachTheEngineInTheFrameThatGetsToThem) {
    eng::Engine engine(test_support::HeadlessOptions(test_support::FreshDir("game-script")));
    engine.scenes().SetBuildEntry(0, "S", [](eng::SceneBuild&) {});
    engine.scenes().LoadImmediately(0);
    eng::ScriptedInput input;
    std::vector<content::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(content::GameScript::Parse("0.5 network off\n1 focus lost\n1.5 quit\n", "s", input,
                                           actions, &error));
    // The system takes over the parsed actions and runs them as the engine steps. The input script
    // stays unused here, as none of these lines is input.
    auto& script = engine.AddSystem<content::GameScript>(std::move(actions));
    // The runs add up to 0.45, 0.55 and 1.05 s, so each check falls just before or just after an
    // action's time.
    engine.RunFor(0.45);
    EXPECT_TRUE(engine.platform().IsNetworkReachable());
    engine.RunFor(0.1);
    EXPECT_FALSE(engine.platform().IsNetworkReachable());
    engine.RunFor(0.5);
    EXPECT_FALSE(engine.hasFocus());
    engine.RunFor(5);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_LT(engine.clock().realtimeSinceStartup(), 1.6) << "the run stops at the quit";
    EXPECT_EQ(script.pending(), 0u);
}

// A repeated line runs at each of its times, in the frame that reaches it: input repeats are
// handed to the input script early enough to be delivered on time, not a frame late.
TEST(GameScript, ARepeatedLineRunsAtEachOfItsTimesUntilItsEnd) {
    eng::Engine engine(test_support::HeadlessOptions(test_support::FreshDir("game-script-repeat")));
    // Added before the script system, because parsing writes straight into this system's own input
    // script.
    auto& input = engine.AddSystem<eng::InputSystem>();
    engine.scenes().SetBuildEntry(0, "S", [](eng::SceneBuild&) {});
    engine.scenes().LoadImmediately(0);
    std::vector<content::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(
        content::GameScript::Parse("1 every 2 until 5.5 key tap Escape  # pause, play on\n"
                                   "0.5 every 3 focus lost\n2 every 3 focus gained\n",
                                   "s", input.script(), actions, &error))
        << error;
    EXPECT_TRUE(input.script().empty()) << "a repeated input line waits for its times";
    auto& script = engine.AddSystem<content::GameScript>(std::move(actions));
    std::vector<double> presses;  // seconds
    std::vector<bool> focus;      // at 1, 2.5, 4, 5.5, ...: lost, gained, lost, gained
    for (int frame = 1; frame <= 60 * 9; ++frame) {
        engine.Step(1.0 / 60);
        double t = engine.clock().realtimeSinceStartup();
        if (input.GetKeyDown(eng::KeyCode::Escape)) presses.push_back(t);
        // Frames 60, 150, 240 and so on, 1.5 s apart: each falls half a second after a focus
        // change, well clear of the frame that makes it.
        if (frame % 90 == 60) focus.push_back(engine.hasFocus());
    }
    ASSERT_EQ(presses.size(), 3u) << "at 1, 3 and 5 s, none after 5.5 s";
    // Half a frame of tolerance: a press delivered one frame late, 1/60 s, would fail.
    for (size_t i = 0; i < presses.size(); ++i)
        EXPECT_NEAR(presses[i], 1.0 + 2.0 * static_cast<double>(i), 0.5 / 60) << i;
    EXPECT_EQ(focus, (std::vector<bool>{false, true, false, true, false, true}));
    // The Escape line has passed its end and is dropped, which leaves the two focus lines.
    EXPECT_EQ(script.pending(), 2u) << "the focus repeats have no end";
}

}  // namespace

TEST(GameScript, AScriptInAnyLineOrderLoadsInTimeOrderWithoutQuadraticWork) {
    // 400,000 lines written last-first: inserting each one in place used to move every event
    // already read (40 s for 80,000 lines); sorted once, it takes a second or two. The watchdog
    // is sixty times that.
    constexpr int kLines = 400'000;
    std::string text;
    // The longest line, "400000 click B400000" with its line break, is 21 bytes, so the text never
    // has to grow.
    text.reserve(kLines * 24);
    for (int i = kLines; i >= 1; --i)
        text += std::to_string(i) + " click B" + std::to_string(i) + "\n";
    text += "1 click Tie\n";  // same time as "B1", read after it: comes after it
    // Input and promise are shared with the loading thread, which is detached and could outlive
    // this function's locals.
    auto input = std::make_shared<eng::ScriptedInput>();
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> parsed = done->get_future();
    // Detached so that the wait below can give up: joining the thread would block for as long as
    // the parsing takes.
    std::thread([input, done, text = std::move(text)] {
        std::vector<content::ScriptAction> actions;
        std::string error;
        done->set_value(content::GameScript::Parse(text, "run.txt", *input, actions, &error));
    }).detach();
    if (parsed.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "loading the script took more than 120 s";
        // Leaves at once without running destructors, since the thread may still be using memory
        // that a normal exit would tear down.
        std::_Exit(1);  // the loading thread cannot be stopped
    }
    // The future also orders the threads: what the loader wrote to the input can be read here
    // without a lock.
    ASSERT_TRUE(parsed.get());
    ASSERT_EQ(input->pending(), static_cast<size_t>(kLines + 1));
    auto first = input->TakeDue(eng::SecondsToTicks(1));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, "B1");
    EXPECT_EQ(first[1].name, "Tie");
    // Taken a few at a time, as frames take them, every event comes once and in order.
    eng::Ticks last = 0;
    size_t taken = first.size();
    // Each step takes up to 997 events. The last one stops at 399,799 s, so 201 events remain for
    // the call after the loop.
    for (int s = 2; s <= kLines; s += 997) {
        for (const auto& e : input->TakeDue(eng::SecondsToTicks(s))) {
            // Times may be equal but must not go back, across batches as well as within one.
            EXPECT_GE(e.at, last);
            last = e.at;
            ++taken;
        }
    }
    taken += input->TakeDue(eng::SecondsToTicks(kLines)).size();
    // Together with the order check, the total shows that no event was lost or handed out twice.
    EXPECT_EQ(taken, static_cast<size_t>(kLines + 1));
    EXPECT_TRUE(input->empty());
}
