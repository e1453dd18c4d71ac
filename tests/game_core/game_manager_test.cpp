// Game state: the outcome calls reach the level controller in the right order and only once
// for a loss, with and without a controller present.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/log.h"
#include "game/core/GameManager.h"
#include "game/core/ILevelController.h"
#include "game/core/KZTDemo.h"
#include "game/core/KZT_OfferWall.h"
#include "game/core/Scenes.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/ILevelControllernew.h"
#include "game_core_fixture.h"

using game_core_test::CoreTest;

namespace {

// Checks that both game-state singletons pass each outcome on to the level controller found in the
// loaded scene. The fake controllers record every OnLevelCheck together with the objectives left
// at that moment, so one comparison with an expected vector covers the number, order and content
// of the calls. A test loads a scene holding a fake, calls the state object, and then reads the
// fake's records, its TimerPaused flag and the captured log.
constexpr const char* kTwiceWarning = "Game loose being called multiple times !";

struct Check {
    int reason;
    int objectivesLeft;
    bool operator==(const Check&) const = default;
};

class FakeController : public ILevelController {
public:
    std::vector<Check> checks;
    // Reads Objectives while the call is running, so a check made before the counter was lowered
    // would be recorded with the old count.
    void OnLevelCheck(int reasonIndex) override {
        checks.push_back({reasonIndex, GameManager::Instance().Objectives});
    }
};

class FakeControllernew : public ILevelControllernew {
public:
    std::vector<Check> checks;
    std::vector<std::pair<int, bool>> switches;
    void OnLevelCheck(int reasonIndex) override {
        checks.push_back({reasonIndex, GameManagernew::Instance().Objectives});
    }
    void SwitchPlayer(int index, bool active) override { switches.push_back({index, active}); }
};

struct GameManagerTest : CoreTest, ::testing::Test {
    FakeController* controller = nullptr;
    // Leaving the tag off separates the calls that find the controller by type from those that
    // need the tag. The pointer is set while the scene is built, so it is null until this has run.
    void LevelWithController(bool tagged = true) {
        Load("GamePlay", [&](eng::SceneBuild& b) {
            auto* go = b.world().Create("KZT_GameController");
            if (tagged) go->tag = "GameController";
            controller = go->AddComponent<FakeController>();
        });
    }
};

}  // namespace

TEST_F(GameManagerTest, FreshRunDefaults) {
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(&gm, &GameManager::Instance());
    EXPECT_EQ(gm.currentGameMode, GameMode::MOUNTAIN_CLIMB);
    EXPECT_EQ(gm.currentSelectedEnvironment, EnvironmentEnum::SUNNY);
    EXPECT_FALSE(gm.GameStatus.has_value());
    EXPECT_FALSE(gm.Initialized);
    EXPECT_EQ(GameModeName(GameMode::Monster_Truck), "Monster_Truck");
    EXPECT_EQ(EnvironmentName(EnvironmentEnum::DESSERT), "DESSERT");
    EXPECT_EQ(SceneName(Scenes::PlayerSelection), "PlayerSelection");
    EXPECT_EQ(GameModeFromName("GT_STUNTS"), GameMode::GT_STUNTS);
    // The match is case-sensitive: the enumerator is SUNNY, so "sunny" gives no value instead of
    // falling back to a default.
    EXPECT_EQ(EnvironmentFromName("sunny"), std::nullopt);
}

TEST_F(GameManagerTest, TaskCompleteLowersObjectivesThenAsksTheController) {
    LevelWithController(/*tagged=*/false);  // found by type, not by tag
    GameManager& gm = GameManager::Instance();
    gm.Objectives = 2;
    gm.TaskComplete();
    gm.TaskComplete();
    gm.TaskComplete();  // already 0: stays 0, still checked
    // The count goes down before the controller is asked: from 2, the first call records 1 left
    // and the second records 0. The reason passed for a completed task is 0.
    EXPECT_EQ(controller->checks, (std::vector<Check>{{0, 1}, {0, 0}, {0, 0}}));
    EXPECT_EQ(gm.Objectives, 0);
}

TEST_F(GameManagerTest, SecondLossIsIgnoredWithOneWarning) {
    LevelWithController();
    GameManager& gm = GameManager::Instance();
    eng::LogCapture log;
    gm.GameLoose(2);
    gm.GameLoose(0);
    // Reason 2 is the one that counts. The later call with reason 0 must neither reach the
    // controller nor replace the first outcome.
    EXPECT_EQ(controller->checks, (std::vector<Check>{{2, 0}}));
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(kTwiceWarning));
}

