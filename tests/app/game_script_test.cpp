// The run script: every malformed line is reported with its file and line before anything
// runs, and a good script hands input lines to the input script and keeps the game actions.
#include <gtest/gtest.h>

#include "content/game_script.h"

namespace {

struct Bad {
    const char* text;
    const char* error;
};

TEST(GameScript, MalformedLinesNameTheFileAndLine) {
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
    };
    for (const auto& c : cases) {
        eng::ScriptedInput input;
        std::vector<content::ScriptAction> actions;
        std::string error;
        EXPECT_FALSE(content::GameScript::Parse(c.text, "run.txt", input, actions, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(input.empty()) << "nothing is taken from a script with an error: " << c.text;
        EXPECT_TRUE(actions.empty()) << c.text;
    }
}

TEST(GameScript, InputLinesGoToTheInputScriptAndActionsRunInTimeOrder) {
    eng::ScriptedInput input;
    std::vector<content::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(content::GameScript::Parse("9 quit\n1 click Play Button\n2 network off  # offline\n"
                                           "3 key tap UpArrow\n4 focus lost\n5 screenshot shots/a.png\n",
                                           "run.txt", input, actions, &error))
        << error;
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, content::ScriptAction::Kind::Network);
    EXPECT_FALSE(actions[0].on);
    EXPECT_EQ(actions[1].kind, content::ScriptAction::Kind::Focus);
    EXPECT_EQ(actions[2].file, "shots/a.png");
    EXPECT_EQ(actions[3].kind, content::ScriptAction::Kind::Quit);
    EXPECT_EQ(actions[3].at, eng::SecondsToTicks(9));
    auto due = input.TakeDue(eng::SecondsToTicks(1));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].name, "Play Button");
    EXPECT_EQ(input.pending(), 2u) << "the key tap's press and release";
}

TEST(GameScript, ActionsReachTheEngineInTheFrameThatGetsToThem) {
    eng::EngineOptions o;
    o.persistSettings = false;
    o.platform.dataDir = std::filesystem::temp_directory_path() / "skv-game-script";
    o.platform.networkOverride = true;
    eng::Engine engine(o);
    engine.scenes().SetBuildEntry(0, "S", [](eng::SceneBuild&) {});
    engine.scenes().LoadImmediately(0);
    eng::ScriptedInput input;
    std::vector<content::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(content::GameScript::Parse("0.5 network off\n1 focus lost\n1.5 quit\n", "s", input, actions, &error));
    auto& script = engine.AddSystem<content::GameScript>(std::move(actions));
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

}  // namespace
