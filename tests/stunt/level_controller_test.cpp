// Level controller: the clock, the geometry scene it loads, the objective pointer, the coin
// reward and the unlock counters, the level buttons and the rating panel.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/settings/settings_store.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/menus/LoadingSceneHandler.h"
#include "game/stunt/WinStarEffect.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

// Fixture for the controller tests. Each Play builds a new scene and points c at its controller,
// so a test that calls Play in a loop must fetch panels and levels through c again after every
// call.
struct ControllerTest : StuntTest, ::testing::Test {
    KZT_GameController* c = nullptr;

    void Play(GameMode mode, int level, int levels = 6, LevelRecipe recipe = {}) {
        // The mode and level go into the GameManager first, because MakeController runs inside
        // Load and must find them already chosen.
        GameManager::Instance().currentGameMode = mode;
        GameManager::Instance().CurrentLevel = level;
        Load([&](eng::SceneBuild& b) { c = MakeController(*this, b.world(), levels, recipe); });
    }
    std::string Clock() const { return c->Game_Elements.Timer_txt->text; }
    bool Red() const {
        auto col = c->Game_Elements.Timer_txt->color;
        return col.r == 1 && col.g == 0 && col.b == 0;
    }
    // Runs ticks until the clock shows `text` (at most `limit` ticks).
    void TickTo(const std::string& text, int limit = 90) {
        // The loop counts text changes, not seconds. A failed ASSERT leaves only this helper, so
        // the calling test carries on with its next line.
        for (int i = 0; i < limit && Clock() != text; ++i) NextTick();
        ASSERT_EQ(Clock(), text);
    }
    // Runs frames until the clock text changes (at most `limit` seconds).
    std::string NextTick(double limit = 1.5) {
        // Steps frames of 1/60 s until the label differs from the text seen on entry. If the clock
        // stands still, the limit ends the loop and the old text is returned, so a stopped clock
        // fails the comparison instead of hanging the test. The default of 1.5 s leaves room for
        // one tick per second.
        std::string before = Clock();
        for (double t = 0; t < limit && Clock() == before; t += 1.0 / 60) Frame();
        return Clock();
    }
};

TEST_F(ControllerTest, ClockCountsDownFromItsLimitTurnsRedAndLosesAtZero) {
    // The limit is 65 s and the first tick comes within 0.15 s, so the first text read is 01:04
    // and not 01:05.
    Play(GameMode::TIME_TRIAL, 1, 6, {.objectives = 1, .minutes = 1, .seconds = 5});
    RunFor(0.15);
    EXPECT_TRUE(c->Game_Elements.Timer->activeSelf());
    EXPECT_EQ(Clock(), "01:04");  // the first tick already counts
    EXPECT_EQ(NextTick(), "01:03");
    // From 01:03 down to 00:16 takes 47 ticks, well inside the helper's limit of 90. Stopping one
    // tick early pins the warning's start: 16 is still normal, 15 is red with the countdown sound
    // on.
    TickTo("00:16");
    EXPECT_FALSE(Red());
    EXPECT_FALSE(c->SFX_Elements.CountDown->activeSelf());
    EXPECT_EQ(NextTick(), "00:15");
    EXPECT_TRUE(Red());
    EXPECT_TRUE(c->SFX_Elements.CountDown->activeSelf());
    TickTo("00:01");
    // GameStatus is an optional that stays empty while the level is undecided. One second left is
    // still playing; the loss belongs to the tick that shows 00:00.
    EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
    EXPECT_EQ(NextTick(), "00:00");
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(c->SFX_Elements.CountDown->activeSelf());
    EXPECT_TRUE(Red());  // the colour stays for the rest of the level
    RunFor(1.1);         // GameLooseDelay
    EXPECT_TRUE(c->Game_Elements.LevelFailed->activeSelf());
    EXPECT_FLOAT_EQ(engine->clock().timeScale(), 0.1f);
    RunFor(3);
    EXPECT_EQ(Clock(), "00:00");  // the clock was cancelled by the loss
}

