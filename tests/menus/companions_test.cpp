// The frame-rate guard, the revive offer, the fog rule of a camera and panel focus.

#include <cmath>
#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ILevelController.h"
#include "game/menus/LoadLevelPrefab.h"
#include "game/menus/NoFogOnCamera.h"
#include "game/menus/ResolutionHandler.h"
#include "game/menus/ReviveOfferWall.h"
#include "game/stunt/KZT_GameController.h"
#include "menu_fixture.h"
#include "presentation/picture_file.h"

using menus_test::MenuRun;

// Feeds the guard a steady 24 frames per second and records the resolution changes it makes. The
// first ten seconds must pass without a change, so a short dip costs nothing, and the next ninety
// must bring exactly three steps and no fourth, although the rate stays low to the end.
TEST(ResolutionGuard, SustainedLowFrameRateStepsDownAtMostThreeTimes) {
    MenuRun run;
    run.engine->platform().SetScreenResolution(1280, 720, false);
    std::vector<eng::Platform::Resolution> steps;
    // Registered after the starting size is set, so that change is not counted as one of the
    // guard's steps.
    run.engine->platform().AddChangeListener([&](std::string_view what) {
        if (what == "resolution") steps.push_back(run.engine->platform().ScreenResolution());
    });
    run.engine->scenes().SetBuildEntry(run.testScene, "Guard", [](eng::SceneBuild& b) {
        b.world().Create("Guard")->AddComponent<ResolutionHandler>();
    });
    run.Open(run.testScene);
    run.engine->RunFor(10, 24);  // about ten low measurements: not yet
    EXPECT_TRUE(steps.empty());
    run.engine->RunFor(90, 24);
    // The loop below indexes three entries, so a wrong count has to end the test here.
    ASSERT_EQ(steps.size(), 3u);
    // Each step is 1/1.2 of the one before: about 83 %, 69 % and 58 % of the start size,
    // truncated to whole pixels.
    const double fractions[] = {0.8333, 0.6944, 0.5787};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(steps[i].width, 1280 * fractions[i], 1.0) << i;
        EXPECT_NEAR(steps[i].height, 720 * fractions[i], 1.0) << i;
        // Tells truncation from rounding: 1280 * 0.8333 is 1066.6, so 1066 passes while 1067,
        // still within the tolerance of one pixel above, fails. The added 0.01 keeps the shortened
        // fractions from pushing an exact result below its whole number.
        EXPECT_LE(steps[i].width, static_cast<int>(1280 * fractions[i] + 0.01)) << "truncated";
    }
    // The run began windowed, with false as the third argument, so full screen here comes from the
    // guard's own changes.
    EXPECT_TRUE(run.engine->platform().Fullscreen());
    EXPECT_EQ(run.FindComponent<ResolutionHandler>()->atempts, 3);
}

