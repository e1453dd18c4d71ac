// The "GT_Level" scene of the real build list: heroes flown to their markers through the
// on-screen FLY button and the arrow keys, vehicles driven along their courses by the route
// driver, and the level's end: payouts, the stored level and unlock markers, the next-level
// button; the clock of the timed run and its fail; the end signals that must end a segment
// once; the stored levels past the last layout.

#include <algorithm>
#include <functional>
#include <optional>

#include "content/autoplay/route_driver.h"
#include "content/superhero/gt_level_layouts.h"
#include "content/superhero/gt_level_scene.h"
#include "engine/core/world.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/driven_vehicle.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/ads/MyAdsManagernew.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/menus/MenuServices.h"
#include "game/superhero/BikeAnimation2.h"
#include "game/superhero/GT_ModeHandler.h"
#include "game/superhero/GT_ModeVehicleInteractor.h"
#include "tests/minigames/minigame_fixture.h"

namespace {

using minigame_test::MiniGameTest;

struct GtLevelTest : MiniGameTest {
    GT_ModeHandler* h() { return GT_ModeHandler::Instance.get(); }
    eng::SettingsStore& settings() { return engine->settings(); }
    int Coins() { return SaveData::Instance ? SaveData::Instance->Coins : -1; }

    void Start(GameMode mode, std::optional<int> level, std::optional<int> levelTime = {}) {
        GameManager::Instance().currentGameMode = mode;
        if (level) settings().SetInt("Level", *level);
        if (levelTime) settings().SetInt("LevelTime", *levelTime);
        settings().SetInt("Rated", 1);  // no rating prompt over the play unless a test asks
        // As `--mode` opens it: the first scene's run-wide objects (the screen fader) first.
        // The launch's app-open advert belongs to the boot a player came through: taken as
        // seen, so it does not stop the level's frames in the middle of a test.
        ASSERT_TRUE(content::StartInScene(*engine, "GT_Level"));
        ASSERT_NE(MyAdsManagernew::instance, nullptr);
        MyAdsManagernew::instance->isShownAppOpenOnStart = true;
        engine->RunFor(0.05);
        ASSERT_NE(h(), nullptr);
    }
    bool WaitForHero(double seconds = 10) {
        return RunUntil([&] { return h()->heroInPlay(); }, seconds);
    }
    eng::HeroController* Hero() {
        auto& go = h()->SuperHero_Controlled[size_t(h()->pointer)];
        return go ? go->GetComponent<eng::HeroController>() : nullptr;
    }
    // The player's way to the marker: FLY, then the arrows towards it (the camera looks +Z).
    bool FlyToMarker(double seconds = 15) {
        auto& script = input().script();
        if (!RunUntil([&] { return Hero()->isGrounded(); }, 2)) {
            ADD_FAILURE() << "the hero never stands: state " << int(Hero()->state()) << " at y "
                          << Hero()->transform().position().y;
            return false;
        }
        script.TapButton(engine->clock().realtimeSinceStartup(), "HeroFly");
        if (!RunUntil([&] { return Hero()->isFlying(); }, 1)) {
            ADD_FAILURE() << "FLY did not take off: state " << int(Hero()->state());
            return false;
        }
        const eng::Vector3 marker =
            h()->CarHolderPoints[size_t(h()->pointer)]->transform().position();
        script.PressKey(engine->clock().realtimeSinceStartup(), eng::KeyCode::UpArrow);
        eng::KeyCode held = eng::KeyCode::None;
        const bool boarded = RunUntil(
            [&] {
                if (!h()->heroInPlay()) return true;
                // Sideways towards the marker's line, then straight on.
                const float dx = marker.x - Hero()->transform().position().x;
                const eng::KeyCode want = dx < -0.5f  ? eng::KeyCode::LeftArrow
                                          : dx > 0.5f ? eng::KeyCode::RightArrow
                                                      : eng::KeyCode::None;
                if (want != held) {
                    const double now = engine->clock().realtimeSinceStartup();
                    if (held != eng::KeyCode::None) script.ReleaseKey(now, held);
                    if (want != eng::KeyCode::None) script.PressKey(now, want);
                    held = want;
                }
                return false;
            },
            seconds);
        const double end = engine->clock().realtimeSinceStartup();
        script.ReleaseKey(end, eng::KeyCode::UpArrow);
        if (held != eng::KeyCode::None) script.ReleaseKey(end, held);
        engine->Step(1.0 / 60);
        return boarded;
    }
    eng::VehicleController* Car() {
        auto* i = GT_ModeVehicleInteractor::Instance.get();
        return i ? i->gameObject().GetComponent<eng::VehicleController>() : nullptr;
    }
    eng::Motorbike* Bike() {
        auto* i = GT_ModeVehicleInteractor::Instance.get();
        return i ? i->gameObject().GetComponent<eng::Motorbike>() : nullptr;
    }
    // Puts the route driver at the boarded vehicle's controls (a car or a motorbike).
    content::RouteDriver* AttachDriver() {
        auto* i = GT_ModeVehicleInteractor::Instance.get();
        if (!i) return nullptr;
        auto* driver = content::RouteDriver::Attach(
            i->gameObject(), superhero::Layout(h()->playedLayout())[size_t(h()->pointer)].course);
        driver->allowResets = false;
        return driver;
    }
    // Drives the boarded vehicle along its course until its segment ends; `each` runs every
    // frame meanwhile.
    bool DriveSegment(double seconds = 90, const std::function<void()>& each = {}) {
        const int segment = h()->pointer;
        if (!AttachDriver()) return false;
        return RunUntil(
            [&] {
                if (each) each();
                return h()->pointer != segment;
            },
            seconds);
    }
    // Every remaining segment: fly and board, then its end of the road, to the complete panel.
    void FlyAndEndEverySegment() {
        while (h()->pointer < h()->segmentCount()) {
            ASSERT_TRUE(WaitForHero());
            ASSERT_TRUE(FlyToMarker());
            EndOfRoad();
            engine->RunFor(2);
        }
        ASSERT_TRUE(RunUntil([&] { return Shown("LevelCompletePanel"); }, 10));
    }
    // Ends the current segment the way the vehicle's end-of-road volume does.
    void EndOfRoad() {
        auto* i = GT_ModeVehicleInteractor::Instance.get();
        ASSERT_NE(i, nullptr);
        eng::GameObject* volume = engine->world().FindWithTag("EndOfRoad");
        ASSERT_NE(volume, nullptr);
        i->OnTriggerEnter(*volume->GetComponent<eng::Collider>());
    }
};

TEST_F(GtLevelTest, StuntLevelOnePlayedThroughItsSegmentsPaysStoresMarkersAndNextGoesOn) {
    Start(GameMode::Superherostunt, std::nullopt);
    settings().SetInt("Rated", 0);
    EXPECT_EQ(h()->playedLayout(), 0);
    EXPECT_FALSE(h()->isTimeMode());
    // The cut-scene first: no hero controls, no markers.
    EXPECT_FALSE(Shown("SuperHero_Controller"));
    EXPECT_FALSE(Shown("CarHolderPoint"));
    ASSERT_TRUE(WaitForHero());
    EXPECT_FALSE(Shown("Timer")) << "no clock in the stunt run";
    EXPECT_TRUE(Shown("SuperHero_Controller"));
    EXPECT_FALSE(Shown("Reset"));
    const int coinsBefore = Coins();
    ASSERT_TRUE(FlyToMarker());
    EXPECT_TRUE(Shown("Car_Controller"));
    EXPECT_TRUE(Shown("Reset"));
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(Car()->canControl);
    ASSERT_TRUE(DriveSegment());
    EXPECT_EQ(h()->pointer, 1);
    EXPECT_TRUE(Shown("RateUsPnl")) << "the first segment's end asks for a rating";
    Click("No");
    for (int k = 1; k < h()->segmentCount(); ++k) {
        ASSERT_TRUE(WaitForHero());
        ASSERT_TRUE(FlyToMarker());
        ASSERT_TRUE(DriveSegment());
    }
    ASSERT_TRUE(RunUntil([&] { return Shown("LevelCompletePanel"); }, 15));
    EXPECT_EQ(h()->paidCoins(), 500);  // 500 + 500 x level 0: no rewarded advert in tests
    EXPECT_EQ(Coins(), coinsBefore + 500);
    EXPECT_EQ(h()->RewardTxt->text, "500");
    EXPECT_EQ(settings().GetInt("Monstermod"), 1);
    EXPECT_EQ(settings().GetInt("ZigZagMode"), 1);
    EXPECT_EQ(settings().GetInt("SuperHeroNew"), 0);
    EXPECT_FALSE(MenuServices::Get().ReturnToModePanel());
    Click("Next");
    EXPECT_EQ(settings().GetInt("Level"), 1);
    EXPECT_EQ(settings().GetInt("Fornext"), 1);
    EXPECT_TRUE(MenuServices::Get().ReturnToModePanel()) << "the selection opens on its modes";
    const GT_ModeHandler* first = h();
    ASSERT_TRUE(RunUntil([&] { return h() && h() != first; }, 15)) << "GT_Level loads again";
    EXPECT_EQ(h()->playedLayout(), 1);
}

// Two end signals for one segment (the end of the road reached within the finish line's
// delay) end it once; a signal with no segment left ends nothing and pays nothing more.
TEST_F(GtLevelTest, ASegmentEndsOnceAndALateSignalChangesNothing) {
    Start(GameMode::Superherostunt, 0);
    ASSERT_TRUE(WaitForHero());
    ASSERT_TRUE(FlyToMarker());
    EndOfRoad();
    EndOfRoad();
    engine->RunFor(2);
    EXPECT_EQ(h()->pointer, 1);
    const int segments = h()->segmentCount();
    ASSERT_NO_FATAL_FAILURE(FlyAndEndEverySegment());
    const int coins = Coins();
    h()->Crashed();
    h()->Crashed();
    engine->RunFor(1);
    EXPECT_EQ(h()->pointer, segments);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(h()->paidCoins(), 500);
}

TEST_F(GtLevelTest, TimedLevelCountsDownFromItsAllowanceAndFailsAtZeroPayingNothing) {
    Start(GameMode::SuperHeroTime, 3, 2);
    EXPECT_EQ(h()->playedLayout(), 2);
    ASSERT_TRUE(WaitForHero());
    EXPECT_TRUE(Shown("Timer"));
    EXPECT_NEAR(h()->LevelTime, 180, 0.5f);  // 300 less a minute per time level
    engine->RunFor(0.5);
    EXPECT_EQ(h()->LevelTime_Text->text, "03:00");
    const int coins = Coins();
    ASSERT_TRUE(RunUntil([&] { return Shown("Fail_Pnl"); }, 185));
    EXPECT_EQ(h()->LevelTime_Text->text, "00:00");
    EXPECT_TRUE(h()->Is_Fail);
    // A segment end after the fail neither completes nor pays the level.
    for (int k = 0; k < h()->segmentCount(); ++k) h()->Crashed();
    engine->RunFor(1);
    EXPECT_FALSE(Shown("LevelCompletePanel"));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(settings().GetInt("Monstermod"), 0);
}

// The timed run pays and advances from "LevelTime"; after its last level it starts over and
// returns to the selection, leaving the stunt run's "Level" and markers alone.
TEST_F(GtLevelTest, LastTimedLevelPaysFromItsOwnIndexAndLeavesTheStuntLevelAlone) {
    Start(GameMode::SuperHeroTime, 1, 3);
    EXPECT_EQ(h()->playedLayout(), 3);
    ASSERT_NO_FATAL_FAILURE(FlyAndEndEverySegment());
    EXPECT_EQ(h()->paidCoins(), 500 + 500 * 3);
    EXPECT_EQ(settings().GetInt("Monstermod"), 1);
    EXPECT_EQ(settings().GetInt("ZigZagMode"), 0) << "only the stunt run's own level decides it";
    Click("Next");
    EXPECT_EQ(settings().GetInt("LevelTime"), 0);
    EXPECT_EQ(settings().GetInt("Level"), 1);
    ASSERT_TRUE(
        RunUntil([&] { return engine->scenes().GetActiveScene().name == "PlayerSelection"; }, 15));
}

TEST_F(GtLevelTest, StoredLevelsPastTheLastLayoutPlayTheLastOneAndPayFromTheStoredIndex) {
    struct Case {
        int stored;
        int layout;
        int storedAfter;
        int reward;
    } cases[] = {{4, 3, 3, 2500}, {2, 2, 2, 1500}, {7, 3, 3, 4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Reboot();
        Start(GameMode::Superherostunt, c.stored);
        EXPECT_EQ(h()->playedLayout(), c.layout);
        EXPECT_EQ(h()->currlvl, c.stored);
        EXPECT_EQ(settings().GetInt("Level"), c.storedAfter);
        ASSERT_NO_FATAL_FAILURE(FlyAndEndEverySegment());
        EXPECT_EQ(h()->paidCoins(), c.reward);
        EXPECT_EQ(settings().GetInt("SuperHeroNew"), c.storedAfter == 2 ? 1 : 0);
    }
}

// The opening cut-scene flies its camera over the played layout's courses for its length and
// ends behind the first hero; its SKIP button ends it at once.
TEST_F(GtLevelTest, TheOpeningCutSceneFliesOverTheCoursesAndCanBeSkipped) {
    Start(GameMode::Superherostunt, 2);
    eng::GameObject* cam = engine->world().Find("CutSceneCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(h()->inCutScene());
    EXPECT_TRUE(Shown("SkipCutScene"));
    const auto& segments = superhero::Layout(2);
    float far = 0;
    for (const auto& seg : segments) far = std::max(far, seg.endOfRoad.z);
    float lowest = 1e9f, highest = -1e9f, farthest = -1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!cam->activeInHierarchy()) return true;
            const eng::Vector3 p = cam->transform().position();
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            farthest = std::max(farthest, p.z);
            return false;
        },
        superhero::kCutSceneSeconds + 1));
    EXPECT_GT(highest, 25) << "high over the lanes";
    EXPECT_GT(farthest, far) << "out past the far end of the courses";
    EXPECT_LT(lowest, 8) << "down behind the first hero at the end";
    EXPECT_TRUE(h()->heroInPlay());
    EXPECT_FALSE(Shown("SkipCutScene"));

    Reboot();
    Start(GameMode::Superherostunt, 0);
    engine->RunFor(1);
    ASSERT_TRUE(h()->inCutScene());
    Click("SkipCutScene");
    engine->RunFor(0.1);
    EXPECT_FALSE(h()->inCutScene());
    EXPECT_TRUE(h()->heroInPlay());
    EXPECT_FALSE(Shown("CutSceneCamera"));
}

