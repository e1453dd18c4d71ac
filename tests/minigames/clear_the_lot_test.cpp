// The "ClearTheLot" scene of the real build list, played through the touch of the play area
// and the panels' buttons: the tutorial level won by taps and paid into the second save file,
// a tap while a car is still on the ramp lost, a crash during the win sequence lost, the
// payouts and the once-only double reward, the last layout and stored levels past it, the held
// touch, and the way out through "LoadingBtwScenes".

#include <optional>

#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/minigames/ClearTheLotHandler.h"
#include "game/minigames/PlayerMovementHandler.h"
#include "game/minigames/RampConveyor.h"
#include "game/minigames/RampPlayerCarHandler.h"
#include "minigame_fixture.h"

namespace {

using minigame_test::MiniGameTest;

struct ClearTheLotTest : MiniGameTest {
    ClearTheLotHandler* c() { return ClearTheLotHandler::Instance.get(); }
    PlayerMovementHandler* gate() {
        return engine->world().FindObjectOfType<PlayerMovementHandler>();
    }
    RampConveyor* ramp() { return engine->world().FindObjectOfType<RampConveyor>(); }
    bool CarAtGate() { return gate() && gate()->SelectedPlayerCarHandler; }

    void Start(std::optional<int> storedLevel) {
        if (storedLevel) engine->settings().SetInt(ClearTheLotHandler::kLevelNoKey, *storedLevel);
        Open("ClearTheLot");
        ASSERT_NE(c(), nullptr);
    }
    // Taps whenever a car waits at the gate and the deck is clear (or the tutorial froze the
    // lot), until the level ends; true when it was won.
    bool PlayClean(double seconds = 240) {
        RunUntil(
            [&] {
                if (Shown("LevelCompletePanel") || Shown("LevelFailPanel")) return true;
                if (!c()->isComplete &&
                    ((CarAtGate() && !ramp()->Busy()) || Shown("TutorialPanel")))
                    Press();
                return false;
            },
            seconds);
        return Shown("LevelCompletePanel");
    }
    // The coins in SavedGameNew.json as the game would load them (a tampered file resets).
    int FileCoins() {
        SaveDatanew::Instance = std::make_unique<SaveDatanew>();
        eng::LogCapture log;
        KZT_SaveLoadnew::LoadProgress();
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "the file's digest holds";
        return SaveDatanew::Instance->Coins;
    }
    std::string Caption(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }
};

TEST_F(ClearTheLotTest, TutorialLevelWonByTapsPaysIntoTheSecondSaveAndNextStoresLevelOne) {
    Start(std::nullopt);  // "LevelNo" absent
    EXPECT_EQ(c()->LevelNo, 0);
    EXPECT_EQ(Caption(c()->LevelNoText), "LEVEL : 1");
    engine->RunFor(0.3);
    // Four cars, a car's length and a gap apart behind the spawn point along the world forward.
    ASSERT_EQ(c()->playerCars.size(), 4u);
    const eng::Vector3 spawn = c()->SpawnPoint->transform().position();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR((spawn - c()->playerCars[i]->transform().position()).z, 6.0f * float(i), 1e-3f);
    EXPECT_FALSE(Shown("TapToPlayHolder"));
    // 1.5 s in, the tutorial freezes the lot with its prompt; nothing moves until a tap.
    ASSERT_TRUE(RunUntil([&] { return Shown("TutorialPanel"); }, 2.0));
    EXPECT_EQ(engine->clock().timeScale(), 0.0f);
    EXPECT_TRUE(Shown("TapToPlayHolder"));
    const eng::Vector3 first = c()->playerCars[0]->transform().position();
    engine->RunFor(2);
    EXPECT_EQ(c()->playerCars[0]->transform().position(), first);
    Press();
    EXPECT_FALSE(Shown("TutorialPanel"));
    EXPECT_EQ(engine->clock().timeScale(), 1.0f);

    ASSERT_TRUE(PlayClean());
    EXPECT_EQ(engine->clock().timeScale(), 0.0f);
    EXPECT_EQ(Caption(c()->LevelCompleteRewardText), "100");
    EXPECT_TRUE(Shown("Next"));
    EXPECT_EQ(FileCoins(), 100);

    Click("Next");
    EXPECT_EQ(engine->settings().GetInt(ClearTheLotHandler::kLevelNoKey), 1);
    ASSERT_TRUE(
        RunUntil([&] { return c() && c()->LevelNo == 1 && c()->playerCars.size() == 5; }, 3));
    EXPECT_EQ(Caption(c()->LevelNoText), "LEVEL : 2");
    EXPECT_EQ(engine->clock().timeScale(), 1.0f);
}

TEST_F(ClearTheLotTest, ATapWhileACarIsStillOnTheRampLosesTheLevel) {
    Start(1);
    ASSERT_TRUE(RunUntil([&] { return CarAtGate(); }, 5));
    Press();
    ASSERT_TRUE(RunUntil([&] { return CarAtGate(); }, 5));
    ASSERT_TRUE(ramp()->Busy()) << "the first car is still on the ramp";
    const size_t waiting = c()->playerCars.size();
    Press();
    ASSERT_TRUE(RunUntil([] { return RampPlayerCarHandler::Destroyed; }, 3));
    // Both cars are loose bodies now; the rest of the queue stands still.
    int loose = 0;
    for (auto* car : engine->world().FindObjectsOfType<RampPlayerCarHandler>())
        loose += car->rigid && !car->rigid->isKinematic();
    EXPECT_EQ(loose, 2);
    const eng::Vector3 queued = c()->playerCars.front()->transform().position();
    EXPECT_EQ(c()->playerCars.size(), waiting - 1);
    EXPECT_FALSE(Shown("LevelFailPanel")) << "the fail screen waits 2 s";
    ASSERT_TRUE(RunUntil([&] { return Shown("LevelFailPanel"); }, 2.5));
    EXPECT_EQ(c()->playerCars.front()->transform().position(), queued);
    EXPECT_EQ(engine->clock().timeScale(), 0.0f);
    EXPECT_FALSE(Shown("LevelCompletePanel"));
    EXPECT_FALSE(std::filesystem::exists(dir / KZT_SaveLoadnew::kFileName) && FileCoins() != 0);

    Click("FailRestart");
    ASSERT_TRUE(RunUntil([&] { return c() && !c()->isFailed && c()->playerCars.size() == 5; }, 3));
    EXPECT_FALSE(RampPlayerCarHandler::Destroyed);
    EXPECT_EQ(engine->clock().timeScale(), 1.0f);
}

TEST_F(ClearTheLotTest, ACrashWhileTheWinRunsTurnsItIntoALossWithoutCoins) {
    Start(1);
    // Every car but the last sent cleanly; the last one sent at once, onto the car before it.
    RunUntil(
        [&] {
            if (c()->playerCars.size() == 1) return true;
            if (CarAtGate() && !ramp()->Busy()) Press();
            return false;
        },
        120);
    ASSERT_EQ(c()->playerCars.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return CarAtGate(); }, 5));
    ASSERT_TRUE(ramp()->Busy());
    Press();
    EXPECT_TRUE(c()->isComplete) << "every car was sent: the win sequence runs";
    ASSERT_TRUE(RunUntil([&] { return Shown("LevelFailPanel"); }, 6));
    engine->RunFor(5);
    EXPECT_FALSE(Shown("LevelCompletePanel"));
    EXPECT_FALSE(Shown("LevelCompleteEffect"));
    EXPECT_FALSE(std::filesystem::exists(dir / KZT_SaveLoadnew::kFileName) && FileCoins() != 0);
}

