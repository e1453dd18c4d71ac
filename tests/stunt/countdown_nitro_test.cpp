// Start countdown, slow-motion zones and the speedometer; the nitro tank, pads and thruster;
// the airborne righting's landing estimate.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/SettingsWindow.h"
#include "game/stunt/CameraAngleChanger.h"
#include "game/stunt/CarDrivingInput.h"
#include "game/stunt/CountdownCameras.h"
#include "game/stunt/EnforcedAntiRoll.h"
#include "game/stunt/GameTutorial.h"
#include "game/stunt/NitroTriggerer.h"
#include "game/stunt/RaceStartCountDown.h"
#include "game/stunt/SpeedIndicator.h"
#include "game/stunt/SteeringWheelControl.h"
#include "game/stunt/Tutorial.h"
#include "game/stunt/VehicleNitro.h"
#include "stunt_fixture.h"

using namespace stunt_test;

namespace {

struct DriveTest : StuntTest, ::testing::Test {
    eng::GameObject* car = nullptr;
    eng::GameObject* collider = nullptr;

    // A scene with the player's vehicle (input off, as the templates start) and `extra`.
    void Scene(GameMode mode, std::function<void(eng::World&)> extra = {}) {
        GameManager::Instance().currentGameMode = mode;
        Load([&](eng::SceneBuild& b) {
            auto& w = b.world();
            car = w.Create("Car");
            car->tag = "Player";
            auto& body = physics.Add(*car);
            body.canControl = false;
            collider = Obj(w, "Body", true, car);
            if (extra) extra(w);
        });
        physics.active = car;
    }
    FakePhysics::Body& body() { return physics.bodies[car]; }
};

TEST_F(DriveTest, CountdownShowsItsNumbersOnTimeAndHandsOverAtGo) {
    RaceStartCountDown* cd = nullptr;
    Scene(GameMode::CAREER, [&](eng::World& w) {
        cd = w.Create("CountDown")->AddComponent<RaceStartCountDown>();
        cd->countDownText = TextObj(w, "CountDownText");
        cd->redLight = Obj(w, "Red", false);
        Obj(w, "Lamp", false, cd->redLight.get());
        cd->goImage = Obj(w, "Go", false);
        cd->cam1 = Obj(w, "Cam1", false);
        cd->cam2 = Obj(w, "Cam2", false);
    });
    struct Sample {
        double at;  // seconds since the countdown started
        const char* text;
        bool control;
    };
    const Sample samples[] = {
        {0.05, "3", false}, {3.45, "3", false},  {3.55, "2", false},   {6.95, "2", false},
        {7.05, "1", false}, {10.45, "1", false}, {10.55, "GO!", true},
    };
    Frame();  // the countdown's first frame
    double now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        RunFor(s.at - now);
        now = s.at;
        EXPECT_EQ(cd->countDownText->text, s.text);
        EXPECT_EQ(body().canControl, s.control);
    }
    EXPECT_TRUE(cd->goImage->activeSelf());
    EXPECT_FALSE(cd->cam1->activeSelf());
    EXPECT_TRUE(cd->redLight->transform().GetChild(0).gameObject().activeSelf());
    RunFor(1.1);
    EXPECT_FALSE(cd->redLight->activeSelf());
    EXPECT_TRUE(cd->goImage->activeSelf());
    RunFor(0.5);
    EXPECT_FALSE(cd->goImage->activeSelf());
}

TEST_F(DriveTest, NoCountdownInMultiplayer) {
    RaceStartCountDown* cd = nullptr;
    Scene(GameMode::MULTIPLAYER, [&](eng::World& w) {
        cd = w.Create("CountDown")->AddComponent<RaceStartCountDown>();
        cd->countDownText = TextObj(w, "CountDownText");
        cd->redLight = Obj(w, "Red");
    });
    Frame();
    EXPECT_FALSE(cd->redLight->activeSelf());
    EXPECT_FALSE(cd->countDownText->gameObject().activeSelf());
    RunFor(11);
    EXPECT_EQ(cd->countDownText->text, "");
    EXPECT_FALSE(body().canControl);
}