// Every layout mixes cars and motorbikes, and the scene gives each segment the vehicle its
// layout names.
TEST_F(GtLevelTest, EveryLayoutMixesCarsAndMotorbikesAsTheSceneBuildsThem) {
    Start(GameMode::Superherostunt, 0);
    for (int n = 0; n < superhero::kLayoutCount; ++n) {
        SCOPED_TRACE(n);
        auto* layout = h()->Levels[size_t(n)]->GetComponent<GT_LevelLayout>();
        ASSERT_NE(layout, nullptr);
        const auto& segments = superhero::Layout(n);
        ASSERT_EQ(layout->Vehicles.size(), segments.size());
        int bikes = 0;
        for (size_t k = 0; k < segments.size(); ++k) {
            const Vehicle& v = layout->Vehicles[k];
            ASSERT_EQ(v.vehicleType, segments[k].vehicleType);
            const bool bike = v.vehicleType == VehicleType::Bike;
            bikes += bike;
            EXPECT_EQ(v.Object->GetComponent<eng::Motorbike>() != nullptr, bike);
            EXPECT_EQ(v.Object->GetComponent<eng::VehicleController>() != nullptr, !bike);
            EXPECT_EQ(v.Object->GetComponent<BikeAnimation2>() != nullptr, bike) << "a rider";
        }
        EXPECT_GT(bikes, 0);
        EXPECT_LT(bikes, static_cast<int>(segments.size()));
    }
}