TEST_F(ControllerTest, LossShowsTheReasonWhenReasonBased) {
    // Two ticks use up this limit, the first of them close to the start, so 2.5 s reaches the loss
    // and leaves more than a second for what follows it.
    Play(GameMode::TIME_TRIAL, 1, 6, {.objectives = 1, .minutes = 0, .seconds = 2});
    // Set after the level has loaded, so the flag has to be read when the loss happens and not
    // when the controller starts.
    c->ReasonBased = true;
    RunFor(2.5);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(c->Game_Elements.ReasonObject->activeSelf());
    EXPECT_EQ(c->Game_Elements.GameOverText->text, "Time is up");
}

TEST_F(ControllerTest, PausedClockKeepsTimeLeftAndElapsedTime) {
    Play(GameMode::TIME_TRIAL, 1, 6, {.objectives = 1, .minutes = 1, .seconds = 5});
    RunFor(2.2);
    float left = c->LevelTime, elapsed = c->ElapsedTime();
    EXPECT_GT(elapsed, 0);
    GameManager::Instance().PauseTimer();
    RunFor(3);
    // Compared for exact equality on purpose: a paused clock may not change either value at all,
    // not even by a fraction of a frame.
    EXPECT_EQ(c->LevelTime, left);
    EXPECT_EQ(c->ElapsedTime(), elapsed);
    GameManager::Instance().ResumeTimer();
    RunFor(1.5);
    EXPECT_LT(c->LevelTime, left);
    EXPECT_GT(c->ElapsedTime(), elapsed);
}

TEST_F(ControllerTest, ClockRunsOnlyInTimeTrial) {
    // The recipe carries a real limit of 1:05, so it is the mode that keeps the clock off and its
    // label empty, not a missing time.
    Play(GameMode::CAREER, 1, 6, {.objectives = 1, .minutes = 1, .seconds = 5});
    RunFor(2);
    EXPECT_FALSE(c->isTimerEnabled);
    EXPECT_FALSE(c->Game_Elements.Timer->activeSelf());
    EXPECT_EQ(Clock(), "");
}

struct BuildIndexCase {
    GameMode mode;
    int level;
    int buildIndex;
};

TEST_F(ControllerTest, LoadsTheLevelGeometrySceneAdditivelyAndSpawnsTheVehicle) {
    // Career, free and time trial share one run of scenes at build index 7 + level, so level 3
    // gives 10 and level 6 gives 13. GT stunts has its own run at 32 + level, so level 3 gives 35.
    const BuildIndexCase cases[] = {
        {GameMode::CAREER, 1, 8},     {GameMode::CAREER, 3, 10},     {GameMode::GT_STUNTS, 1, 33},
        {GameMode::GT_STUNTS, 3, 35}, {GameMode::TIME_TRIAL, 3, 10}, {GameMode::FREE, 6, 13},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(k.mode)) + " level " + std::to_string(k.level));
        // Cleared before Play, so the list holds just the scenes loaded for this case and a second
        // load would show up as an extra entry.
        loadedLevelScenes.clear();
        GameManager::Instance().CurrentPlayer = 1;
        Play(k.mode, k.level);
        RunFor(0.5);
        EXPECT_EQ(loadedLevelScenes, std::vector<int>{k.buildIndex});
        EXPECT_TRUE(engine->scenes().IsLoaded(GamePlayIndex()));  // additive: it stays
        ASSERT_TRUE(c->player);
        EXPECT_EQ(c->player->name, "Car1");
        EXPECT_EQ(c->player->transform().position().x, float(k.level));  // at the spawn marker
        // GT stunts keeps its level records in a separate list. Levels count from 1 and the lists
        // from 0, so level 3 is entry 2, and that entry alone may be active.
        auto& levels = k.mode == GameMode::GT_STUNTS ? c->gtStuntsLevels : c->Levels;
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(levels[i].LevelObject->activeSelf(), int(i) + 1 == k.level);
    }
}