TEST_F(DriveTest, SlowMotionZoneLastsTwoSecondsOfGameTimeAndIgnoresReentry) {
    CameraAngleChanger* zone = nullptr;
    VehicleNitro* nitro = nullptr;
    Scene(GameMode::CAREER, [&](eng::World& w) {
        zone = w.Create("SlowMo")->AddComponent<CameraAngleChanger>();
        zone->playerCamera = Obj(w, "CarCamera");
        auto* marker = Obj(w, "Angle");
        marker->transform().SetLocalPosition({3, 2, -4});
        zone->cameraPositionsToReach = {marker};
        nitro = car->AddComponent<VehicleNitro>();
        nitro->flyparticlles = Obj(w, "Fly", false)->AddComponent<eng::ParticleSystem>();
    });
    Frame();
    zone->TriggerEntered(*collider);
    EXPECT_FLOAT_EQ(engine->clock().timeScale(), 0.2f);
    EXPECT_EQ(physics.pivots, std::vector<eng::Vector3>{eng::Vector3(3, 2, -4)});
    EXPECT_TRUE(nitro->flyparticlles->gameObject().activeSelf());
    RunFor(5);
    zone->TriggerEntered(*collider);  // while the effect runs: nothing changes
    EXPECT_EQ(physics.pivots.size(), 1u);
    RunFor(4.8);  // 9.8 s of real time = 1.96 s of game time
    EXPECT_FLOAT_EQ(engine->clock().timeScale(), 0.2f);
    RunFor(0.4);
    EXPECT_FLOAT_EQ(engine->clock().timeScale(), 1);
    EXPECT_EQ(physics.pivots.back(), eng::Vector3());
    EXPECT_FALSE(zone->inAction);
    EXPECT_FALSE(nitro->flyparticlles->gameObject().activeSelf());
}

TEST_F(DriveTest, SpeedometerShowsWholeKilometresPerHour) {
    SpeedIndicator* meter = nullptr;
    Scene(GameMode::CAREER, [&](eng::World& w) {
        auto* go = w.Create("Speed");
        go->AddComponent<eng::Text>();
        meter = go->AddComponent<SpeedIndicator>();
    });
    // In order: each reading follows the one before it, including one written over by
    // something else, which the next frame puts right.
    const struct {
        float kmh;
        const char* overwrite;  // written into the text before the frame, if any
        const char* shows;
    } readings[] = {
        {87.9f, nullptr, "87 <size=48>kmph</size>"}, {87.1f, nullptr, "87 <size=48>kmph</size>"},
        {88.0f, nullptr, "88 <size=48>kmph</size>"}, {88.5f, "PAUSED", "88 <size=48>kmph</size>"},
        {0.4f, nullptr, "0 <size=48>kmph</size>"},   {142.0f, nullptr, "142 <size=48>kmph</size>"},
    };
    for (const auto& r : readings) {
        SCOPED_TRACE(r.kmh);
        body().speedKmh = r.kmh;
        if (r.overwrite) meter->textComponent->text = r.overwrite;
        RunFor(0.1);
        EXPECT_EQ(meter->textComponent->text, r.shows);
    }
}

struct NitroTest : DriveTest {
    NitroManager* manager = nullptr;
    VehicleNitro* thruster = nullptr;
    void PlaceCarAndTank() {
        Scene(GameMode::CAREER, [&](eng::World& w) {
            thruster = car->AddComponent<VehicleNitro>();
            manager = w.Create("NitroManager")->AddComponent<NitroManager>();
            manager->nitroTriggerBtn = w.Create("NOS")->AddComponent<eng::Button>();
        });
        body().speedKmh = 120;
        body().velocity = {0, 0, 30};
        RunFor(0.1);
        ASSERT_EQ(manager->playerNitro.get(), thruster);
    }
};

TEST_F(NitroTest, HeldButtonEmptiesAFullTankInTwentySecondsThenItRefills) {
    PlaceCarAndTank();
    manager->UseNitro();
    EXPECT_TRUE(thruster->NOS);
    RunFor(19.8);
    EXPECT_TRUE(manager->usingNitro);
    EXPECT_NEAR(manager->currentNitroAmount, 1, 0.15);
    EXPECT_TRUE(manager->nitroTriggerBtn->interactable);
    for (int i = 0; i < 30 && manager->usingNitro; ++i) Frame();
    EXPECT_FALSE(manager->usingNitro);  // the frame the tank ran dry
    EXPECT_FALSE(thruster->NOS);
    EXPECT_EQ(manager->currentNitroAmount, 0);
    EXPECT_FALSE(manager->nitroTriggerBtn->interactable);  // disabled only at exactly 0
    EXPECT_NEAR(engine->clock().time(), 0.1 + 20, 0.05);
    RunFor(10);
    EXPECT_NEAR(manager->currentNitroAmount, 20, 0.1);
    EXPECT_TRUE(manager->nitroTriggerBtn->interactable);
    RunFor(45);
    EXPECT_EQ(manager->currentNitroAmount, 100);
}