// A motorbike segment: the hero boards, the bike's controls and camera take over (the car's
// stay off), the player's GAS moves it, and the route driver rides it over its course to the
// finish line with the rider on it all the way.
TEST_F(GtLevelTest, AMotorbikeSegmentIsRiddenOverItsCourseToTheFinishWithTheRiderOn) {
    Start(GameMode::Superherostunt, 1);
    ASSERT_EQ(superhero::Layout(1)[0].vehicleType, VehicleType::Bike);
    ASSERT_TRUE(WaitForHero());
    ASSERT_TRUE(FlyToMarker());
    eng::Motorbike* bike = Bike();
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(Shown("Bike_Controller"));
    EXPECT_TRUE(Shown("Bike_Camera"));
    EXPECT_FALSE(Shown("Car_Controller"));
    EXPECT_FALSE(Shown("Car_Camera"));
    EXPECT_TRUE(Shown("Reset"));
    EXPECT_EQ(h()->Bike_Camera->GetComponent<eng::BikeCamera>()->target.get(), &bike->gameObject());
    auto* rider = bike->GetComponent<BikeAnimation2>();
    ASSERT_NE(rider, nullptr);
    eng::GameObject* figure = rider->player.get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->transform().parent(), bike->riderMount());

    const float startZ = bike->transform().position().z;
    input().script().PressButton(engine->clock().realtimeSinceStartup(), "BikeThrottle");
    engine->RunFor(1.5);
    input().script().ReleaseButton(engine->clock().realtimeSinceStartup(), "BikeThrottle");
    EXPECT_GT(bike->transform().position().z, startZ + 2) << "the GAS button rides it on";

    auto* interactor = GT_ModeVehicleInteractor::Instance.get();
    bool everOff = false, everCrashed = false;
    ASSERT_TRUE(DriveSegment(90, [&] {
        everOff |= figure->transform().parent() != bike->riderMount();
        everCrashed |= bike->crash;
    }));
    EXPECT_TRUE(interactor->isFinished) << "it crossed the finish line";
    EXPECT_FALSE(everOff);
    EXPECT_FALSE(everCrashed);
    EXPECT_EQ(h()->pointer, 1);
}

