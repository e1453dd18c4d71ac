// The level scene manager's own rules in the real scene: the control layout at "GO!", the
// boost bar and what a held boost does to the car, and the endless run's top-speed steps,
// rewards and car choice.
#include <gtest/gtest.h>

#include "content/mode_starts.h"
#include "engine/audio/audio_source.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/ui/image.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/LevelManager1.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"
#include "gen2/gen2_fixture.h"

using gen2_test::GameRun;

namespace {

void StartLevel(GameRun& run, const char* mode, int level, int vehicle = 0) {
    const content::ModeStart* row = content::FindModeStart(mode);
    ASSERT_NE(row, nullptr);
    content::StartMode(*run.engine, *row,
                       row->hasLevels() ? std::optional<int>(level) : std::nullopt, vehicle);
}

void RunUntilGo(GameRun& run) {
    for (int i = 0; i < 60 * 30; ++i) {
        auto* car = eng::ActiveVehicle::Get();
        if (car && car->canControl) return;
        run.Frame();
    }
    FAIL() << "no GO";
}

}  // namespace

// With the right-hand choice off, "GO!" shows the left-hand layout (and only it).
TEST(LevelManager1Test, GoShowsTheLayoutOfTheHandChosen) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        GameRun run;
        StartLevel(run, "SecondCareer", 4);
        SaveDatanew::Instance->rightControl = right;
        RunUntilGo(run);
        EXPECT_EQ(run.Find("RightControl") != nullptr, right);
        EXPECT_EQ(run.Find("LeftControl") != nullptr, !right);
        EXPECT_EQ(LevelManager1::instance->CountText->text, "GO!");
    }
}

// A boost held from half a bar: no refill while held, the coasting car pushed on (one
// without the boost stays put), and at 0.1 the boost drops and its sound stops though the
// button is still held.
TEST(LevelManager1Test, AHeldBoostBurnsTheBarPushesTheCarAndStopsAtATenth) {
    float moved[2] = {0, 0};
    for (bool boost : {true, false}) {
        SCOPED_TRACE(boost);
        GameRun run;
        StartLevel(run, "SecondCareer", 4);
        RunUntilGo(run);
        auto m = LevelManager1::instance;
        auto* car = eng::ActiveVehicle::Get();
        const eng::Vector3 start = car->transform().position();
        m->BoastFiller->fillAmount = 0.5f;
        m->boolboastfill = false;
        if (boost) {
            run.input->script().PressButton(run.engine->clock().realtimeSinceStartup(), "BOOST");
            run.Frame();
            run.Frame();
            ASSERT_TRUE(m->_FieldViewBool);
            EXPECT_TRUE(m->nitroAudioSource->isPlaying());
            float last = m->BoastFiller->fillAmount;
            while (m->_FieldViewBool) {
                run.Frame();
                EXPECT_LE(m->BoastFiller->fillAmount, last);
                last = m->BoastFiller->fillAmount;
                ASSERT_LT(run.engine->clock().realtimeSinceStartup(), 60);
            }
            EXPECT_LE(m->BoastFiller->fillAmount, 0.1f);
            EXPECT_GT(m->BoastFiller->fillAmount, 0.09f);
            EXPECT_FALSE(m->nitroAudioSource->isPlaying());
            EXPECT_TRUE(run.input->GetButton("BOOST"));
        } else {
            run.Run(1.8);
        }
        moved[boost ? 0 : 1] = eng::Vector3::Distance(car->transform().position(), start);
    }
    EXPECT_GT(moved[0], 5);
    EXPECT_LT(moved[1], 0.5f);
}

// The endless run: 120 KMH for its first 15 s, then 140, 160, 180 and from 105 s 200, on the
// read-out and the car; two rewards within a second pay 20 coins and their pop-up hides 1 s
// after the first.
TEST(LevelManager1Test, TheEndlessTopSpeedRisesInStepsAndRewardsPayTen) {
    GameRun run;
    StartLevel(run, "SecondEndless", 1, 2);
    RunUntilGo(run);
    auto m = LevelManager1::instance;
    auto* car = eng::ActiveVehicle::Get();
    ASSERT_EQ(&car->gameObject(), m->CarPlayer[2].get());
    m->StartEndlessMode();
    struct Step {
        double at;
        const char* text;
        float kmh;
    } steps[] = {{1, "120 KMH", 120},     {14.5, "120 KMH", 120},  {15.5, "140 KMH", 140},
                 {44.5, "140 KMH", 140},  {45.5, "160 KMH", 160},  {75.5, "180 KMH", 180},
                 {104.5, "180 KMH", 180}, {105.5, "200 KMH", 200}, {130, "200 KMH", 200}};
    double now = 0;
    for (const auto& s : steps) {
        run.Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(m->MaxSpeed->text, s.text);
        EXPECT_EQ(car->maxspeed, s.kmh);
    }
    EXPECT_TRUE(run.Find("Traffic_Spawner"));
    const int coins = SaveDatanew::Instance->Coins;
    m->EndlessReward();
    run.Run(0.5);
    m->EndlessReward();
    EXPECT_EQ(SaveDatanew::Instance->Coins, coins + 20);
    EXPECT_TRUE(run.Find("Reward"));
    run.Run(0.6);
    EXPECT_FALSE(run.Find("Reward"));
    KZT_SaveLoadnew::LoadProgress();
    EXPECT_EQ(SaveDatanew::Instance->Coins, coins + 20);
}

// A vehicle the endless road has no car for leaves the road empty instead of reading past
// the list of cars.
TEST(LevelManager1Test, AnEndlessVehicleIndexOutOfRangeIsRefused) {
    GameRun run;
    run.OpenMainMenu();
    second_gen::EnsureInitialized();
    SaveDatanew::Instance->ModeNo = sub_modes::kEndless;
    GameManagernew::Instance().CurrentPlayer = 40;
    content::StartInScene(*run.engine, "GamePlaynew");
    run.Run(6);
    ASSERT_TRUE(LevelManager1::instance);
    EXPECT_EQ(LevelManager1::instance->PlayerCar(), nullptr);
    for (const auto& car : LevelManager1::instance->CarPlayer) EXPECT_FALSE(car->activeSelf());
}
