// The command line's one rule for starting a mode: `--mode M` opens M's own scene (a stand-in
// while M is not built) with the level and vehicle where M reads them; anything M does not
// have is refused with what it does have, exit 2; the README's table says the same as the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/mode_starts.h"
#include "content/vehicles/vehicle_templates.h"
#include "e2e/run_game.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/ShippedData.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SubModes.h"
#include "game/menus/ModeStandIn.h"
#include "game/minigames/ClearTheLotHandler.h"
#include "game/minigames/GameplayController.h"
#include "game/openworld/Vandor_ModeHandler.h"
#include "game/stunt/KZT_GameController.h"
#include "game/superhero/GT_ModeHandler.h"
#include "game/zigzag/UlkGameController.h"
#include "support/headless_engine.h"

namespace fs = std::filesystem;

namespace {

// The game's exit status and everything it wrote (standard output and error).
std::string RunGameAll(const std::string& args, int* status) {
    return e2e::RunGame(args, status, true);
}

TEST(CommandLine, RefusesWhatTheModeDoesNotHaveAndSaysWhatItHas) {
    struct Row {
        const char* args;
        const char* says;  // part of the one error line
    };
    const Row rows[] = {
        {"--mode Nope", "the modes are FREE, CAREER, GT_STUNTS"},
        {"--mode career", "unknown mode 'career'"},
        {"--mode CAREER --vehicle 6", "CAREER has vehicles 0 to 5, not 6"},
        {"--mode CAREER --vehicle 63", "CAREER has vehicles 0 to 5, not 63"},
        {"--mode CAREER --vehicle -1", "not -1"},
        {"--mode CAREER --level 26", "CAREER has levels 1 to 25, not 26"},
        {"--mode CAREER --level 0", "not 0"},
        {"--mode GT_STUNTS --level 11", "GT_STUNTS has levels 1 to 10, not 11"},
        {"--mode GT_STUNTS --level 25", "GT_STUNTS has levels 1 to 10, not 25"},
        {"--mode FREE --level 13", "FREE has levels 1 to 12"},
        {"--mode TIME_TRIAL --level 16", "TIME_TRIAL has levels 1 to 15"},
        {"--mode Zigzag --level 1", "Zigzag has no levels"},
        {"--mode Vandor_Mode --level 1", "Vandor_Mode has no levels"},
        {"--mode Superherostunt --level 5", "Superherostunt has levels 1 to 4, not 5"},
        {"--mode Vandor_Mode --vehicle 0", "Vandor_Mode has no vehicles"},
        {"--autoplay --mode MULTIPLAYER", "the mode panel has no entry"},
        {"--validate-levels --vehicle 6", "the game has vehicles 0 to 5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        int status = -1;
        std::string out = RunGameAll(std::string("--headless --seconds 1 ") + row.args, &status);
        EXPECT_EQ(status, 2) << out;
        EXPECT_NE(out.find(row.says), std::string::npos) << out;
        EXPECT_EQ(out.find("Starting"), std::string::npos) << "nothing started: " << out;
    }
}

struct ModeStartTest : ::testing::Test {
    fs::path dir = test_support::FreshDir("e2e-modes");
    std::unique_ptr<eng::Engine> engine;

    ModeStartTest() {
        content::StartFreshRun();
        engine = std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
    }
    ~ModeStartTest() override {
        engine.reset();
        content::StartFreshRun();
        fs::remove_all(dir);
    }
};

// Every mode of the table opens its own scene: the stunt modes the gameplay scene with the
// level's geometry and the picked vehicle, the others their scene (today's stand-ins say
// the mode is not available yet) with the level where the mode reads it.
TEST_F(ModeStartTest, EveryModeOpensItsOwnSceneWithTheChoiceWhereItReadsIt) {
    for (const content::ModeStart& row : content::ModeStarts()) {
        SCOPED_TRACE(row.name);
        content::StartFreshRun();
        engine->settings().DeleteAll();
        const std::optional<int> level =
            row.hasLevels() ? std::optional<int>(row.lastLevel) : std::nullopt;
        const std::optional<int> vehicle =
            row.vehicles > 0 ? std::optional<int>(row.vehicles - 1) : std::nullopt;
        ASSERT_EQ(content::CheckModeStart(row.name, level, vehicle), "");
        content::StartMode(*engine, row, level, vehicle);
        engine->RunFor(1.5);
        EXPECT_EQ(engine->scenes().GetActiveScene().name, row.scene);
        if (row.scene == "GamePlaynew") {
            // The second-generation sub-modes: ModeNo in the secondary record, the level in
            // GameManagernew, and the controller playing it.
            ASSERT_TRUE(SaveDatanew::Instance);
            const int modeNo = SaveDatanew::Instance->ModeNo;
            const std::map<std::string, int> modeNos = {{"SecondCareer", 1},
                                                        {"SecondRamps", 2},
                                                        {"SecondCareerRandom", 3},
                                                        {"SecondEndless", 4},
                                                        {"SecondMultiplayer", 5}};
            EXPECT_EQ(modeNo, modeNos.at(row.name));
            EXPECT_EQ(GameManagernew::Instance().CurrentLevel, level.value_or(1));
            if (modeNo != sub_modes::kEndless) {
                auto c = KZT_GameControllernew::Instance;
                ASSERT_TRUE(c);
                EXPECT_EQ(c->currentLevel, *level);
                EXPECT_TRUE(engine->scenes()
                                .GetSceneByName(sub_modes::LevelSceneName(modeNo, *level))
                                .isLoaded);
            }
            continue;
        }
        // The mini-games are no GameMode of the stunt family: they leave the game state alone.
        if (GameModeFromName(row.name)) {
            EXPECT_EQ(GameModeName(GameManager::Instance().currentGameMode), row.name);
        }
        if (row.scene == "GamePlay") {
            auto* c = KZT_GameController::instance.get();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->currentLevel, *level);
            const int geometry = *level + (row.name == "GT_STUNTS" ? 32 : 7);
            EXPECT_TRUE(engine->scenes().IsLoaded(geometry));
            if (row.name != "Monster_Truck") {
                ASSERT_TRUE(c->player);
                EXPECT_EQ(c->player->name,
                          vehicles::StuntVehicleDescs()[static_cast<size_t>(*vehicle)].name);
            }
        } else if (row.name == "ClearTheLot") {
            EXPECT_EQ(engine->settings().GetInt("LevelNo", -1), *level - 1);
            ASSERT_NE(ClearTheLotHandler::Instance, nullptr);
            EXPECT_EQ(ClearTheLotHandler::Instance->LevelNo, *level - 1);
        } else if (row.name == "LaneRunner") {
            ASSERT_NE(GameplayController::Instance, nullptr);
            ASSERT_TRUE(GameplayController::Instance->player);
            EXPECT_EQ(GameplayController::Instance->player->name,
                      "LaneCar" + std::to_string(*vehicle));
        } else if (row.scene == "GT_Level") {
            // The super-hero modes play the layout of the stored level.
            ASSERT_NE(GT_ModeHandler::Instance, nullptr);
            EXPECT_EQ(GT_ModeHandler::Instance->playedLayout(), *level - 1);
            EXPECT_EQ(GT_ModeHandler::Instance->isTimeMode(), row.name == "SuperHeroTime");
        } else if (row.name == "Zigzag") {
            EXPECT_NE(UlkGameController::instance.get(), nullptr) << "the zigzag run is up";
        } else if (row.name == "Vandor_Mode") {
            ASSERT_NE(Vandor_ModeHandler::Instance.get(), nullptr);
            EXPECT_NE(engine->world().Find("HeroSelectionPanel"), nullptr)
                << "the open world starts at its hero carousel";
        } else {
            EXPECT_NE(engine->world().FindObjectOfType<ModeStandIn>(), nullptr)
                << "a mode not built yet opens its stand-in";
        }
        if (row.name == "Superherostunt") {
            EXPECT_EQ(engine->settings().GetInt("Level", -1), 3);
        }
        if (row.name == "SuperHeroTime") {
            EXPECT_EQ(engine->settings().GetInt("LevelTime", -1), 3);
        }
    }
}

// The README's table of modes is the game's table: same modes, scenes and ranges.
TEST(CommandLine, TheReadmeTableListsEveryModeAsTheGameStartsIt) {
    std::ifstream readme(ShippedDataDir().parent_path() / "README.md");
    ASSERT_TRUE(readme.good());
    std::string text((std::istreambuf_iterator<char>(readme)), {});
    for (const content::ModeStart& row : content::ModeStarts()) {
        SCOPED_TRACE(row.name);
        std::string levels =
            row.hasLevels() ? std::to_string(row.firstLevel) + "–" + std::to_string(row.lastLevel)
                            : "none";
        std::string vehicles = row.vehicles > 0 ? "0–" + std::to_string(row.vehicles - 1) : "none";
        std::string line = "| `" + row.name + "` | \"" + row.scene + "\" | ";
        size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << "no README row starting " << line;
        std::string readmeRow = text.substr(at, text.find('\n', at) - at);
        EXPECT_NE(readmeRow.find("| " + levels + " |"), std::string::npos) << readmeRow;
        EXPECT_NE(readmeRow.find("| " + vehicles + " |"), std::string::npos) << readmeRow;
    }
}

// The self-playing game reaches a mode from the boot through the menus, as a player does:
// the super-hero mode is played to its complete panel, the open world through its six rounds
// (offline: no double-reward offer); a mode or a level the profile has not opened
// is reported, not played.
TEST(CommandLine, AutoplayPlaysTheModeFromTheMenus) {
    struct Row {
        const char* args;
        int status;
        const char* says;
    };
    const Row rows[] = {
        {"--mode Superherostunt", 0, "autoplay: Superherostunt level 1 won, 500 coins paid"},
        {"--mode SuperHeroTime", 3, "SuperHeroTime is locked on the mode panel"},
        {"--mode Vandor_Mode", 0, "autoplay: open world: mode complete, 500 coins paid"},
        {"--mode Zigzag", 3, "Zigzag is locked on the mode panel"},
        {"--mode CAREER --level 3", 3, "CAREER level 3 is locked"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        fs::path data = test_support::FreshDir("e2e-autoplay-mode");
        int status = -1;
        std::string out = RunGameAll(std::string("--headless --autoplay --network off "
                                                 "--log-level error --seconds 3000 --data-dir ") +
                                         data.string() + " " + row.args,
                                     &status);
        EXPECT_EQ(status, row.status) << out;
        EXPECT_NE(out.find("autoplay: scene MainMenu"), std::string::npos) << out;
        EXPECT_NE(out.find(row.says), std::string::npos) << out;
        fs::remove_all(data);
    }
}

}  // namespace
