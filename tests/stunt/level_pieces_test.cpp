// Level pieces: the finish target with and without the double-reward offer, fail zones in
// free and career mode, checkpoints, pickups, the monster-truck set-up.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "game/stunt/CheckPoint.h"
#include "game/stunt/GravityActivator.h"
#include "game/stunt/LevelFailTrigger.h"
#include "game/stunt/MovingPlatform.h"
#include "game/stunt/Pickup.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

// Fixture for the level pieces. Tests pass the child collider to TriggerEntered, not the car, so
// each piece has to work its way up to the vehicle by itself.
struct PiecesTest : StuntTest, ::testing::Test {
    KZT_GameController* c = nullptr;
    eng::GameObject* car = nullptr;       // the live vehicle
    eng::GameObject* collider = nullptr;  // its collider's object (a child)

    // Puts a single component on a new object of its own. Tests fill in the fields afterwards and
    // then run a Frame before touching the piece.
    template <class Piece>
    Piece* Place(const std::string& name) {
        return world().Create(name)->AddComponent<Piece>();
    }
    void Play(GameMode mode, int level = 2, LevelRecipe recipe = {}) {
        GameManager::Instance().currentGameMode = mode;
        GameManager::Instance().CurrentLevel = level;
        Load([&](eng::SceneBuild& b) { c = MakeController(*this, b.world(), 6, recipe); });
        // The vehicle is spawned after the scene has loaded, so player can be read only after this
        // wait. The collider is then hung under the live car, which makes it new for every Play.
        RunFor(0.5);
        car = c->player.get();
        ASSERT_NE(car, nullptr);
        collider = Obj(world(), "Body", true, car);
    }
};

struct TargetCase {
    const char* name;
    bool rewardedSwitch;
    bool available;
    bool offer;  // the double-reward offer runs instead of completing at once
};

