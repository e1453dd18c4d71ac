// The "Vandor_Mode" scene of the real build list: a round played through the carousel's
// buttons, the heroes' flight and every vehicle kind by the self-playing game's hands; the
// sixth finish and its payouts; the finish's re-arm; the water that puts a car back and spares
// a boat; the reset key; and the refusals that keep the mode playable.

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/autoplay/open_world_play.h"
#include "engine/anim/figure.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/services/ad_network.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/MenuServices.h"
#include "game/openworld/SuperHeroSelectionHandler.h"
#include "game/openworld/Vandor_ModeHandler.h"
#include "game/openworld/Vandor_ModePieces.h"
#include "game/superhero/BikeAnimation2.h"
#include "tests/minigames/minigame_fixture.h"

namespace {

using Kind = Vandor_ModeVehicleType;

struct VandorModeTest : minigame_test::MiniGameTest {
    Vandor_ModeHandler* h() { return Vandor_ModeHandler::Instance.get(); }
    SuperHeroSelectionHandler* picker() { return SuperHeroSelectionHandler::Instance.get(); }
    int Coins() { return SaveData::Instance ? SaveData::Instance->Coins : -1; }

    void Start(bool rated = true) {
        GameManager::Instance().currentGameMode = GameMode::Vandor_Mode;
        engine->settings().SetInt("Rated", rated ? 1 : 0);
        ASSERT_TRUE(content::StartInScene(*engine, "Vandor_Mode"));
        engine->RunFor(0.05);
        ASSERT_NE(h(), nullptr);
        ASSERT_NE(picker(), nullptr);
    }
    // The carousel's SELECT, then the hero stands at the stage's spawn point.
    void Pick() {
        ASSERT_TRUE(
            RunUntil([&] { return Shown("HeroSelect") && !engine->framesSuspended(); }, 15));
        Click("HeroSelect");
        ASSERT_TRUE(RunUntil([&] { return h()->heroInPlay(); }, 2));
    }
    eng::Collider& Body(eng::GameObject& go) {
        auto* c = go.GetComponentInChildren<eng::Collider>(/*includeInactive=*/true);
        EXPECT_NE(c, nullptr) << go.name;
        return *c;
    }
    // The hero walks into entry volume `index` of the current stage; the vehicle is in hand
    // once the fade has run.
    eng::GameObject* Enter(int index = 0) {
        NoAdvertInFront();
        eng::GameObject* hero = h()->CurrentHero();
        const Vandor_Vehicle* stage = h()->CurrentStage();
        if (!hero || !stage) return nullptr;
        eng::GameObject* volume = stage->VehicleEnterPoints[size_t(index)].get();
        if (!volume) return nullptr;
        volume->GetComponent<VehicleEnterIndex>()->OnTriggerEnter(Body(*hero));
        RunUntil(
            [&] {
                return h()->CurrentVehicleObject() &&
                       h()->CurrentVehicleObject()->activeInHierarchy();
            },
            12);
        return h()->CurrentVehicleObject();
    }
    // On foot at stage `stage`'s spawn point, as the checkpoint before it leaves the hero.
    void AtStage(int stage) {
        h()->CheckpointPointer = stage - 1;
        h()->CheckpointEnterAction();
        engine->RunFor(0.1);
    }
    void CrossFinish(eng::GameObject& body) {
        auto* finish = engine->world().FindObjectOfType<Vandor_ModeFinishHandler>();
        ASSERT_NE(finish, nullptr);
        finish->OnTriggerEnter(Body(body));
    }
    eng::Vector3 ParkedPose(int stage, int index) {
        return h()
            ->CheckpointVehiclesData[size_t(stage)]
            .DummyVehicles[size_t(index)]
            ->transform()
            .position();
    }
    // Frames until `seconds` of game time have passed (an advert's frames stop it).
    void RunGameTime(float seconds) {
        const float until = engine->clock().time() + seconds;
        RunUntil([&] { return engine->clock().time() >= until; }, seconds + 60);
    }
    void NoAdvertInFront() {
        RunUntil([&] { return !engine->framesSuspended(); }, 15);
    }
    void TapKey(eng::KeyCode key) {
        NoAdvertInFront();
        const double now = engine->clock().realtimeSinceStartup();
        input().script().PressKey(now, key);
        input().script().ReleaseKey(now + 0.05, key);
        engine->RunFor(0.1);
    }
    int SavedCoins() {
        std::ifstream in(dir / KZT_SaveLoad::kFileName);
        auto j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("Coins") ? j["Coins"].get<int>() : -1;
    }
};

// A whole round through the real scene: the carousel's buttons pick the second hero, and the
// self-playing game's hands take the hero and the six kinds from stage to stage into the
// finish. The rating prompt comes at the first checkpoint only; the round's end re-arms the
// map and offers the five heroes left.
TEST_F(VandorModeTest, ARoundPlayedThroughEveryKindEndsAtTheFinishWithoutItsHero) {
    Start(/*rated=*/false);
    EXPECT_TRUE(Shown("HeroSelectionPanel"));
    EXPECT_FALSE(h()->heroInPlay());
    EXPECT_EQ(picker()->heroesOffered(), 6);
    eng::GameObject* second = h()->SuperHeros[1].get();
    const int coins = Coins();
    content::OpenWorldPlay play;
    std::vector<int> promptAt;
    // What the flying HUD reads out, and who rides the bike.
    std::string speedText, altitudeText;
    float highest = 0;
    const eng::GameObject* rider = nullptr;
    const bool finished = RunUntil(
        [&] {
            if (eng::GameObject* v = h()->CurrentVehicleObject()) {
                if (v->name.rfind("Helicopter", 0) == 0 && Shown("AltitudeText")) {
                    speedText = engine->world().Find("SpeedText")->GetComponent<eng::Text>()->text;
                    altitudeText =
                        engine->world().Find("AltitudeText")->GetComponent<eng::Text>()->text;
                    highest = std::max(highest, v->transform().position().y);
                }
                if (auto* anim = v->GetComponent<BikeAnimation2>()) rider = anim->player.get();
            }
            // The prompt is put away unanswered, so nothing of this session stops a later one.
            if (eng::GameObject* prompt = engine->world().Find("RateUsPnl")) {
                promptAt.push_back(h()->CheckpointPointer);
                prompt->SetActive(false);
            }
            play.Frame(*engine);
            return h()->levelNo == 1 || !play.failure().empty();
        },
        900);
    for (const std::string& line : play.TakeLines()) SCOPED_TRACE(line);
    ASSERT_TRUE(finished) << "stage " << h()->CheckpointPointer;
    ASSERT_EQ(play.failure(), "");
    EXPECT_EQ(play.counts().stages, 6);
    EXPECT_EQ(SuperHeroSelectionHandler::SelectedHero, 1) << "HeroNext, then SELECT";
    EXPECT_EQ(promptAt, std::vector<int>{1});
    EXPECT_GT(highest, 20) << "the helicopter flew";
    EXPECT_NE(altitudeText.find(" Altitude"), std::string::npos) << altitudeText;
    EXPECT_NE(speedText.find(" KM/H"), std::string::npos) << speedText;
    ASSERT_NE(rider, nullptr) << "the bike was ridden by the hero's rider";
    EXPECT_EQ(rider->GetComponent<eng::Figure>()->desc().name, eng::HeroLook(1).name)
        << "the second hero's figure";
    ASSERT_TRUE(RunUntil([&] { return Shown("HeroSelectionPanel"); }, 3));
    EXPECT_FALSE(h()->heroInPlay());
    EXPECT_FALSE(h()->isVehicleEnable);
    EXPECT_EQ(h()->CheckpointPointer, 0);
    EXPECT_EQ(h()->SuperHeros.size(), 5u);
    EXPECT_EQ(h()->Bikers.size(), 5u);
    EXPECT_EQ(picker()->heroesOffered(), 5);
    for (const auto& hero : h()->SuperHeros) EXPECT_NE(hero.get(), second);
    for (const auto& trigger : h()->CheckpointTriggers) EXPECT_TRUE(trigger->activeSelf());
    // Each stage's entry volume used is gone; five are offered for the rounds to come.
    for (const Vandor_Vehicle& stage : h()->CheckpointVehiclesData) {
        int left = 0;
        for (const auto& p : stage.VehicleEnterPoints) left += p && p->activeSelf();
        EXPECT_EQ(left, 5) << VehicleTypeName(stage.vehicle);
    }
    EXPECT_EQ(Coins(), coins) << "a round pays nothing";
    EXPECT_EQ(h()->levelNo, 1);
}

// The sixth finish: the offer (when a rewarded advert is ready) or the complete screen. The
// payout is made once and saved, however the offer ends.
TEST_F(VandorModeTest, TheSixthFinishPaysOnceAndSavesItHoweverTheOfferEnds) {
    enum class Way { NoAdvert, Declined, Watched, ClosedEarly };
    const struct {
        const char* name;
        Way way;
        int pays;
    } cases[] = {{"no advert ready", Way::NoAdvert, 500},
                 {"offer declined", Way::Declined, 500},
                 {"advert watched, reward claimed", Way::Watched, 1000},
                 {"advert closed early", Way::ClosedEarly, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reboot();
        if (c.way == Way::NoAdvert) engine->platform().SetNetworkOverride(false);
        if (c.way == Way::ClosedEarly)
            engine->GetSystem<eng::AdNetwork>()->options().viewer = eng::ViewerAction::CloseEarly;
        Start();
        Pick();
        if (c.way != Way::NoAdvert) {
            // As the menus ask for it on the way to the mode.
            MyAdsManagernew::Instance()->RequestRewardedInterstitial();
            ASSERT_TRUE(
                RunUntil([] { return KZT_AdsManager::IsRewardedInterstitialAvailble(); }, 30));
        }
        const int before = Coins();
        h()->levelNo = 5;  // five rounds behind
        CrossFinish(*h()->CurrentHero());
        if (c.way == Way::NoAdvert) {
            ASSERT_TRUE(RunUntil([&] { return Shown("LevelCompletePanel"); }, 5));
        } else {
            ASSERT_TRUE(RunUntil([&] { return Shown("CountdownPanel"); }, 5));
            EXPECT_EQ(Coins(), before) << "nothing paid while the offer runs";
            if (c.way == Way::Declined) Click("NoThanks");
            if (c.way == Way::Watched) {
                ASSERT_TRUE(RunUntil([&] { return Shown("RewardConfrmationPanel"); }, 20));
                EXPECT_EQ(Coins(), before) << "paid on the claim";
                Click("ClaimReward");
            }
            ASSERT_TRUE(RunUntil([&] { return Shown("LevelCompletePanel"); }, 20));
        }
        EXPECT_EQ(Coins(), before + c.pays);
        EXPECT_EQ(engine->clock().timeScale(), 0.0f);
        EXPECT_EQ(engine->world()
                      .Find("LevelCompletePanel")
                      ->FindChild("Box")
                      ->FindChild("RewardText")
                      ->GetComponent<eng::Text>()
                      ->text,
                  std::to_string(c.pays));
        // Whatever else comes (the offer's late advert, a second claim), nothing more is paid.
        h()->ClaimReward();
        h()->SkipReward();
        h()->DoubleRewardAction();
        engine->RunFor(8);
        EXPECT_EQ(Coins(), before + c.pays);
        EXPECT_EQ(SavedCoins(), before + c.pays);
        // Home, from the frozen game, leads to the main menu.
        Click("CompleteHome");
        EXPECT_TRUE(
            RunUntil([&] { return engine->scenes().GetActiveScene().name == "MainMenu"; }, 10));
    }
}

// The finish crossed again within its 10 s ends no second round; after them it is armed again.
TEST_F(VandorModeTest, TheFinishCrossedTwiceWithinTenSecondsEndsOneRound) {
    Start();
    Pick();
    eng::GameObject* hero = h()->CurrentHero();
    const float first = engine->clock().time();
    CrossFinish(*hero);
    engine->RunFor(2);
    EXPECT_EQ(h()->levelNo, 1);
    // Game time: the round's advert break stops it for the advert's length.
    for (float at : {2.0f, 9.5f}) {
        RunUntil([&] { return engine->clock().time() >= first + at; }, 60);
        CrossFinish(*hero);
        engine->RunFor(1.5);
        EXPECT_EQ(h()->levelNo, 1) << "crossed again " << at << " s later";
    }
    RunUntil([&] { return engine->clock().time() >= first + 10.5f; }, 60);
    CrossFinish(*hero);
    engine->RunFor(1.5);
    EXPECT_EQ(h()->levelNo, 2) << "armed again after 10 s";
}

// A car driven into the lake is put back at its parked pose, at rest; a boat on the lake is
// left alone.
TEST_F(VandorModeTest, TheLakePutsACarBackAtItsCheckpointAtRestAndLeavesABoat) {
    Start();
    Pick();
    eng::GameObject* car = Enter(2);
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<eng::Rigidbody>();
    // A point well out on the lake, at the moored boats' height.
    eng::Vector3 lake = engine->world().Find("WaterReset")->transform().position();
    lake.y = ParkedPose(2, 0).y;
    car->GetComponent<eng::VehicleController>()->ResetVehicle(lake + eng::Vector3{0, 2, 0},
                                                              eng::Quaternion::identity());
    body->SetVelocity({0, -2, 8});
    ASSERT_TRUE(RunUntil(
        [&] { return (car->transform().position() - ParkedPose(0, 2)).magnitude() < 1; }, 5))
        << "the car at " << car->transform().position().x << ", " << car->transform().position().z;
    EXPECT_LT(body->velocity().magnitude(), 1.0f);
    EXPECT_TRUE(h()->isVehicleEnable) << "still driving it";

    AtStage(2);
    eng::GameObject* boat = Enter(0);
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(boat->name.find("Boat"), std::string::npos);
    boat->GetComponent<eng::VehicleController>()->ResetVehicle(lake, eng::Quaternion::identity());
    engine->RunFor(4);
    EXPECT_LT((boat->transform().position() - lake).magnitude(), 10)
        << "the boat stays on the lake";
}

// R puts the vehicle being driven (every kind, at rest) or the hero on foot back at the
// checkpoint; it ends no round, and before a hero is picked it does nothing.
TEST_F(VandorModeTest, TheResetKeyPutsTheCurrentVehicleOrHeroBackAtRest) {
    Start();
    TapKey(eng::KeyCode::R);
    EXPECT_EQ(h()->levelNo, 0);
    EXPECT_EQ(h()->SuperHeros.size(), 6u);
    EXPECT_TRUE(Shown("HeroSelectionPanel"));
    Pick();
    eng::GameObject* hero = h()->CurrentHero();
    hero->GetComponent<eng::HeroController>()->Teleport({-500, 0, -600},
                                                        eng::Quaternion::identity());
    TapKey(eng::KeyCode::R);
    EXPECT_LT((hero->transform().position() - h()->SuperHeroSpawnPoints[0]->transform().position())
                  .magnitude(),
              0.5f);
    for (int stage = 0; stage < 6; ++stage) {
        const Kind kind = h()->CheckpointVehiclesData[size_t(stage)].vehicle;
        SCOPED_TRACE(VehicleTypeName(kind));
        if (stage > 0) AtStage(stage);
        eng::GameObject* vehicle = Enter(1);
        ASSERT_NE(vehicle, nullptr);
        auto* body = vehicle->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        engine->RunFor(0.5);
        vehicle->transform().SetPosition(ParkedPose(stage, 1) + eng::Vector3{30, 20, 30});
        body->SetVelocity({12, 3, -9});
        body->SetAngularVelocity({1, 2, 0.5f});
        TapKey(eng::KeyCode::R);
        // Checked as it comes back (what it does next is its kit's physics).
        EXPECT_TRUE(RunUntil(
            [&] {
                return vehicle->activeInHierarchy() &&
                       (vehicle->transform().position() - ParkedPose(stage, 1)).magnitude() < 1.5f;
            },
            1));
        EXPECT_LT(body->velocity().magnitude(), 1.5f);
        EXPECT_LT(body->angularVelocity().magnitude(), 0.5f);
        EXPECT_EQ(h()->levelNo, 0) << "R ends no round";
    }
}

// A scene with fewer heroes than rounds keeps offering its last hero, and the mode still
// completes; Next and Previous with nothing to show, and a kind with no controller entry, are
// refused with a log line and the hero stays on foot.
TEST_F(VandorModeTest, TooFewHeroesOrAKindWithoutControllerAreRefusedAndTheModeStaysPlayable) {
    Start();
    // Two heroes in the scene instead of six: the first two of each list.
    h()->SuperHeros.resize(2);
    h()->Bikers.resize(2);
    picker()->SuperHeroCameraPoints.resize(2);
    eng::LogCapture log;
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        NoAdvertInFront();
        Click("HeroNext");
        Pick();
        EXPECT_GE(picker()->heroesOffered(), 1);
        CrossFinish(*h()->CurrentHero());
        RunGameTime(11);
    }
    EXPECT_TRUE(RunUntil([&] { return Shown("LevelCompletePanel"); }, 20));
    EXPECT_EQ(h()->levelNo, 6);
    EXPECT_TRUE(log.Contains("the last hero stays"));

    auto* empty = engine->world().Create("EmptyPicker")->AddComponent<SuperHeroSelectionHandler>();
    empty->Next();
    empty->Previous();
    empty->SelectSuperHero();
    EXPECT_EQ(empty->pointer, 0);
    EXPECT_TRUE(log.Contains("Hero picker: no hero left to show"));

    Reboot();
    Start();
    Pick();
    auto& kinds = h()->ControllerVehiclesData;
    kinds.erase(kinds.begin());  // the car's entry
    EXPECT_EQ(Enter(0), nullptr);
    EXPECT_TRUE(h()->heroInPlay()) << "the hero stays on foot";
    EXPECT_FALSE(h()->isVehicleEnable);
    EXPECT_TRUE(log.Contains("no controller entry for the vehicle kind Car"));
    EXPECT_TRUE(Shown("SuperHero_Controller"));
}

}  // namespace