// A head-on hit at speed throws the rider off; after the rest the bike stands again with the
// rider back on it, and the ride goes on to the end of the course.
TEST_F(GtLevelTest, AMotorbikeThatCrashesStandsAgainWithItsRiderAndRidesOn) {
    Start(GameMode::Superherostunt, 1);
    ASSERT_TRUE(WaitForHero());
    ASSERT_TRUE(FlyToMarker());
    eng::Motorbike* bike = Bike();
    ASSERT_NE(bike, nullptr);
    eng::GameObject* figure = bike->GetComponent<BikeAnimation2>()->player.get();
    // A wall across the run-up, 30 m ahead.
    const eng::Vector3 at = bike->transform().position();
    auto* wall = engine->world().Create("Wall");
    wall->transform().SetPosition({at.x, 1.5f, at.z + 30});
    wall->AddComponent<eng::BoxCollider>()->size = {14, 3, 1};
    ASSERT_NE(AttachDriver(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return bike->crash; }, 20)) << "it hits the wall";
    EXPECT_EQ(figure->transform().parent(), nullptr) << "the rider is thrown off";
    engine->world().Destroy(wall);
    ASSERT_TRUE(RunUntil([&] { return !bike->crash; }, 10));
    ASSERT_TRUE(RunUntil([&] { return figure->transform().parent() == bike->riderMount(); }, 3))
        << "the rider is back on";
    EXPECT_GT(bike->transform().up().y, 0.9f);
    const int segment = h()->pointer;
    ASSERT_TRUE(RunUntil([&] { return h()->pointer != segment; }, 90)) << "and rides to the end";
}