TEST_F(NitroTest, FiringStopsAtOnceAtLowSpeed) {
    PlaceCarAndTank();
    manager->UseNitro();
    RunFor(1);
    EXPECT_TRUE(manager->usingNitro);
    body().speedKmh = 10;
    Frame();
    EXPECT_FALSE(manager->usingNitro);
    EXPECT_NEAR(manager->currentNitroAmount, 95, 0.2);
}

TEST_F(NitroTest, NitroKeyFiresWhileHeld) {
    PlaceCarAndTank();
    auto& input = engine->AddSystem<eng::InputSystem>();
    input.QueueKey(eng::KeyCode::N, true);
    Frame();
    EXPECT_TRUE(manager->usingNitro);
    input.QueueKey(eng::KeyCode::N, false);
    Frame();
    EXPECT_FALSE(manager->usingNitro);
}

TEST_F(NitroTest, ThrustStopsByItselfAtSpeedFifty) {
    PlaceCarAndTank();
    thruster->NOS = true;
    body().velocity = {0, 0, 49};
    body().accelerations.clear();
    RunFor(0.1);
    ASSERT_FALSE(body().accelerations.empty());
    EXPECT_EQ(body().accelerations.back(), eng::Vector3(0, 0, 10));  // forward, forceValue
    EXPECT_TRUE(thruster->NOS);
    body().velocity = {0, 0, 50};
    body().accelerations.clear();
    RunFor(0.1);
    EXPECT_TRUE(body().accelerations.empty());
    EXPECT_FALSE(thruster->NOS);
}

TEST_F(NitroTest, PadGivesATimedBoostAndASecondPadRestartsIt) {
    PlaceCarAndTank();
    auto* pad1 = world().Create("Pad1")->AddComponent<NitroTriggerer>();
    auto* pad2 = world().Create("Pad2")->AddComponent<NitroTriggerer>();
    Frame();
    pad1->TriggerEntered(*collider);
    EXPECT_TRUE(thruster->NOS);
    EXPECT_EQ(thruster->forceValue, 70);
    EXPECT_EQ(thruster->maxVelocity, 50);
    RunFor(1.4);
    EXPECT_TRUE(thruster->NOS);
    RunFor(0.2);
    EXPECT_FALSE(thruster->NOS);  // 1.5 s of thrust
    pad1->TriggerEntered(*collider);
    RunFor(1);
    pad2->TriggerEntered(*collider);
    RunFor(1.3);  // 2.3 s after the first pad, 1.3 s after the second
    EXPECT_TRUE(thruster->NOS);
    RunFor(0.3);
    EXPECT_FALSE(thruster->NOS);
}

TEST_F(DriveTest, RightingEstimatesTheLandingThenTakesTheGroundRay) {
    EnforcedAntiRoll* roll = nullptr;
    Scene(GameMode::CAREER, [&](eng::World&) {
        roll = car->AddComponent<EnforcedAntiRoll>();
        roll->fixAutomatically = false;
    });
    body().wheels.assign(4, StuntWheel{});  // all four in the air
    body().velocity = {0, 0, 20};
    car->transform().SetRotation(eng::Quaternion::Euler(40, 0, 0));
    Frame();
    roll->FixRotation();
    EXPECT_TRUE(roll->fixingRot);
    EXPECT_NEAR(roll->timeToLand, 40 / 9.81, 1e-3);  // about 4.08 s
    physics.ray = StuntRayHit{4.905f, {0, 1, 0}, nullptr};
    Frame();
    EXPECT_NEAR(roll->timeToLand, 1.0, 1e-3);  // sqrt(2 d / 9.81)
    float pitchBefore = car->transform().eulerAngles().x;
    RunFor(0.5);
    EXPECT_LT(car->transform().eulerAngles().x, pitchBefore);  // turning towards level
    RunFor(1);
    EXPECT_FALSE(roll->fixingRot);
    EXPECT_EQ(body().angularVelocity, eng::Vector3());
}