TEST_F(ClearTheLotTest, LevelFourPaysFourHundredAndTheDoubleRewardPaysItsExtraOnce) {
    Start(3);
    ASSERT_TRUE(PlayClean());
    EXPECT_EQ(Caption(c()->LevelCompleteRewardText), "400");
    EXPECT_EQ(SaveDatanew::Instance->Coins, 400);
    Click("DoubleReward");
    EXPECT_EQ(Caption(c()->LevelCompleteRewardText), "800");
    EXPECT_EQ(SaveDatanew::Instance->Coins, 800);
    engine->RunFor(0.5);
    Click("DoubleReward");
    EXPECT_EQ(Caption(c()->LevelCompleteRewardText), "800");
    EXPECT_TRUE(Shown("DoubleReward")) << "the button stays";
    EXPECT_EQ(FileCoins(), 800);
}

TEST_F(ClearTheLotTest, StoredLevelsOutsideTheLayoutsPlayTheNearestAndTheLastHasNoNext) {
    struct Case {
        int stored;
        int played;
        bool warned;
    };
    for (Case k : {Case{11, 11, false}, Case{40, 11, true}, Case{-3, 0, true}}) {
        SCOPED_TRACE(k.stored);
        Reboot();
        eng::LogCapture log;
        Start(k.stored);
        EXPECT_EQ(c()->LevelNo, k.played);
        EXPECT_EQ(Caption(c()->LevelNoText), "LEVEL : " + std::to_string(k.played + 1));
        EXPECT_TRUE(c()->Levels->transform().GetChild(k.played).gameObject().activeSelf());
        EXPECT_EQ(log.Contains("has no layout"), k.warned);
        if (k.played == 11) {
            ASSERT_TRUE(PlayClean());
            EXPECT_FALSE(Shown("Next"));
            EXPECT_TRUE(Shown("CompleteHome"));
        }
    }
}

