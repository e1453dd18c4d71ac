// A level's result, played in the real "GamePlay" scene from the game's build list with the
// shipped level files: a win stays won whatever the car does after the line, the level-end
// sequence runs once, a level sets its own objectives, the doubled reward pays what its panel
// says, the clock starts at "GO!", a loss says why, and the stars play on the panel shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/input/input_system.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/stunt/LevelFailTrigger.h"
#include "game/stunt/WinStarEffect.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

struct LevelResultTest : ::testing::Test {
    std::filesystem::path dir = ScratchDir();
    std::unique_ptr<eng::Engine> engine;
    FakeAds ads;  // the advert calls; the offer's video is answered by the test

    LevelResultTest() {
        FreshRun();
        engine = std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(dir));
        content::InstallSystems(*engine, content::GameSetup{});
        content::RegisterBuildList(engine->scenes());
    }
    ~LevelResultTest() override {
        engine.reset();
        LevelAds::Set(nullptr);
        content::StartFreshRun();
        std::filesystem::remove_all(dir);
    }

    // A new run on a fresh profile, no adverts answered yet.
    void FreshRun() {
        content::StartFreshRun();
        SaveData::Instance = std::make_unique<SaveData>();
        GameManager::Instance().Initialized = true;
        ads = FakeAds{};
        ads.canShowInterstitial = false;
        LevelAds::Set(&ads);  // the run reset puts the facade back
    }
    KZT_GameController* Controller() { return KZT_GameController::instance.get(); }
    eng::VehicleController* Car() {
        auto* c = Controller();
        return c && c->player ? c->player->GetComponent<eng::VehicleController>() : nullptr;
    }
    void SetButton(const char* name, bool down) {
        engine->GetSystem<eng::InputSystem>()->SetVirtualButton(name, down);
    }
    // Opens `level` of `mode` with `vehicle` and runs to "GO!" (the car has its controls).
    void Start(GameMode mode, int level, int vehicle = 0) {
        auto& gm = GameManager::Instance();
        gm.currentGameMode = mode;
        gm.CurrentLevel = level;
        gm.CurrentPlayer = vehicle;
        engine->scenes().LoadImmediately(engine->scenes().BuildIndexOf("GamePlay"));
        for (double t = 0; t < 20 && !(Car() && Car()->canControl); t += 0.05) engine->RunFor(0.05);
        ASSERT_TRUE(Car() && Car()->canControl) << "no \"GO!\"";
    }
    bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
    bool Won() {
        auto& e = Controller()->Game_Elements;
        for (auto* p : {&e.careerLevelComplete, &e.timeTrialMode_LevelComplete,
                        &e.freeMode_LevelComplete, &e.gtStuntsMode_LevelComplete, &e.FinalComplete})
            if (Shown(*p)) return true;
        return false;
    }
    // Runs until `done` holds, at most `limit` seconds of real time.
    template <class F>
    bool RunUntil(F done, double limit) {
        for (double t = 0; t < limit; t += 0.05) {
            if (done()) return true;
            engine->RunFor(0.05);
        }
        return done();
    }
    Target* Finish() { return Target::instance.get(); }
    // Puts the car on the last straight `metres` before the finish line at `kmh`.
    void PlaceBeforeFinish(float metres, float kmh) {
        auto* c = Controller();
        eng::Transform& car = c->player->transform();
        eng::Vector3 finish = Finish()->transform().position();
        car.SetPosition({finish.x, finish.y - 1.5f, finish.z - metres});
        car.SetRotation(eng::Quaternion::Euler(0, 0, 0));
        StuntPhysics::Get().SetVelocity(*c->player, {0, 0, kmh / 3.6f});
    }
    // Sends the car into the level's first fail zone, as a fall does.
    void FallIntoAFailZone() {
        auto* zone = engine->world().FindObjectOfType<LevelFailTrigger>();
        ASSERT_NE(zone, nullptr);
        zone->TriggerEntered(CarCollider());
    }
    int Lines(const eng::LogCapture& log, const std::string& text) {
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                              [&](const auto& l) { return l.second == text; }));
    }
    // The car's first collider, as the finish sees it enter.
    eng::GameObject& CarCollider() {
        auto colliders = Controller()->player->GetComponentsInChildren<eng::Collider>();
        EXPECT_FALSE(colliders.empty());
        return colliders.front()->gameObject();
    }
};

