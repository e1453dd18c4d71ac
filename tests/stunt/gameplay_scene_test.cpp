// The "GamePlay" scene with real physics: career level 1 loads its geometry additively, the
// vehicle waits for "GO!", drives to the finish on the throttle button and the level pays.

#include <gtest/gtest.h>

#include "content/game_setup.h"
#include "content/gameplay/gameplay_scenes.h"
#include "engine/input/input_system.h"
#include "engine/kits/vehicle_controller.h"
#include "game/stunt/RaceStartCountDown.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

struct GamePlaySceneTest : ::testing::Test {
    std::filesystem::path dir = ScratchDir();
    std::unique_ptr<eng::Engine> engine;

    GamePlaySceneTest() {
        ResetRun();
        eng::EngineOptions o;
        o.headless = true;
        o.persistSettings = false;
        o.platform.dataDir = dir;
        o.platform.networkOverride = false;
        o.platform.openUrlEnabled = false;
        engine = std::make_unique<eng::Engine>(o);
        content::InstallSystems(*engine, content::GameSetup{});
        engine->scenes().SetBuildEntry(4, "GamePlay", gameplay::BuildGamePlayScene);
        engine->scenes().SetBuildEntry(
            8, "Level1", gameplay::LevelGeometrySceneBuilder(gameplay::LevelFamily::Career, 1));
        SaveData::Instance = std::make_unique<SaveData>();
        GameManager::Instance().Initialized = true;
    }
    ~GamePlaySceneTest() override {
        engine.reset();
        ResetRun();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(GamePlaySceneTest, CareerLevelOnePlaysFromCountdownToPaidFinish) {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = 1;
    gm.CurrentPlayer = 0;
    engine->scenes().LoadImmediately(4);
    engine->RunFor(0.6);
    auto* c = engine->world().FindObjectOfType<KZT_GameController>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(engine->scenes().IsLoaded(8));
    ASSERT_TRUE(c->player);
    EXPECT_EQ(c->player->tag, "Player");
    EXPECT_EQ(c->player->layer(), 8);
    auto* car = c->player->GetComponent<eng::VehicleController>();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(c->StartCountDown->activeSelf());
    EXPECT_EQ(gm.Objectives, 1);
    EXPECT_TRUE(c->Levels[0].LevelObject->activeSelf());
    EXPECT_FALSE(c->Levels[1].LevelObject->activeSelf());

    auto* input = engine->GetSystem<eng::InputSystem>();
    input->SetVirtualButton("Throttle", true);
    engine->RunFor(5);
    EXPECT_LT(car->speed, 1);  // no input before "GO!"
    engine->RunFor(6);
    EXPECT_TRUE(car->canControl);
    double t = 0;
    while (t < 60 && !c->Game_Elements.careerLevelComplete->activeSelf()) {
        engine->RunFor(0.5);
        t += 0.5;
    }
    EXPECT_TRUE(c->Game_Elements.careerLevelComplete->activeSelf()) << "car at z "
                                                                    << c->player->transform().position().z;
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_FALSE(car->canControl);  // the finish took the controls
    EXPECT_EQ(SaveData::Instance->Coins, 100);
    EXPECT_EQ(SaveData::Instance->Level, 2);
}

}  // namespace