TEST_F(ClearTheLotTest, ATapWithNoCarAtTheGateSendsNothingAndAHeldTouchSendsEachArrival) {
    Start(2);
    engine->RunFor(0.3);  // the queue has not reached the gate yet
    ASSERT_FALSE(CarAtGate());
    Press();
    EXPECT_FALSE(ClearTheLotHandler::TapInput);
    ASSERT_TRUE(RunUntil([&] { return CarAtGate(); }, 5));
    EXPECT_EQ(c()->playerCars.size(), 6u) << "the early tap sent nothing";
    input().QueuePointer(eng::InputSystem::kPointerDown, {640, 360});
    engine->Step(1.0 / 60);
    engine->Step(1.0 / 60);
    EXPECT_EQ(c()->playerCars.size(), 5u);
    // Held: the next car goes up the moment it reaches the gate.
    ASSERT_TRUE(RunUntil([&] { return c()->playerCars.size() == 4u; }, 5));
    EXPECT_FALSE(CarAtGate());
    input().QueuePointer(eng::InputSystem::kPointerUp, {640, 360});
    engine->Step(1.0 / 60);
    EXPECT_FALSE(ClearTheLotHandler::TapInput);
}

TEST_F(ClearTheLotTest, PauseFreezesAndHomeLeavesThroughTheLoadingScreenToTheMenus) {
    Start(0);
    ASSERT_TRUE(RunUntil([&] { return Shown("Pause"); }, 1));
    engine->RunFor(1.2);
    Click("Pause");
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(engine->clock().timeScale(), 0.0f);
    Click("Resume");
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(engine->clock().timeScale(), 1.0f);
    Click("Pause");
    Click("PauseHome");
    EXPECT_TRUE(GameManagernew::Instance().isLandscape);
    ASSERT_TRUE(
        RunUntil([&] { return engine->scenes().GetActiveScene().name == "LoadingBtwScenes"; }, 2));
    EXPECT_EQ(engine->clock().timeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().GetActiveScene().name == "MainMenu"; }, 4));
    // Back where the player came from: the main menu's extra modes, clear-the-lot's entry.
    ASSERT_TRUE(RunUntil([&] { return Shown("ExtraModesPanel"); }, 1));
    EXPECT_TRUE(Shown("ExtraClearTheLot"));
    AnswerMenuDialogs();
    Click("ExtraClearTheLot");
    ASSERT_TRUE(
        RunUntil([&] { return engine->scenes().GetActiveScene().name == "ClearTheLot"; }, 4));
}

}  // namespace