TEST_F(ControllerTest, ObjectivePointerWalksTwoObjectivesThenWins) {
    Play(GameMode::CAREER, 1, 6, {.objectives = 2});
    RunFor(0.5);
    auto& objs = c->Levels[0].Objectives;
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    // FinishCount rises with each completed task, and the step shown is the one at FinishCount -
    // 1. The first call therefore shows Objective 0, and the second hides its finish point and
    // moves on to Objective 1.
    GameManager::Instance().TaskComplete();
    EXPECT_EQ(c->FinishCount, 1);
    EXPECT_EQ(c->Game_Elements.InstructionText->text, "Objective 0");
    EXPECT_TRUE(objs[0].FinishPoint->activeSelf());
    // Longer than the 1.5 s between a win and its panel, so a win counted one objective too early
    // would be visible here.
    RunFor(2);
    EXPECT_FALSE(c->Game_Elements.careerLevelComplete->activeSelf());  // not won yet
    GameManager::Instance().TaskComplete();
    EXPECT_EQ(c->FinishCount, 2);
    EXPECT_EQ(c->Game_Elements.InstructionText->text, "Objective 1");
    EXPECT_FALSE(objs[0].FinishPoint->activeSelf());
    EXPECT_TRUE(objs[1].FinishPoint->activeSelf());
    RunFor(1.6);
    EXPECT_TRUE(c->Game_Elements.careerLevelComplete->activeSelf());
    EXPECT_FALSE(c->Game_Elements.carCanvas->activeSelf());
}

// One way of reaching the end of a level with a base reward of 100; coinsAdded is the sum over
// everything the case does.
struct RewardCase {
    const char* name;
    bool offerTakenFirst;
    int runs;  // times the level-end sequence runs
    int coinsAdded;
    bool offerWatchedAfterWin = false;  // the video ends after the win was paid
};

TEST_F(ControllerTest, RewardIsPaidOnceAndDoubledWhenTheOfferWasTaken) {
    const RewardCase cases[] = {
        {"plain win", false, 1, 100},
        {"offer first", true, 1, 200},
        {"sequence twice", false, 2, 100},
        {"offer then twice", true, 3, 200},
        {"offer after the win", false, 1, 200, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play(GameMode::CAREER, 2, 6, {.objectives = 1, .coinsReward = 100});
        // A purse that is not empty keeps the two labels apart: a doubled reward shows 200 in one
        // and 250 in the other.
        SaveData::Instance->Coins = 50;
        RunFor(0.5);
        c->isreward = k.offerTakenFirst;
        // The level has a single objective, so every call after the first repeats a level end that
        // has already happened and must add no coins.
        for (int i = 0; i < k.runs; ++i) GameManager::Instance().TaskComplete();
        if (k.offerWatchedAfterWin) {
            RunFor(0.5);
            // Win and offer together come to 200. Paying on both calls would make it 300.
            c->rewardgrant();
            c->rewardgrant();  // a second report of the same video pays nothing more
        }
        RunFor(2);
        EXPECT_EQ(SaveData::Instance->Coins, 50 + k.coinsAdded);
        EXPECT_EQ(c->RewardText->text, std::to_string(k.coinsAdded));
        EXPECT_EQ(c->TotalRewardText->text, std::to_string(50 + k.coinsAdded));
    }
}

TEST_F(ControllerTest, RewardsStopAtTheTopOfTheCoinRangeInsteadOfWrapping) {
    struct Case {
        const char* name;
        int coinsBefore, coinsReward;
        bool doubled;
        int reward, coinsAfter;
    };
    // Both the doubling and the addition are capped. INT_MAX / 2 + 1 doubled is one more than an
    // int can hold, so the reward becomes INT_MAX, and adding it to 10 coins is capped again. Near
    // the top the label still says 100, although only 40 coins fit.
    const Case cases[] = {
        {"full purse", INT_MAX, 100, false, 100, INT_MAX},
        {"near the top", INT_MAX - 40, 100, false, 100, INT_MAX},
        {"doubled past the range", 10, INT_MAX / 2 + 1, true, INT_MAX, INT_MAX},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play(GameMode::CAREER, 2, 6, {.objectives = 1, .coinsReward = k.coinsReward});
        SaveData::Instance->Coins = k.coinsBefore;
        RunFor(0.5);
        c->isreward = k.doubled;
        GameManager::Instance().TaskComplete();
        RunFor(2);
        EXPECT_EQ(c->RewardText->text, std::to_string(k.reward));
        EXPECT_EQ(SaveData::Instance->Coins, k.coinsAfter);
        // Swapping in a blank SaveData before loading proves that the value came from storage and
        // not from the object the win changed in memory.
        SaveData::Instance = std::make_unique<SaveData>();
        KZT_SaveLoad::LoadProgress();
        EXPECT_EQ(SaveData::Instance->Coins, k.coinsAfter);
    }
}

TEST_F(ControllerTest, WinWritesTheSaveFile) {
    Play(GameMode::CAREER, 4, 6);
    SaveData::Instance->Level = 4;
    RunFor(0.5);
    GameManager::Instance().TaskComplete();
    RunFor(2);
    SaveData::Instance = std::make_unique<SaveData>();
    KZT_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Level, 5);
    // The recipe names no reward, so this is its default of 100.
    EXPECT_EQ(SaveData::Instance->Coins, 100);
    RunFor(3.1);
    EXPECT_FLOAT_EQ(engine->clock().timeScale(), 0.1f);
}