TEST_F(DriveTest, RightingStopsOnLandingAndStartsByItselfAfterAirTime) {
    EnforcedAntiRoll* roll = nullptr;
    Scene(GameMode::CAREER, [&](eng::World&) {
        roll = car->AddComponent<EnforcedAntiRoll>();
        roll->fixAutomatically = true;
        roll->airTimeRequiredForActivation = 0.5f;
    });
    body().wheels.assign(4, StuntWheel{});
    body().velocity = {0, 0, 20};
    car->transform().SetRotation(eng::Quaternion::Euler(30, 0, 0));
    RunFor(0.4);
    EXPECT_FALSE(roll->fixingRot);
    RunFor(0.2);
    EXPECT_TRUE(roll->fixingRot);
    body().wheels[0].grounded = true;
    Frame();
    EXPECT_FALSE(roll->fixingRot);
    EXPECT_EQ(roll->airTime, 0);
}

TEST_F(DriveTest, FlyAroundCountdownShowsEachShotThenHandsBackTheControls) {
    CountdownCameras* cc = nullptr;
    Scene(GameMode::CAREER, [&](eng::World& w) {
        cc = w.Create("CountdownCameras")->AddComponent<CountdownCameras>();
        for (int i = 0; i < 3; ++i)
            cc->_cameras.push_back(Obj(w, "Cam" + std::to_string(i), false));
        for (int i = 0; i < 4; ++i)
            cc->countdownTexts.push_back(Obj(w, "Text" + std::to_string(i), false));
        cc->carcanvas = Obj(w, "carcanvas");
        cc->canvasUi = Obj(w, "canvasUi");
    });
    car->transform().SetPosition({5, 1, 9});
    struct Sample {
        double at;   // seconds since the scene started
        int camera;  // the one shown, -1 none
        int text;    // the one shown, -1 none
    };
    const Sample samples[] = {{0.15, 0, 0},   {2.55, 0, 0},  {2.65, 1, 1},  {5.15, 2, 2},
                              {7.65, -1, -1}, {7.75, -1, 3}, {9.65, -1, 3}, {9.75, -1, -1}};
    double now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        RunFor(s.at - now);
        now = s.at;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cc->_cameras[i]->activeSelf(), i == s.camera);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cc->countdownTexts[i]->activeSelf(), i == s.text);
        EXPECT_EQ(cc->carcanvas->activeSelf(), s.at > 7.7);
    }
    EXPECT_EQ(cc->transform().position(), eng::Vector3(5, 1, 9));
    EXPECT_TRUE(cc->canvasUi->activeSelf());
}

TEST_F(DriveTest, StepTutorialAdvancesOnlyOnTheExpectedMessage) {
    for (int messages : {1, 2}) {
        SCOPED_TRACE(messages);
        GameTutorial* tut = nullptr;
        Scene(GameMode::CAREER, [&](eng::World& w) {
            tut = w.Create("Tutorial")->AddComponent<GameTutorial>();
            tut->MsgPanel = Obj(w, "MsgPanel", false);
            for (int i = 0; i < messages; ++i)
                tut->Instruction.push_back(Obj(w, "Msg" + std::to_string(i), false));
        });
        GameManager::Instance().Objectives = 2;
        Frame();
        EXPECT_TRUE(tut->Instruction[0]->activeSelf());
        EXPECT_EQ(tut->x, 1);
        tut->ShowInstruction(2);  // not the expected one
        EXPECT_TRUE(tut->Instruction[0]->activeSelf());
        tut->ShowInstruction(1);
        EXPECT_FALSE(tut->Instruction[0]->activeSelf());
        EXPECT_FALSE(tut->MsgPanel->activeSelf());
        RunFor(2.9);
        EXPECT_EQ(GameManager::Instance().Objectives, 2);
        RunFor(0.2);
        if (messages == 1) {
            EXPECT_EQ(GameManager::Instance().Objectives, 1);  // the tutorial was the objective
        } else {
            EXPECT_TRUE(tut->Instruction[1]->activeSelf());
            EXPECT_TRUE(tut->MsgPanel->activeSelf());
            EXPECT_EQ(GameManager::Instance().Objectives, 2);
        }
    }
}

TEST_F(DriveTest, HandPointerShowsOverTheFirstCarOnly) {
    Tutorial* tut = nullptr;
    Scene(GameMode::CAREER,
          [&](eng::World& w) { tut = w.Create("Pointers")->AddComponent<Tutorial>(); });
    auto* a = Obj(world(), "A");
    auto* b = Obj(world(), "B");
    tut->AddCar(a);
    tut->AddCar(b);
    ASSERT_EQ(tut->pointers.size(), 2u);
    EXPECT_EQ(&tut->pointers[1]->transform().parent()->gameObject(), b);
    EXPECT_TRUE(tut->pointers[0]->activeSelf());
    EXPECT_FALSE(tut->pointers[1]->activeSelf());
    tut->CarExit(Obj(world(), "Stranger"));  // not a tutorial car: nothing changes
    EXPECT_EQ(tut->pointers.size(), 2u);
    tut->CarExit(a);
    ASSERT_EQ(tut->pointers.size(), 1u);
    EXPECT_TRUE(tut->pointers[0]->activeSelf());
    EXPECT_EQ(tut->cars[0].get(), b);
}