// Low measurements must be consecutive to count. Six rounds give sixty low seconds in total, yet
// none of the rounds is longer than the ten seconds that the test above shows to be too short for
// a step.
TEST(ResolutionGuard, OneGoodMeasurementStartsTheCountAgain) {
    MenuRun run;
    int changes = 0;
    // The comparison yields 0 or 1, so only notices about the resolution are counted and other
    // platform changes add nothing.
    run.engine->platform().AddChangeListener(
        [&](std::string_view what) { changes += what == "resolution"; });
    run.engine->scenes().SetBuildEntry(run.testScene, "Guard", [](eng::SceneBuild& b) {
        b.world().Create("Guard")->AddComponent<ResolutionHandler>();
    });
    run.Open(run.testScene);
    for (int round = 0; round < 6; ++round) {
        run.engine->RunFor(10, 24);   // ten low measurements
        // With measurements about a second apart, 1.5 seconds at 60 frames per second leave room
        // for a good one. The last round also ends on this call, which is why the guard's counter
        // is expected to be back at zero below.
        run.engine->RunFor(1.5, 60);  // then a good one resets the count
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(run.FindComponent<ResolutionHandler>()->nextAtempt, 0.0f);
}

// What the guard's lower resolution does to the picture: the 3D view is drawn smaller and
// stretched over the whole frame; guards of later scenes lower the resolution further, but
// the view never shrinks past the guard's three steps.
TEST(ResolutionGuard, LowerResolutionDrawsASmallerViewOverTheWholeFrame) {
    // Without a display server, SDL needs its offscreen driver to open a window. It reads this
    // variable when video starts, so it is set before the render system is added. The final 0
    // keeps a driver that the environment has already chosen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    MenuRun run;
    eng::RenderOptions ro;
    ro.width = 320;
    ro.height = 180;
    auto& rs = run.engine->AddSystem<eng::RenderSystem>(ro);
    run.engine->scenes().SetBuildEntry(run.testScene, "Guard", [](eng::SceneBuild& b) {
        b.world().Create("Guard")->AddComponent<ResolutionHandler>();
        auto* cam = b.world().Create("Cam");
        // The camera stands ten units in front of a wall sixty units wide and high, so the wall
        // runs past the view on all sides and no background can show at the corners.
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>();
        auto* wall = b.world().Create("Wall");
        auto* mr = wall->AddComponent<eng::MeshRenderer>();
        mr->mesh = eng::Primitives::Box({60, 60, 1});
        mr->color = eng::Color(1, 0, 0);
    });
    run.Open(run.testScene);
    // At a good rate the view has the full size of the frame. This fixes the starting point for
    // the comparison after the low run.
    run.engine->RunFor(3, 60);
    EXPECT_EQ(rs.lastFrame().sceneWidth, 320);
    EXPECT_EQ(rs.lastFrame().sceneHeight, 180);
    run.engine->RunFor(100, 24);
    // The renderer is expected to round the scaled size to the nearest pixel, unlike the guard,
    // which truncates the platform's resolution. The expected value therefore uses lround and not
    // a cast alone.
    const int floorWidth = static_cast<int>(std::lround(320 * eng::RenderSystem::kMinSceneScale));
    EXPECT_EQ(rs.lastFrame().sceneWidth, floorWidth);  // about 58 %
    EXPECT_EQ(rs.lastFrame().sceneHeight,
              static_cast<int>(std::lround(180 * eng::RenderSystem::kMinSceneScale)));
    // Kept so that the next scene can show both halves of the rule: the platform's resolution goes
    // on falling from this value, while the drawn view stays at its floor.
    const int lowered = run.engine->platform().ScreenResolution().width;
    run.Open(run.testScene);  // a new guard, three more steps
    run.engine->RunFor(100, 24);
    EXPECT_LT(run.engine->platform().ScreenResolution().width, lowered);
    EXPECT_EQ(rs.lastFrame().sceneWidth, floorWidth) << "no smaller than three steps";
    const auto file = run.dir / "lowered.png";
    // The request is only carried out while a frame is drawn, so the file must not be loaded
    // before the next Frame call.
    rs.RequestScreenshot(file);
    run.Frame();
    // The size checks above hold without a GL context and have already run. Only the pixel checks
    // below need a picture, so the skip comes here and not at the top.
    if (!rs.hasContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
    const presentation::Picture pic = presentation::Load(file);
    EXPECT_EQ(pic.width, 320) << "the frame keeps its size";
    EXPECT_EQ(pic.height, 180);
    ASSERT_FALSE(pic.rgba.empty());
    // The red wall fills the view, and the view the frame, to its corners.
    for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {160, 90}, {2, 177}, {317, 177}}) {
        // Four of the points lie two or three pixels in from the corners and one is the centre. A
        // view of about 58 % that was not stretched would end near 186 by 104 and miss some of the
        // corner points, such as (317, 177).
        const uint32_t c = pic.at(x, y);
        EXPECT_GT(static_cast<int>(c >> 16), static_cast<int>(c & 0xFF) + 60) << x << "," << y;
    }
}

namespace {

// Stands in for the level and keeps the reason of each call in order, so a test can check at once
// that the level was lost, why, and that it happened only once.
class FakeLevel : public ILevelController {
public:
    std::vector<int> reasons;
    void OnLevelCheck(int reasonIndex) override { reasons.push_back(reasonIndex); }
};

// Builds a scene with a revive offer, a recording level and the controller whose fields the offer
// changes. The raw pointers are filled while run.Open builds the scene and belong to that scene,
// so they must not be used after another one is opened. The build function captures this, so a
// fixture has to stay where it was constructed.
struct ReviveFixture {
    MenuRun run;
    FakeLevel* level = nullptr;
    ReviveOfferWall* offer = nullptr;
    KZT_GameController* controller = nullptr;  // inactive: only its fields are used
    int completions = 0;