TEST_F(GameManagerTest, TimerCallsSetTheTaggedControllersFlag) {
    LevelWithController();
    GameManager::Instance().PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    GameManager::Instance().ResumeTimer();
    EXPECT_FALSE(controller->TimerPaused);
}

TEST_F(GameManagerTest, WithoutAControllerTheStateChangesStayAndAnErrorIsLogged) {
    LevelWithController(/*tagged=*/false);
    controller->gameObject().SetActive(false);  // not findable any more
    GameManager& gm = GameManager::Instance();
    gm.Objectives = 1;
    eng::LogCapture log;
    gm.TaskComplete();
    gm.GameLoose(1);
    gm.PauseTimer();
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(gm.GameStatus, "Loose");
    // One error for each of the three calls. The counter and the status have changed all the same,
    // so those changes must not depend on finding a controller.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
    EXPECT_TRUE(controller->checks.empty());
}

TEST_F(GameManagerTest, DemoButtonsAndOfferWall) {
    LevelWithController();
    eng::GameObject* panel = nullptr;
    KZTDemo* demo = nullptr;
    KZT_OfferWall* wall = nullptr;
    Load("Demo", [&](eng::SceneBuild& b) {
        auto* go = b.world().Create("Controller");
        go->tag = "GameController";
        // Points the fixture at the new scene's fake, so the checks below count only calls that
        // reach this one.
        controller = go->AddComponent<FakeController>();
        demo = go->AddComponent<KZTDemo>();
        panel = b.world().Create("OfferPanel");
        wall = go->AddComponent<KZT_OfferWall>();
        wall->OfferWall = panel;
    });
    // Components start during a frame, so the panel's state can be tested only after one has run.
    Frame();
    EXPECT_FALSE(panel->activeSelf());  // hidden when the wall starts
    panel->SetActive(true);
    GameManager::Instance().Objectives = 1;
    demo->TaskComplete();
    demo->PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    demo->ResumeTimer();
    demo->GameLoose(3);
    // Objectives was 1, so the completed task records {0, 0}; the loss that follows keeps its own
    // reason and gives {3, 0}.
    EXPECT_EQ(controller->checks, (std::vector<Check>{{0, 0}, {3, 0}}));
    EXPECT_FALSE(GameManager::Instance().SessionAd);
    wall->RewardedVideoCompleted();
    EXPECT_TRUE(GameManager::Instance().SessionAd);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GameManagerTest, DebugLogIsSilentUnlessSwitchedOn) {
    eng::LogCapture log;
    GameManager::CustomDebugLog("hidden");
    EXPECT_TRUE(log.Lines().empty());
    // The switch is a static member, shared by every caller and not tied to the singleton
    // instance.
    GameManager::isShowLogsInMobile = true;
    GameManager::CustomDebugLog("shown");
    EXPECT_TRUE(log.Contains("shown"));
}

TEST_F(GameManagerTest, SecondGenerationStateUsesTheTaggedControllerAndMarksFailure) {
    FakeControllernew* c = nullptr;
    Load("Gen2", [&](eng::SceneBuild& b) {
        auto* go = b.world().Create("KZT_GameControllernew");
        go->tag = "GameController";
        c = go->AddComponent<FakeControllernew>();
    });
    GameManagernew& gm = GameManagernew::Instance();
    EXPECT_EQ(gm.CurrentEnvironment, 1);
    EXPECT_EQ(gm.GameComplete2xReward, 1);
    EXPECT_TRUE(gm.isLandscape);
    gm.TaskComplete();  // 0 stays 0 and is still checked
    EXPECT_EQ(gm.Objectives, 0);
    // The capture starts after TaskComplete, so the single warning counted below can come only
    // from the two losses.
    eng::LogCapture log;
    gm.GameLoose(4);
    gm.GameLoose(1);
    EXPECT_TRUE(gm.fail);
    // The first pair comes from TaskComplete and the second from GameLoose(4). GameLoose(1) leaves
    // no record because the run has already failed.
    EXPECT_EQ(c->checks, (std::vector<Check>{{0, 0}, {4, 0}}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    gm.SwitchPlayer(2, true);
    EXPECT_EQ(c->switches, (std::vector<std::pair<int, bool>>{{2, true}}));
    gm.PauseTimer();
    EXPECT_TRUE(c->TimerPaused);
    gm.ResumeTimer();
    EXPECT_FALSE(c->TimerPaused);
}