TEST_F(DriveTest, ButtonsKeysAndPadFeedTheSameDrivingInputs) {
    Scene(GameMode::CAREER,
          [](eng::World& w) { w.Create("Input")->AddComponent<CarDrivingInput>(); });
    auto& input = engine->AddSystem<eng::InputSystem>();
    struct Case {
        const char* name;
        std::function<void(bool)> press;
        std::vector<float> expected;  // throttle, brake, steer, handbrake
    };
    const Case cases[] = {
        {"gas button", [&](bool d) { input.SetVirtualButton("Throttle", d); }, {1, 0, 0, 0}},
        {"up arrow", [&](bool d) { input.QueueKey(eng::KeyCode::UpArrow, d); }, {1, 0, 0, 0}},
        {"pad A", [&](bool d) { input.QueuePad(eng::PadButton::A, d); }, {1, 0, 0, 0}},
        {"brake button", [&](bool d) { input.SetVirtualButton("Brake", d); }, {0, 1, 0, 0}},
        {"S key", [&](bool d) { input.QueueKey(eng::KeyCode::S, d); }, {0, 1, 0, 0}},
        {"left button", [&](bool d) { input.SetVirtualButton("SteerLeft", d); }, {0, 0, -1, 0}},
        {"D key", [&](bool d) { input.QueueKey(eng::KeyCode::D, d); }, {0, 0, 1, 0}},
        {"handbrake button", [&](bool d) { input.SetVirtualButton("Handbrake", d); }, {0, 0, 0, 1}},
        {"space", [&](bool d) { input.QueueKey(eng::KeyCode::Space, d); }, {0, 0, 0, 1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        k.press(true);
        Frame();
        EXPECT_EQ(body().player, k.expected);
        k.press(false);
        Frame();
        EXPECT_EQ(body().player, (std::vector<float>{0, 0, 0, 0}));
    }
}

TEST_F(DriveTest, SteeringWheelReplacesTheSteerButtonsWhenPicked) {
    CarDrivingInput* driving = nullptr;
    SteeringWheelControl* wheel = nullptr;
    Scene(GameMode::CAREER, [&](eng::World& w) {
        driving = w.Create("Input")->AddComponent<CarDrivingInput>();
        driving->steerButtons = Obj(w, "SteerButtons");
        wheel = Obj(w, "Wheel", false)->AddComponent<SteeringWheelControl>();
        driving->wheel = wheel;
    });
    engine->AddSystem<eng::InputSystem>();
    SettingsWindow::steeringControlType = 1;
    Frame();
    EXPECT_TRUE(wheel->gameObject().activeSelf());
    EXPECT_FALSE(driving->steerButtons->activeSelf());
    const eng::UiRect rect{100, 100, 200, 200};  // screen pixels
    struct Case {
        float x;  // pointer across the wheel
        float steer;
    };
    for (const auto& k : {Case{300, 1}, Case{150, -0.5f}, Case{200, 0}, Case{420, 1}}) {
        wheel->OnDrag({k.x, 200}, rect);
        Frame();
        EXPECT_FLOAT_EQ(body().player[2], k.steer) << k.x;
    }
    wheel->OnDrag({300, 200}, rect);
    wheel->Release();
    RunFor(0.3);  // springs back at 4 locks per second
    EXPECT_EQ(wheel->steer, 0);
    EXPECT_EQ(body().player[2], 0);
    SettingsWindow::steeringControlType = 0;
    Frame();
    EXPECT_FALSE(wheel->gameObject().activeSelf());
    EXPECT_TRUE(driving->steerButtons->activeSelf());
}

TEST(DeltaAngle, ShortestSignedTurn) {
    struct Case {
        float from, to, delta;
    };
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, -180}, {90, 45, -45}};
    for (const auto& k : cases)
        EXPECT_FLOAT_EQ(EnforcedAntiRoll::DeltaAngle(k.from, k.to), k.delta)
            << k.from << "->" << k.to;
}

}  // namespace