    ReviveFixture() {
        run.Progress();
        run.engine->scenes().SetBuildEntry(run.testScene, "Level", [this](eng::SceneBuild& b) {
            auto& w = b.world();
            auto* ctrl = w.Create("GameController");
            ctrl->tag = "GameController";
            // The offer is given no pointer to this level, unlike the controller below, and has to
            // reach it by itself.
            level = ctrl->AddComponent<FakeLevel>();
            auto* go = w.Create("ReviveOffer");
            offer = go->AddComponent<ReviveOfferWall>();
            auto* ctrlGo = w.Create("StuntController");
            // Switched off before the component is added, so the controller is at no time part of
            // an active object.
            ctrlGo->SetActive(false);
            controller = ctrlGo->AddComponent<KZT_GameController>();
            offer->gameController = controller;
            auto* panel = w.Create("OfferPanel", &go->transform());
            offer->OfferWall = panel;
            offer->timerProgressBar =
                w.Create("Bar", &panel->transform())->AddComponent<eng::Image>();
            offer->timerCountDown =
                w.Create("Count", &panel->transform())->AddComponent<eng::Text>();
            offer->OnRewardedVideoComplete.AddListener([this] { ++completions; });
            // Hidden at first, so that a visible panel in a test proves that ShowOfferWall opened
            // it.
            panel->SetActive(false);
        });
        run.Open(run.testScene);
        // GameManager is shared beyond this fixture. Clearing the status after the scene has
        // opened means that a "Loose" found later was written by the offer.
        GameManager::Instance().GameStatus.reset();
    }
    std::string Count() const { return offer->timerCountDown->text; }
};

}  // namespace

// Lets the offer run out. The game clock is almost stopped while the panel is open, at 0.0001 of
// normal speed, so the five seconds have to be counted in real time or they would take about
// fourteen hours.
TEST(ReviveOffer, LeftAloneItLosesTheLevelWithReasonOne) {
    ReviveFixture f;
    EXPECT_TRUE(f.offer->ShowOfferWall());
    EXPECT_FLOAT_EQ(f.run.engine->clock().timeScale(), 0.0001f);
    EXPECT_TRUE(f.offer->OfferWall->activeSelf());
    EXPECT_EQ(f.Count(), "5");
    const struct {
        double at;  // seconds of real time since the offer opened
        const char* count;
    } timeline[] = {{0.5, "5"}, {1.5, "4"}, {2.5, "3"}, {3.5, "2"}, {4.5, "1"}};
    // The samples sit half a second away from the moments when the number changes, so one frame
    // more or less cannot alter the result. The number shown is the remaining time rounded up: at
    // 1.5 seconds, 3.5 remain and the text is "4".
    double now = 0;
    for (const auto& t : timeline) {
        // The times in the table count from the opening of the offer, so only the difference to
        // the previous sample is run.
        f.run.Run(t.at - now);
        now = t.at;
        EXPECT_EQ(f.Count(), t.count) << t.at;
        EXPECT_TRUE(f.level->reasons.empty());
    }
    // At 4.5 of 5 seconds, half a second is left, and 0.5 / 5 gives 0.1 of the bar.
    EXPECT_NEAR(f.offer->timerProgressBar->fillAmount, 0.1f, 0.02f);
    // Brings the total to 5.1 seconds, just past the end of the countdown.
    f.run.Run(0.6);
    ASSERT_EQ(f.level->reasons, std::vector<int>{1});
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FLOAT_EQ(f.controller->GameLooseDelay, 0.1f);
    EXPECT_FLOAT_EQ(f.run.engine->clock().timeScale(), 1.0f);
    EXPECT_FALSE(f.offer->gameObject().activeSelf());
    EXPECT_EQ(f.completions, 0);
}

// Six seconds of advert after two of countdown make eight, well past the five that would lose the
// level, so the countdown must have stopped when the video was asked for.
TEST(ReviveOffer, WatchingStopsTheCountdownAndTheRewardRevives) {
    ReviveFixture f;
    f.offer->ShowOfferWall();
    f.run.Run(2.0);
    f.offer->ShowRewardedVideo();
    ASSERT_EQ(f.run.log.pendingRewards.size(), 1u);
    f.run.Run(6.0);  // the advert plays; the level is not lost meanwhile
    EXPECT_TRUE(f.level->reasons.empty());
    // The fixture's log holds the reward callback instead of playing a video. Calling it by hand
    // is the moment at which the video completes.
    f.run.log.pendingRewards[0]();
    EXPECT_FLOAT_EQ(f.run.engine->clock().timeScale(), 1.0f);
    EXPECT_EQ(f.completions, 1);
    EXPECT_FLOAT_EQ(f.controller->GameLooseDelay, 1.0f);  // a revive is not a loss
    EXPECT_FALSE(f.offer->OfferWall->activeSelf());
    // Only the panel closes after a revive. After a loss the whole offer object is switched off,
    // as the first offer test checks.
    EXPECT_TRUE(f.offer->gameObject().activeSelf());
    EXPECT_TRUE(f.level->reasons.empty());
}