// Every vehicle crosses the finish line at its top speed, throttle held down: the win panel
// stays, nothing fails the level afterwards, the car comes to rest on the road past the line,
// and the level pays and unlocks once.
TEST_F(LevelResultTest, AWinAtTopSpeedStaysWonAndTheCarStopsOnTheRoad) {
    const auto& descs = vehicles::StuntVehicleDescs();
    for (size_t v = 0; v < descs.size(); ++v) {
        SCOPED_TRACE(descs[v].name);
        FreshRun();
        Start(GameMode::CAREER, 1, static_cast<int>(v));
        // Put the car on the last straight 30 m before the line, already at its top speed.
        auto* c = Controller();
        eng::Transform& car = c->player->transform();
        const eng::Vector3 finish = Finish()->transform().position();
        PlaceBeforeFinish(30, descs[v].maxspeed);
        SetButton("Throttle", true);
        ASSERT_TRUE(RunUntil([&] { return Won(); }, 10)) << "no win";
        engine->RunFor(20);  // slow motion behind the panel: a good while of play
        SetButton("Throttle", false);
        EXPECT_TRUE(Shown(c->Game_Elements.careerLevelComplete));
        EXPECT_FALSE(Shown(c->Game_Elements.LevelFailed));
        EXPECT_EQ(GameManager::Instance().GameStatus, "Complete");
        EXPECT_GT(car.position().y, finish.y - 3.5f)
            << "fell off the road at z " << car.position().z;
        EXPECT_LT(Car()->speed, 1) << "still moving";
        EXPECT_EQ(SaveData::Instance->Level, 2);
        EXPECT_EQ(SaveData::Instance->Coins, 100);
        EXPECT_EQ(c->LevelEndRuns(), 1);
    }
}

// Every collider of a vehicle may enter the finish (the wide truck's do, a frame apart): the
// level-end sequence, its payment, its save and its offer run once.
TEST_F(LevelResultTest, TheLevelEndRunsOnceWhenEveryColliderOfTheCarEntersTheFinish) {
    for (bool offer : {false, true}) {
        SCOPED_TRACE(offer ? "with the double-reward offer" : "no offer");
        FreshRun();
        ads.rewardedInterstitialSwitch = ads.rewardedInterstitialAvailable = offer;
        Start(GameMode::CAREER, 1, vehicles::kMonsterTruckIndex);
        eng::LogCapture log;
        auto colliders = Controller()->player->GetComponentsInChildren<eng::Collider>();
        ASSERT_GE(colliders.size(), 2u);
        for (auto* collider : colliders) {
            Finish()->TriggerEntered(collider->gameObject());
            engine->RunFor(1.0 / 60);
        }
        ASSERT_TRUE(RunUntil([&] { return Won(); }, 15));
        engine->RunFor(10);
        EXPECT_EQ(Controller()->LevelEndRuns(), 1);
        EXPECT_EQ(Lines(log, "level 1 won"), 1);
        EXPECT_EQ(ads.rewardedInterstitialRequests, offer ? 1 : 0);
        EXPECT_EQ(SaveData::Instance->Coins, 100);
        EXPECT_EQ(SaveData::Instance->Level, 2);
    }
}

// A lost two-objective career level leaves its count behind; the next level, a GT level with
// one goal, sets its own and is won at its finish.
TEST_F(LevelResultTest, ALevelSetsItsOwnObjectivesAfterALostTwoObjectiveLevel) {
    Start(GameMode::CAREER, 13);
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    FallIntoAFailZone();
    ASSERT_TRUE(RunUntil([&] { return Shown(Controller()->Game_Elements.LevelFailed); }, 5));
    Start(GameMode::GT_STUNTS, 1);
    EXPECT_EQ(GameManager::Instance().Objectives, 1);
    PlaceBeforeFinish(20, 40);
    EXPECT_TRUE(RunUntil([&] { return Won(); }, 15)) << "no win panel at the GT finish";
    EXPECT_EQ(SaveData::Instance->GtStuntsModeLevel, 2);
}