struct UnlockCase {
    GameMode mode;
    int level;
    int before;  // the mode's counter before the win
    int after;
};

// Returns a reference, so a test can set the counter and read it back through the same call. Time
// trial and monster truck both land in the default branch and share timelvl. Multiplayer would
// land there too, so it is checked without this helper.
int& CounterOf(GameMode mode) {
    auto& s = *SaveData::Instance;
    switch (mode) {
        case GameMode::GT_STUNTS:
            return s.GtStuntsModeLevel;
        case GameMode::CAREER:
            return s.Level;
        case GameMode::FREE:
            return s.freelvl;
        default:
            return s.timelvl;
    }
}

TEST_F(ControllerTest, UnlockCountersPerMode) {
    // Outside GT stunts, a win on a level at or above the counter adds one: level 7 with counter 3
    // gives 4, while replaying level 2 with counter 5 changes nothing. GT stunts needs an exact
    // match, so level 6 with counter 5 stays at 5.
    const UnlockCase cases[] = {
        {GameMode::CAREER, 4, 4, 5},        {GameMode::CAREER, 2, 5, 5},
        {GameMode::CAREER, 7, 3, 4},  // not capped, one step per win
        {GameMode::FREE, 1, 1, 2},          {GameMode::TIME_TRIAL, 2, 2, 3},
        {GameMode::Monster_Truck, 3, 3, 4}, {GameMode::GT_STUNTS, 3, 5, 5},
        {GameMode::GT_STUNTS, 5, 5, 6},     {GameMode::GT_STUNTS, 6, 5, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(k.mode)) + " level " + std::to_string(k.level));
        Play(k.mode, k.level, 10);
        SaveData::Instance = std::make_unique<SaveData>();
        CounterOf(k.mode) = k.before;
        RunFor(0.3);
        c->UpdateLevel();
        EXPECT_EQ(CounterOf(k.mode), k.after);
        // Holds for the monster truck case as well, since that mode moves timelvl.
        EXPECT_EQ(SaveData::Instance->monsterlvl, 1);
    }
    Play(GameMode::MULTIPLAYER, 2, 10);
    SaveData::Instance = std::make_unique<SaveData>();
    RunFor(0.3);
    c->UpdateLevel();
    // Comparing the whole save with a default one shows that a multiplayer win changes no stored
    // field, not just no counter.
    EXPECT_EQ(SaveData::Instance->ToJson(), SaveData().ToJson());
}

TEST_F(ControllerTest, NextLevelOpensTheLoadingSceneExceptOnTheLastLevel) {
    // An empty scene takes the place of the loading screen, so nothing in it can move on to
    // another scene before the active one is checked.
    content::ReplaceBuildEntry(engine->scenes(), "LoadingScene", [](eng::SceneBuild&) {});
    struct Case {
        GameMode mode;
        int level, playable, gtPlayable;
        bool advances;
    };
    // Each mode is held to its own count. GT level 10 has a general count of 25 beside it, so
    // using the wrong one would advance to level 11.
    const Case cases[] = {
        {GameMode::CAREER, 2, 6, 10, true},
        {GameMode::CAREER, 6, 6, 10, false},
        {GameMode::GT_STUNTS, 10, 25, 10, false},  // past GT's last level there is no record
        {GameMode::GT_STUNTS, 9, 25, 10, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.level));
        Play(k.mode, k.level, 10);
        c->PlayableLevels = k.playable;
        c->gtStuntsPlayableLevels = k.gtPlayable;
        GameManager::Instance().CurrentPlayer = 2;
        RunFor(0.3);
        // SceneToLoad is static and outlives a scene change. Without this, a last-level case would
        // still see the name left by the case before it.
        LoadingSceneHandler::SceneToLoad.clear();
        c->NextLevel();
        EXPECT_EQ(GameManager::Instance().CurrentLevel, k.level + (k.advances ? 1 : 0));
        EXPECT_EQ(LoadingSceneHandler::SceneToLoad, k.advances ? "GamePlay" : "");
        EXPECT_EQ(GameManager::Instance().CurrentPlayer, k.advances ? 2 : 2);
        Frame();
        EXPECT_EQ(engine->scenes().GetActiveScene().name, k.advances ? "LoadingScene" : "GamePlay");
    }
}