// Here the stored reward callback is not called at all. Nine seconds pass in total, and the offer
// must neither lose the level nor grant the revive on its own: the panel simply stays open.
TEST(ReviveOffer, AVideoThatNeverCompletesLeavesTheCountdownStopped) {
    ReviveFixture f;
    f.offer->ShowOfferWall();
    f.run.Run(1.0);
    f.offer->ShowRewardedVideo();
    f.run.Run(8.0);
    EXPECT_TRUE(f.level->reasons.empty());
    EXPECT_TRUE(f.offer->OfferWall->activeSelf());
    EXPECT_EQ(f.completions, 0);
}

TEST(CameraFog, OneCameraDrawsWithoutFogAndTheOthersKeepIt) {
    MenuRun run;
    auto& render = run.engine->AddSystem<eng::RenderSystem>();
    (void)render;
    // The fog switch is one global setting shared by the cameras, so the value after the second
    // hook call is what a camera drawn next would use.
    std::vector<bool> fogSeen;  // the fog state each camera drew with, in draw order
    NoFogOnCamera* hook = nullptr;
    run.engine->scenes().SetBuildEntry(run.testScene, "Cams", [&](eng::SceneBuild& b) {
        auto& w = b.world();
        auto* menuCam = w.Create("MenuCam");
        menuCam->AddComponent<eng::Camera>()->depth = 1;
        hook = menuCam->AddComponent<NoFogOnCamera>();
        hook->AllowFog = false;
    });
    run.Open(run.testScene);
    eng::RenderSettings::Current().fog = true;
    eng::Camera* cam = run.Find("MenuCam")->GetComponent<eng::Camera>();
    // The two hooks bracket the drawing of one camera. With AllowFog off, the first clears the
    // global setting and the second brings it back, which gives the expected pair of false and
    // true.
    hook->OnBeforeCameraRender(*cam);
    fogSeen.push_back(eng::RenderSettings::Current().fog);
    hook->OnAfterCameraRender(*cam);
    fogSeen.push_back(eng::RenderSettings::Current().fog);
    EXPECT_EQ(fogSeen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(hook->FogOn);
    run.Frame();  // through the renderer's own calls
    EXPECT_TRUE(eng::RenderSettings::Current().fog);
}

// Checks that keyboard focus follows the panel that is shown. The volume slider is not touched, so
// the stored volume at the end can only come from the Return key pressing the selected save
// button.
TEST(PanelFocus, ShownPanelSelectsItsDefaultButtonForKeys) {
    MenuRun run;
    run.Progress();
    run.Open("MainMenu");
    auto& ui = run.input->ui();
    ASSERT_NE(ui.selected(), nullptr);
    EXPECT_EQ(ui.selected()->name, "PlayButton");
    run.Click("SettingsButton");
    ASSERT_NE(ui.selected(), nullptr);
    EXPECT_EQ(ui.selected()->name, "SettingsSave");
    // Press and release are put into separate frames, so the interface sees a whole key stroke.
    run.input->QueueKey(eng::KeyCode::Return, true);
    run.Frame();
    run.input->QueueKey(eng::KeyCode::Return, false);
    run.Frame();
    EXPECT_TRUE(run.engine->settings().HasKey("MASTER_VOLUME"));
}

TEST(LevelTemplate, PlacesTheLevelContentUnderItsObjectAtStart) {
    MenuRun run;
    run.engine->scenes().SetBuildEntry(run.testScene, "Level", [](eng::SceneBuild& b) {
        auto* holder = b.world().Create("LevelHolder");
        holder->transform().SetPosition({10, 0, 5});
        // The level content is a name together with a function that fills the object created under
        // that name. Here it adds one child to "Track".
        holder->AddComponent<LoadLevelPrefab>()->levelprefab = {
            "Track", [](eng::GameObject& root) { root.world().Create("Ramp", &root.transform()); }};
    });
    run.Open(run.testScene);
    auto* holder = run.Find("LevelHolder");
    ASSERT_EQ(holder->transform().childCount(), 1);
    eng::GameObject* track = holder->transform().children().front();
    EXPECT_NE(track->FindChild("Ramp"), nullptr);
    // The track takes over the place of its holder, which stands at x = 10.
    EXPECT_NEAR(track->transform().position().x, 10.0f, 1e-5);
    run.Frame();
    EXPECT_EQ(holder->transform().childCount(), 1);  // once, at start
}