TEST_F(PiecesTest, FinishTargetCompletesOrOffersTheDoubleRewardAndBrakesTheCar) {
    // The offer needs both the switch and a loaded advert. If either is missing, the level
    // completes at once, so the player is never left waiting for a video that cannot run.
    const TargetCase cases[] = {
        {"switch off", false, true, false},
        {"switch on, nothing loaded", true, false, false},
        {"switch on and loaded", true, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Play(GameMode::CAREER);
        // A fresh object drops the request count and the reward callback of the previous case,
        // which would otherwise satisfy the checks below.
        ads = FakeAds{};
        ads.rewardedInterstitialSwitch = k.rewardedSwitch;
        ads.rewardedInterstitialAvailable = k.available;
        SaveData::Instance->Coins = 0;
        auto* engineSound = car->AddComponent<eng::AudioSource>();
        auto* target = Place<Target>("Target");
        // The target is looked up through its static instance, which is checked after one frame.
        Frame();
        EXPECT_EQ(Target::instance.get(), target);
        target->TriggerEntered(*collider);
        auto& body = physics.bodies[car];
        EXPECT_FALSE(body.canControl);
        EXPECT_EQ(body.brake, 1);
        EXPECT_EQ(body.steer, 0) << "wheels straight, so the car stops on the road";
        EXPECT_EQ(body.handbrake, 1);
        EXPECT_EQ(body.drag, 1);
        EXPECT_EQ(target->playerCar.get(), car);
        // Without an offer the single objective is used up on arrival. With one it stays open
        // until the countdown has ended, so the level is not yet won.
        EXPECT_EQ(GameManager::Instance().Objectives, k.offer ? 1 : 0);
        EXPECT_EQ(c->forad, k.offer);
        EXPECT_EQ(ads.flagCleared, k.offer);
        // The two waits bracket the 2 s mark, at 1.9 s and 2.1 s. The second is also past the 1.5
        // s win delay, so the panel is already open when there was no offer.
        RunFor(1.9);
        EXPECT_EQ(engineSound->volume, 1);
        RunFor(0.2);
        EXPECT_EQ(engineSound->volume, 0);  // silent 2 s after arrival
        EXPECT_EQ(c->Game_Elements.careerLevelComplete->activeSelf(), !k.offer);
        if (!k.offer) continue;
        // Makes 7.1 s since arrival, just past the 7 s that the offer takes in all.
        RunFor(5);  // the offer's countdown, then the level completes
        EXPECT_EQ(GameManager::Instance().Objectives, 0);
        EXPECT_EQ(ads.rewardedInterstitialRequests, 1);
        ASSERT_TRUE(ads.reward);
        // Payment comes 1.5 s after completion, so the base 100 is in the purse before the video
        // is reported as watched.
        RunFor(1.6);
        EXPECT_EQ(SaveData::Instance->Coins, 100);
        ads.reward();  // the video ends after the payment: the promised second half comes now
        RunFor(2);
        EXPECT_TRUE(c->isreward);
        EXPECT_EQ(SaveData::Instance->Coins, 200);
        EXPECT_EQ(c->RewardText->text, "200");
    }
}

TEST_F(PiecesTest, OfferTakenBeforePaymentDoublesTheCoins) {
    // The reverse order of the case above: the video is reported first and the payment follows.
    // Both must end at 200. The purse is not set here, so the test counts on it being empty after
    // loading.
    Play(GameMode::CAREER);
    ads.rewardedInterstitialSwitch = ads.rewardedInterstitialAvailable = true;
    ads.canShowInterstitial = false;
    auto* target = Place<Target>("Target");
    Frame();
    target->TriggerEntered(*collider);
    RunFor(7.1);  // 3 + 1 + 1 + 2 s of real time: completes, asks for the advert
    ASSERT_TRUE(ads.reward);
    ads.reward();  // paid out before the first pass pays at +1.5 s
    RunFor(2);
    EXPECT_EQ(SaveData::Instance->Coins, 200);
}

TEST_F(PiecesTest, FailZoneLosesInCareerAndRespawnsAtTheCheckpointInFreeMode) {
    struct Case {
        GameMode mode;
        bool loses;
    };
    for (const auto& k : {Case{GameMode::CAREER, true}, Case{GameMode::FREE, false}}) {
        SCOPED_TRACE(int(k.mode));
        Play(k.mode);
        auto* checkpoint = Place<CheckPoint>("CheckPoint");
        checkpoint->playerSpawnPosition = Obj(world(), "Respawn");
        checkpoint->playerSpawnPosition->transform().SetPosition({40, 2, 7});
        auto* fail = Place<LevelFailTrigger>("Fall");
        Frame();
        checkpoint->TriggerEntered(*collider);
        // The checkpoint stores its marker in the controller's static spawn point, which is where
        // the fail zone later sends the car in free mode.
        EXPECT_EQ(KZT_GameController::lastSpawnPoint(), checkpoint->playerSpawnPosition.get());
        car->transform().SetPosition({40, -30, 90});
        // A falling speed is set so that the respawn has something to clear. A car moved with its
        // old velocity would go on falling from the checkpoint.
        physics.bodies[car].velocity = {0, -20, 5};
        fail->TriggerEntered(*collider);
        fail->TriggerEntered(*collider);  // bouncing in the zone counts once
        RunFor(0.2);
        if (k.loses) {
            EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
            // A career loss leaves the car where it fell; only free mode moves it.
            EXPECT_EQ(car->transform().position().y, -30);
        } else {
            EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
            EXPECT_EQ(car->transform().position(), eng::Vector3(40, 2, 7));
            EXPECT_EQ(physics.bodies[car].velocity, eng::Vector3());
            EXPECT_TRUE(car->activeSelf());
        }
        // Brings the time since the fall to 0.6 s, just past the point where the zone accepts the
        // car again.
        RunFor(0.4);
        EXPECT_FALSE(fail->playerTriggered);  // open again after 0.5 s
    }
}

TEST_F(PiecesTest, FreeModeFallWithoutCheckpointReturnsToTheSpawn) {
    Play(GameMode::FREE, 3);
    auto* fail = Place<LevelFailTrigger>("Fall");
    Frame();
    car->transform().SetPosition({0, -50, 0});
    fail->TriggerEntered(*collider);
    RunFor(0.2);
    // This is the spawn marker of level 3, whose x equals the level number. It is the fallback as
    // no checkpoint was entered.
    EXPECT_EQ(car->transform().position(), eng::Vector3(3, 1, 0));
}

TEST_F(PiecesTest, PickupsByTypeAndTheirRespawn) {
    Play(GameMode::CAREER);
    auto* nitro = Place<NitroManager>("NitroManager");
    // Close to full on purpose: 90 + 30 would be 120, so the cap at 100 has to act.
    nitro->currentNitroAmount = 90;
    auto* coin = Place<Pickup>("Coin");
    coin->pickupType = PickupType::Coin;
    coin->pickupValue = 5.9f;
    coin->gameObject().AddComponent<eng::MeshRenderer>();
    auto* can = Place<Pickup>("Nitro");
    can->pickupType = PickupType::Nitro;
    can->pickupValue = 30;
    // The type is left at its default, which counts as a star.
    auto* star = Place<Pickup>("Star");
    star->destroyAfterUse = false;
    Frame();
    coin->TriggerEntered(*collider);
    EXPECT_EQ(c->collectedCoins, 5);  // truncated
    can->TriggerEntered(*collider);
    EXPECT_EQ(nitro->currentNitroAmount, 100);  // capped at the tank size
    star->TriggerEntered(*collider);
    star->TriggerEntered(*collider);  // stays and counts on every entry
    // Two entries end at 5, so the count begins at 3 and not at 0.
    EXPECT_EQ(c->StarsCatched(), 5);
    // Asks with contains because indexing would create an entry holding false. No entry means that
    // the star's collider was never switched.
    EXPECT_FALSE(physics.collidersEnabled.contains(&star->gameObject()));
    auto* renderer = coin->gameObject().GetComponent<eng::MeshRenderer>();
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(physics.collidersEnabled[&coin->gameObject()]);
    // At 4.8 s the coin is still hidden, and 0.3 s later it is back, which pins the delay to 5 s
    // from both sides.
    RunFor(4.8);
    EXPECT_FALSE(renderer->enabled());
    RunFor(0.3);
    EXPECT_TRUE(renderer->enabled());  // back 5 s after being taken
    EXPECT_TRUE(physics.collidersEnabled[&coin->gameObject()]);
    auto* other = Obj(world(), "Traffic");
    coin->TriggerEntered(*other);  // not the player
    EXPECT_EQ(c->collectedCoins, 5);
}

TEST_F(PiecesTest, GravityActivatorDropsItsProps) {
    Play(GameMode::CAREER);
    auto* prop = Obj(world(), "Crate");
    auto& body = physics.Add(*prop);
    // The crate starts held in place and weightless, so both settings have to change before it can
    // fall.
    body.kinematic = true;
    body.gravity = false;
    auto* zone = Place<GravityActivator>("Drop");
    zone->objectsToActivateGravityUpon = {prop};
    Frame();
    zone->TriggerEntered(*Obj(world(), "Stranger"));
    EXPECT_TRUE(physics.bodies[prop].kinematic);
    zone->TriggerEntered(*collider);
    EXPECT_FALSE(physics.bodies[prop].kinematic);
    EXPECT_TRUE(physics.bodies[prop].gravity);
}

TEST_F(PiecesTest, MovingPlatformCarriesTheVehicleAgainOnceItHasLeft) {
    Play(GameMode::CAREER);
    auto* platform = Place<MovingPlatform>("Platform");
    collider->SetLayer(8);
    physics.bodies[car].velocity = {0, 0, 12};
    Frame();
    platform->TriggerEntered(*collider);
    // The car itself becomes the platform's child, not the collider that touched it. Moving only
    // the collider would tear it off the vehicle.
    EXPECT_EQ(&car->transform().parent()->gameObject(), &platform->gameObject());
    EXPECT_EQ(physics.bodies[car].velocity, eng::Vector3());
    platform->TriggerExited(*collider);
    EXPECT_EQ(car->transform().parent(), nullptr);
    platform->TriggerEntered(*collider);  // put back before the platform: it rides again
    EXPECT_EQ(car->transform().parent(), &platform->transform());
}

TEST_F(PiecesTest, CarRidingAPlatformIsKnownByThePiecesAndCaughtByTheNextPlatform) {
    Play(GameMode::CAREER);
    car->SetLayer(8);
    collider->SetLayer(8);
    // The level's geometry root holds both platforms; the first one carries the car.
    auto* level = Obj(world(), "LevelGeometry");
    auto* first = Obj(world(), "First", true, level)->AddComponent<MovingPlatform>();
    auto* second = Obj(world(), "Second", true, level)->AddComponent<MovingPlatform>();
    auto* cp = Place<CheckPoint>("CheckPoint");
    cp->playerSpawnPosition = Obj(world(), "Marker");
    auto* coin = Place<Pickup>("Coin");
    coin->pickupType = PickupType::Coin;
    coin->pickupValue = 5;
    Frame();
    first->TriggerEntered(*collider);
    // Sets up the trap for the rest of the test: while the car rides, the top of its hierarchy is
    // the level. A piece that took the root for the vehicle would miss the player or grab the
    // whole level.
    ASSERT_EQ(&car->transform().root(), &level->transform());
    cp->TriggerEntered(*collider);
    EXPECT_EQ(KZT_GameController::lastSpawnPoint(), cp->playerSpawnPosition.get());
    coin->TriggerEntered(*collider);
    EXPECT_EQ(c->collectedCoins, 5);
    // No exit from the first platform comes before this, so the second must take the car straight
    // from the other one.
    second->TriggerEntered(*collider);
    EXPECT_EQ(second->objectCatched.get(), car) << "not the level it stands in";
    EXPECT_EQ(&car->transform().parent()->gameObject(), &second->gameObject());
}

TEST_F(PiecesTest, MonsterTruckSetUpParksTheTrucksAndBoards) {
    // Play is not used, because this mode needs extra controller fields filled in while the scene
    // is being built. As a result, car and collider stay null in this test.
    GameManager::Instance().currentGameMode = GameMode::Monster_Truck;
    GameManager::Instance().CurrentLevel = 1;
    Load([&](eng::SceneBuild& b) {
        auto& w = b.world();
        c = MakeController(*this, w, 6);
        c->HumanplayerTemplate = {"Walker", [](eng::GameObject& g) { g.tag = "Player"; }};
        c->Dummytruckpos = {0, 0, 10};
        c->triggerlocation = {2, 0, 0};
        // The three lists are matched by index: truck i is driven, dummy i stands parked in its
        // place, and board i is the spot for getting in.
        for (int i = 0; i < 3; ++i) {
            auto* truck = Obj(w, "Truck" + std::to_string(i));
            physics.Add(*truck);
            c->MonsterTruck.push_back(truck);
            auto* dummy = Obj(w, "Parked" + std::to_string(i));
            physics.Add(*dummy);
            c->DummyTruck.push_back(dummy);
            c->Triggerpos.push_back(Obj(w, "Board" + std::to_string(i), false));
        }
        c->humanplayer_controller = Obj(w, "WalkControls");
        c->Carcontroller = Obj(w, "DriveControls");
        c->Carcamera = Obj(w, "TruckCamera", false);
    });
    RunFor(0.5);
    ASSERT_TRUE(c->Humanplayer);
    EXPECT_EQ(c->player.get(), c->Humanplayer.get());
    const eng::Vector3 spawn(1, 1, 0);
    // The first truck stands at the spawn point plus Dummytruckpos, and the others 10 to either
    // side of it in x. With the spawn at (1, 1, 0) that gives (1, 1, 10), (11, 1, 10) and (-9, 1,
    // 10).
    const eng::Vector3 parked[] = {spawn + eng::Vector3(0, 0, 10), spawn + eng::Vector3(10, 0, 10),
                                   spawn + eng::Vector3(-10, 0, 10)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->DummyTruck[i]->transform().position(), parked[i]);
        EXPECT_TRUE(c->DummyTruck[i]->activeSelf());
        EXPECT_FALSE(c->MonsterTruck[i]->activeSelf());
        // Each boarding spot follows its own truck at the offset in triggerlocation, so the first
        // is at (3, 1, 10). The spots were created inactive and are switched on by the set-up.
        EXPECT_EQ(c->Triggerpos[i]->transform().position(), parked[i] + eng::Vector3(2, 0, 0));
        EXPECT_TRUE(c->Triggerpos[i]->activeSelf());
    }
    // Left to physics at first, so that the truck can come to rest before it is fixed in place.
    EXPECT_FALSE(physics.bodies[c->DummyTruck[0].get()].kinematic);
    RunFor(5.1);
    EXPECT_TRUE(physics.bodies[c->DummyTruck[0].get()].kinematic);  // settled, then parked
    // Placed before boarding, so that the switch of vehicle has a target to update. Otherwise the
    // finish would go on holding the walker.
    auto* target = Place<Target>("Finish");
    Frame();
    // currTruck counts from 0 and has to be set before the call, so 1 swaps the second parked
    // truck for the second drivable one.
    c->currTruck = 1;
    c->Activetruck();
    EXPECT_TRUE(c->MonsterTruck[1]->activeSelf());
    EXPECT_FALSE(c->DummyTruck[1]->activeSelf());
    EXPECT_FALSE(c->Humanplayer->activeSelf());
    EXPECT_EQ(c->player.get(), c->MonsterTruck[1].get());
    EXPECT_EQ(target->playerCar.get(), c->MonsterTruck[1].get());
    // Undoes the boarding: the walker becomes the player again and stands at the spawn point, not
    // beside the truck just left.
    c->activescndtruck();
    RunFor(0.2);
    EXPECT_EQ(c->player.get(), c->Humanplayer.get());
    EXPECT_TRUE(c->Humanplayer->activeSelf());
    EXPECT_FALSE(c->MonsterTruck[1]->activeSelf());
    EXPECT_EQ(c->Humanplayer->transform().position(), spawn);
}

}  // namespace