// RESET puts the boarded car or motorbike back where it was parked, at rest, and it drives on
// from there.
TEST_F(GtLevelTest, TheResetButtonPutsTheCarOrTheBikeBackWhereItWasParked) {
    struct Case {
        int layout;
        const char* throttle;
    } cases[] = {{0, "Throttle"}, {1, "BikeThrottle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        Reboot();
        Start(GameMode::Superherostunt, c.layout);
        ASSERT_TRUE(WaitForHero());
        ASSERT_TRUE(FlyToMarker());
        auto* interactor = GT_ModeVehicleInteractor::Instance.get();
        ASSERT_NE(interactor, nullptr);
        eng::GameObject& vehicle = interactor->gameObject();
        const eng::Vector3 parked = interactor->StartPosition;
        auto& script = input().script();
        script.PressButton(engine->clock().realtimeSinceStartup(), c.throttle);
        engine->RunFor(2.5);
        script.ReleaseButton(engine->clock().realtimeSinceStartup(), c.throttle);
        ASSERT_GT((vehicle.transform().position() - parked).magnitude(), 5) << "it drove off";
        Click("Reset");
        engine->RunFor(0.3);
        EXPECT_TRUE(vehicle.activeInHierarchy());
        EXPECT_LT((vehicle.transform().position() - parked).magnitude(), 0.6f);
        // At rest where it was parked (it settles onto its wheels from the parked height).
        eng::Rigidbody* rb = eng::DrivenVehicle::On(vehicle).rigid();
        ASSERT_NE(rb, nullptr);
        EXPECT_LT(eng::Vector3(rb->velocity().x, 0, rb->velocity().z).magnitude(), 0.5f);
        script.PressButton(engine->clock().realtimeSinceStartup(), c.throttle);
        engine->RunFor(1.5);
        script.ReleaseButton(engine->clock().realtimeSinceStartup(), c.throttle);
        EXPECT_GT((vehicle.transform().position() - parked).magnitude(), 2) << "and on again";
    }
}

// The self-playing game's route driver, stuck against a wall across the course, presses the
// scene's RESET as a player would: the car is back where it was parked.
TEST_F(GtLevelTest, AStuckRouteDriverPressesResetAndTheCarIsBackAtItsParkedPlace) {
    Start(GameMode::Superherostunt, 0);
    ASSERT_TRUE(WaitForHero());
    ASSERT_TRUE(FlyToMarker());
    auto* interactor = GT_ModeVehicleInteractor::Instance.get();
    ASSERT_NE(Car(), nullptr);
    const eng::Vector3 parked = interactor->StartPosition;
    auto* wall = engine->world().Create("Wall");
    wall->transform().SetPosition({parked.x, 2, parked.z + 25});
    wall->AddComponent<eng::BoxCollider>()->size = {14, 4, 1};
    content::RouteDriver* driver = AttachDriver();
    driver->allowResets = true;
    bool back = false;
    driver->pressReset = [&] { input().QueueClick("Reset"); };
    ASSERT_TRUE(RunUntil(
        [&] {
            back |= driver->resets() > 0 &&
                    (interactor->transform().position() - parked).magnitude() < 1;
            return back;
        },
        30))
        << "resets " << driver->resets();
    EXPECT_GE(driver->resets(), 1);
}

// Every layout of both modes played as a player would: each hero flown to its marker, each car
// and bike driven over its course by the route driver without a reset (a bike's rider never
// thrown off), to the complete panel inside the clock.
TEST_F(GtLevelTest, EveryLayoutOfBothModesIsDrivenToItsEndWithoutAReset) {
    for (GameMode mode : {GameMode::Superherostunt, GameMode::SuperHeroTime})
        for (int n = 0; n < superhero::kLayoutCount; ++n) {
            SCOPED_TRACE(testing::Message() << GameModeName(mode) << " layout " << n);
            Reboot();
            Start(mode, n, n);
            ASSERT_EQ(h()->playedLayout(), n);
            while (h()->pointer < h()->segmentCount()) {
                SCOPED_TRACE(h()->pointer);
                ASSERT_TRUE(WaitForHero());
                ASSERT_TRUE(FlyToMarker());
                eng::Motorbike* bike = Bike();
                eng::GameObject* rider =
                    bike ? bike->GetComponent<BikeAnimation2>()->player.get() : nullptr;
                bool thrown = false;
                content::RouteDriver* driver = AttachDriver();
                ASSERT_NE(driver, nullptr);
                const int segment = h()->pointer;
                ASSERT_TRUE(RunUntil(
                    [&] {
                        if (rider) thrown |= rider->transform().parent() != bike->riderMount();
                        return h()->pointer != segment;
                    },
                    90));
                EXPECT_FALSE(thrown);
                EXPECT_EQ(driver->resets(), 0);
            }
            ASSERT_TRUE(RunUntil([&] { return Shown("LevelCompletePanel"); }, 15));
            EXPECT_FALSE(h()->Is_Fail);
        }
}

TEST(GtModeHandlerText, FormatTimeShowsMinutesAndSecondsWithinTheHour) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{125, "02:05"}, {0, "00:00"}, {3599, "59:59"}, {3725, "02:05"}, {180, "03:00"}};
    for (const Case& c : cases) EXPECT_EQ(GT_ModeHandler::FormatTime(c.seconds), c.text);
}

}  // namespace