// The double-reward offer: what its panel promises ("You Got 200 Coins") is paid as soon as
// the video pays out, whether the player leaves the win panel at once or sits on it; the win
// is counted once; a declined offer pays the plain reward; a level lost before the finish
// gets no offer.
TEST_F(LevelResultTest, TheDoubledRewardPaysWhatItsPanelSaysOnce) {
    struct Row {
        const char* name;
        bool watched;
        double sitOnPanel;  // seconds of real time before "Next"
        int coins;
    };
    for (Row row : {Row{"watched, Next at once", true, 0.1, 200},
                    Row{"watched, a long look at the panel", true, 30, 200},
                    Row{"declined", false, 30, 100}}) {
        SCOPED_TRACE(row.name);
        FreshRun();
        ads.rewardedInterstitialSwitch = ads.rewardedInterstitialAvailable = true;
        Start(GameMode::CAREER, 1);
        eng::LogCapture log;
        PlaceBeforeFinish(20, 40);
        auto* c = Controller();
        ASSERT_TRUE(RunUntil([&] { return Shown(c->IIxrewardpnla); }, 10)) << "no offer";
        EXPECT_EQ(c->afterrewardpaneltext->text, "You Got 200 Coins");
        ASSERT_TRUE(RunUntil([&] { return ads.reward != nullptr; }, 10)) << "no video asked";
        ASSERT_TRUE(RunUntil([&] { return Won(); }, 5));
        if (row.watched)
            ads.reward();
        else
            ads.skip();
        engine->RunFor(row.sitOnPanel);
        EXPECT_EQ(SaveData::Instance->Coins, row.coins);
        EXPECT_EQ(c->TotalRewardText->text, std::to_string(row.coins));
        EXPECT_EQ(c->RewardText->text, std::to_string(row.coins));
        engine->GetSystem<eng::InputSystem>()->QueueClick("Next");
        engine->RunFor(0.5);
        EXPECT_EQ(SaveData::Instance->Coins, row.coins) << "after Next";
        EXPECT_EQ(Lines(log, "level 1 won"), 1);
    }
    // Lost on the way: the car rolling over the line afterwards wins nothing, offers nothing.
    FreshRun();
    ads.rewardedInterstitialSwitch = ads.rewardedInterstitialAvailable = true;
    Start(GameMode::CAREER, 1);
    FallIntoAFailZone();
    PlaceBeforeFinish(10, 30);
    engine->RunFor(12);
    EXPECT_TRUE(Shown(Controller()->Game_Elements.LevelFailed));
    EXPECT_FALSE(Won());
    EXPECT_FALSE(Shown(Controller()->IIxrewardpnla));
    EXPECT_EQ(ads.rewardedInterstitialRequests, 0);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
}

// A loss says why: a fall is "You fell off!", the clock running out "Time is up!"; the log
// has one line per result.
TEST_F(LevelResultTest, ALossSaysWhyAndTheLogHasOneLinePerResult) {
    struct Row {
        const char* name;
        GameMode mode;
        bool fall;
        const char* reason;
    };
    for (Row row : {Row{"fall", GameMode::CAREER, true, "You fell off!"},
                    Row{"clock", GameMode::TIME_TRIAL, false, "Time is up!"}}) {
        SCOPED_TRACE(row.name);
        FreshRun();
        Start(row.mode, 1);
        eng::LogCapture log;
        if (row.fall) FallIntoAFailZone();
        auto* c = Controller();
        ASSERT_TRUE(RunUntil([&] { return Shown(c->Game_Elements.LevelFailed); }, 40));
        engine->RunFor(3);
        EXPECT_EQ(c->Game_Elements.GameOverText->text, row.reason);
        EXPECT_EQ(Lines(log, std::string("level 1 failed: ") + row.reason), 1);
    }
}

// Free drive and time trial show their own win panels, where their stars play, with the
// reward and the coins it brought the total to.
TEST_F(LevelResultTest, FreeDriveAndTimeTrialShowTheirPanelWithItsStars) {
    struct Row {
        GameMode mode;
        eng::Ref<eng::GameObject> Game_Dialogues::*panel;
    };
    for (Row row : {Row{GameMode::FREE, &Game_Dialogues::freeMode_LevelComplete},
                    Row{GameMode::TIME_TRIAL, &Game_Dialogues::timeTrialMode_LevelComplete}}) {
        SCOPED_TRACE(GameModeName(row.mode));
        FreshRun();
        Start(row.mode, 1);
        PlaceBeforeFinish(20, 40);
        auto* c = Controller();
        ASSERT_TRUE(RunUntil([&] { return Won(); }, 15));
        engine->RunFor(3);
        eng::GameObject* panel = (c->Game_Elements.*row.panel).get();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(Shown(c->Game_Elements.careerLevelComplete));
        auto* stars = panel->GetComponentInChildren<WinStarEffect>();
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->shownStars(), 3);
        auto* total = panel->transform().Find("Box/TotalRewardText");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->gameObject().GetComponent<eng::Text>()->text, "100");
    }
}

}  // namespace
