// The whole game playing itself, as the executable runs it: boot, menus, three career levels
// driven by the AI driver, the rewards paid and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/autoplay/autoplay.h"
#include "content/game_setup.h"
#include "content/ui/menu_widgets.h"
#include "e2e/run_game.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunGame;

TEST(Autoplay, ThreeCareerLevelsThroughTheMenusPayAndSave) {
    fs::path dir = test_support::FreshDir("e2e-autoplay");
    int status = -1;
    // Online, with every rewarded advert closed before its end, so no reward is doubled.
    std::string out = RunGame(
        "--headless --autoplay --levels 3 --network on --memory-mb 4096 --ad-viewer close-early "
        "--log-level error --data-dir " +
            dir.string(),
        &status);
    EXPECT_EQ(status, 0) << out;
    for (const char* line : {"scene MainMenu", "scene PlayerSelection", "scene LevelSelection",
                             "scene GamePlay", "level 1 won", "level 2 won", "level 3 won"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // The save file as the game loads it: a valid digest (no reset) with the run's progress.
    eng::Engine engine(test_support::HeadlessOptions(dir));
    eng::LogCapture log;
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "the file loads without a reset";
    EXPECT_EQ(SaveData::Instance->Level, 4) << "career counter after three levels";
    // The first day's calendar coins (claimed before the calendar lets the menu go) and the
    // three levels' rewards, nothing doubled.
    EXPECT_EQ(SaveData::Instance->Coins, 100 + (100 + 120 + 140));
    SaveData::Instance.reset();

    // The analytics log: the menus' events, then one win per level, in order.
    std::vector<std::string> names;
    std::ifstream events(dir / "analytics.jsonl");
    for (std::string line; std::getline(events, line);)
        names.push_back(nlohmann::json::parse(line).value("name", ""));
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    const long n = static_cast<long>(names.size());
    ASSERT_LT(at("mainmenu_started"), n);
    EXPECT_LT(at("mainmenu_started"), at("levelselection_started"));
    EXPECT_LT(at("levelselection_started"), at("gameplay_win_1"));
    EXPECT_LT(at("gameplay_win_1"), at("gameplay_win_2"));
    EXPECT_LT(at("gameplay_win_2"), at("gameplay_win_3"));
    EXPECT_LT(at("gameplay_win_3"), n) << "the last level's win is logged before the game quits";
    fs::remove_all(dir);
}

TEST(Autoplay, AMalformedScriptIsRefusedBeforeTheRun) {
    fs::path script = test_support::FreshDir("e2e-bad") / "script.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("1 click PlayButton\n2 jump high\n", f);
    std::fclose(f);
    int status = -1;
    std::string cmd = std::string(SKV_GAME_BINARY) + " --headless --seconds 1 --script " +
                      script.string() + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int rc = ::pclose(p);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find(script.string() + ":2:"), std::string::npos) << out;
    fs::remove(script);
}

// A level's result panel with a notice over it (the doubled reward's "Ok", or the rating
// prompt's "No"): the self-playing game answers the notice, then goes on with "Next". A
// press on "Next" under the notice lands on the notice and the run stalls.
TEST(Autoplay, AnswersANoticeOverTheResultBeforePressingNext) {
    struct Row {
        bool soak;
        const char* notice;
        const char* button;
    };
    for (Row row : {Row{false, "instruction", "Ok"}, Row{true, "instruction", "Ok"},
                    Row{false, "RateUsPnl", "No"}, Row{true, "RateUsPnl", "No"}}) {
        SCOPED_TRACE(std::string(row.soak ? "soak, " : "") + row.button);
        eng::Engine engine(test_support::HeadlessOptions(test_support::FreshDir("e2e-notice")));
        content::GameSetup setup;
        setup.headless = true;
        content::InstallSystems(engine, setup);
        bool next = false;
        engine.scenes().SetBuildEntry(0, "GamePlay", [&](eng::SceneBuild& b) {
            eng::World& w = b.world();
            auto* canvas = menu_ui::MakeCanvas(w, "GameplayCanvas", 10);
            auto* win =
                menu_ui::MakeFullPanel(w, "careerLevelComplete", canvas, menu_ui::palette::kShade);
            menu_ui::MakeButton(w, "Next", &win->gameObject(), {240, -170}, {200, 70}, "Next",
                                menu_ui::palette::kGo, [&] { next = true; });
            auto* notice = menu_ui::MakeFullPanel(w, row.notice, canvas, menu_ui::palette::kShade);
            eng::Ref<eng::GameObject> shade(&notice->gameObject());
            menu_ui::MakeButton(w, row.button, &notice->gameObject(), {0, -170}, {200, 70},
                                row.button, menu_ui::palette::kGo, [shade] {
                                    if (shade) shade->SetActive(false);
                                });
        });
        content::AutoPlayOptions ao;
        ao.levels = 2;  // not done after this one
        ao.soak = row.soak;
        ao.menuTripEvery = 1000;
        engine.AddSystem<content::AutoPlay>(ao);
        engine.scenes().LoadImmediately(0);
        engine.RunFor(3);
        EXPECT_EQ(engine.world().Find(row.notice), nullptr) << "the notice is answered";
        EXPECT_TRUE(next) << "then \"Next\" is pressed";
    }
}

}  // namespace