TEST_F(ControllerTest, RatingPanelAfterEvenLevelsOnly) {
    struct Case {
        int level;
        int rated;
        bool usedThisRun;
        bool shown;
    };
    // The panel needs an even level, no stored rating and no rating during this run. The last two
    // cases each break one of those conditions on a level that otherwise shows it.
    const Case cases[] = {
        {2, 0, false, true},  {3, 0, false, false}, {4, 0, false, true},
        {4, 1, false, false}, {2, 0, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.level));
        Play(GameMode::CAREER, k.level, 6);
        engine->settings().SetInt("Rated", k.rated);
        ads.ratedInSession = k.usedThisRun;
        RunFor(0.3);
        GameManager::Instance().TaskComplete();
        RunFor(1.6);
        EXPECT_TRUE(c->Game_Elements.careerLevelComplete->activeSelf());
        EXPECT_EQ(c->RateUsPnl->activeSelf(), k.shown);
    }
}

TEST_F(ControllerTest, WinPanelRevealsItsStarsOneByOne) {
    Play(GameMode::CAREER, 2, 6);
    // The effect sits under the win panel, which is inactive until the win, so its timing begins
    // with the panel and not with the level.
    auto* effect = Obj(world(), "StarEffect", true, c->Game_Elements.careerLevelComplete.get())
                       ->AddComponent<WinStarEffect>();
    effect->interval = 0.5f;
    for (int i = 0; i < 3; ++i)
        effect->stars.push_back(Obj(world(), "Star", false, &effect->gameObject()));
    c->OnStarCatched();  // four caught: still three shown
    RunFor(0.3);
    GameManager::Instance().TaskComplete();
    // Leaves 0.05 s on the effect's clock. With an interval of 0.5 s, each later reading falls
    // just after a reveal, and the fourth shows that the count stops at 3.
    RunFor(1.55);  // the panel and its effect start 1.5 s after the win
    EXPECT_EQ(effect->shownStars(), 0);
    const int expected[] = {1, 2, 3, 3};
    for (int shown : expected) {
        RunFor(0.5);
        EXPECT_EQ(effect->shownStars(), shown);
    }
    for (auto& s : effect->stars) EXPECT_TRUE(s->activeSelf());
}

TEST_F(ControllerTest, LastLevelShowsTheFinalPanel) {
    // Level 6 of 6: the final panel takes the place of the usual one, so exactly one of the two
    // may be open.
    Play(GameMode::CAREER, 6, 6);
    RunFor(0.3);
    GameManager::Instance().TaskComplete();
    RunFor(1.6);
    EXPECT_TRUE(c->Game_Elements.FinalComplete->activeSelf());
    EXPECT_FALSE(c->Game_Elements.careerLevelComplete->activeSelf());
}

TEST_F(ControllerTest, PauseFreezesAndResumeRestores) {
    Play(GameMode::TIME_TRIAL, 1, 6, {.objectives = 1, .minutes = 1, .seconds = 0});
    RunFor(0.3);
    c->PauseGame();
    EXPECT_TRUE(c->TimerPaused);
    EXPECT_EQ(engine->clock().timeScale(), 0);
    EXPECT_TRUE(eng::AudioListener::pause());
    EXPECT_TRUE(c->Game_Elements.PauseMenu->activeSelf());
    // The list must match as a whole, so pausing asks for one advert and no more.
    EXPECT_EQ(ads.interstitials, std::vector<std::string>{"OnPause"});
    c->ResumeGame();
    EXPECT_FALSE(c->TimerPaused);
    EXPECT_EQ(engine->clock().timeScale(), 1);
    EXPECT_FALSE(eng::AudioListener::pause());
    EXPECT_FALSE(c->Game_Elements.PauseMenu->activeSelf());
}

}  // namespace
