#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/platform/log.h"
#include "engine/render/window_runner.h"
#include "picture_file.h"
#include "presentation_fixture.h"
#include "scene_builders.h"

namespace {

using namespace presentation;

// A pixel's red, green and blue, 0-255.
struct Rgb {
    int r, g, b;
};
Rgb Channels(uint32_t c) {
    return {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
}

// The scene must be drawn, not cleared: many colours, sky above, ground below, the HUD text.
void ExpectDrawnScene(const Picture& pic, int w, int h) {
    ASSERT_EQ(pic.width, w);
    ASSERT_EQ(pic.height, h);
    std::set<uint32_t> colours;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) colours.insert(pic.at(x, y));
    EXPECT_GT(colours.size(), 200u) << "not one flat colour: shading, fog and sky vary";
    EXPECT_NE(pic.at(w / 2, 2), pic.at(w / 2, h - 2)) << "sky at the top differs from ground";
    uint32_t sky = pic.at(w / 2, 2);
    EXPECT_GT(Channels(sky).b, Channels(sky).r) << "the sky is bluish";
    // The pieces in view are drawn, not culled: the yellow car and the red loop show.
    int yellow = 0, red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto [r, g, b] = Channels(pic.at(x, y));
            if (r > 170 && g > 140 && b < 90) ++yellow;
            if (r > 140 && g < 80 && b < 80) ++red;
        }
    EXPECT_GT(yellow, w * h / 400) << "the car";
    EXPECT_GT(red, w * h / 400) << "the loop";
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // No X server: SDL's offscreen driver gives a real GL context on EGL.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir_ = FreshDir("shot");
    }
    std::filesystem::path dir_;
};

eng::RenderSystem& AddRenderer(eng::Engine& engine, int w, int h, bool headless = true) {
    eng::RenderOptions ro;
    ro.headless = headless;
    ro.width = w;
    ro.height = h;
    return engine.AddSystem<eng::RenderSystem>(ro);
}

// A camera at `at` looking along +Z, and a sun.
void CameraAndSun(eng::World& world, eng::Vector3 at) {
    auto* cam = world.Create("Cam");
    cam->transform().SetPosition(at);
    cam->AddComponent<eng::Camera>();
    world.Create("Sun")->AddComponent<eng::Light>();
}

TEST_F(Screenshot, WindowedRunWritesTheFrameAtTheAskedMoment) {
    const int w = 640, h = 360;
    eng::Engine engine(Options(dir_));
    engine.AddSystem<eng::InputSystem>();
    auto& rs = AddRenderer(engine, w, h, false);
    if (!rs.hasContext()) GTEST_SKIP() << "no GL context can be created on this machine";
    engine.scenes().SetBuildEntry(0, "Stunt",
                                  [](eng::SceneBuild& b) { BuildStuntScene(b.world()); });
    engine.scenes().LoadImmediately(0);
    eng::WindowRunOptions wo;
    wo.screenshot = dir_ / "shot.png";
    wo.screenshotAt = 0.2;
    wo.quitAfterScreenshot = true;
    wo.seconds = 20;
    eng::FrameTimeSummary frames;
    wo.frameTimes = &frames;
    testing::internal::CaptureStdout();
    ASSERT_EQ(eng::RunWindowed(engine, wo), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_GE(engine.clock().realtimeSinceStartup(), 0.2);
    // What the frames took, printed as the run ends.
    EXPECT_GE(frames.frames, 2u);
    EXPECT_GT(frames.median, 0);
    EXPECT_LE(frames.median, frames.p95);
    EXPECT_LE(frames.p99, frames.worst);
    EXPECT_NE(printed.find(eng::FormatFrameTimes(frames)), std::string::npos) << printed;
    ASSERT_TRUE(rs.lastScreenshotWritten()) << rs.backendDescription();
    ExpectDrawnScene(Load(wo.screenshot), w, h);
    engine.Shutdown();
}

TEST_F(Screenshot, HeadlessRunRendersTheAskedFrameOffscreen) {
    const int w = 480, h = 270;
    eng::Engine engine(Options(dir_));
    auto& rs = AddRenderer(engine, w, h);
    engine.scenes().SetBuildEntry(0, "Stunt",
                                  [](eng::SceneBuild& b) { BuildStuntScene(b.world()); });
    engine.scenes().LoadImmediately(0);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(rs.hasContext()) << "headless draws nothing until a screenshot is asked for";
    rs.RequestScreenshotAt(dir_ / "sub" / "headless.png", 0.5);
    eng::LogCapture log(true);
    engine.RunFor(0.4);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sub" / "headless.png")) << "not before its time";
    engine.RunFor(0.2);
    if (!rs.hasContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
    ASSERT_TRUE(rs.lastScreenshotWritten());
    ExpectDrawnScene(Load(dir_ / "sub" / "headless.png"), w, h);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sub" / "headless.png.tmp"));
    engine.Shutdown();
}

// The renderer keeps last frame's placed pieces while nothing changes: a piece that moves,
// changes colour, hides or appears must show in the very next frame.
TEST_F(Screenshot, ChangedPiecesShowInTheNextFrame) {
    const int w = 160, h = 90;
    eng::Engine engine(Options(dir_));
    auto& rs = AddRenderer(engine, w, h);
    eng::MeshRenderer* box = nullptr;
    eng::MeshRenderer* other = nullptr;
    engine.scenes().SetBuildEntry(0, "Boxes", [&](eng::SceneBuild& b) {
        CameraAndSun(b.world(), {0, 0, -10});
        box = AddMesh(b.world(), "Box", eng::Primitives::Box({3, 3, 3}), {0, 0, 0},
                      eng::Color(1, 0, 0));
        other = AddMesh(b.world(), "Other", eng::Primitives::Box({3, 3, 3}), {4, 0, 0},
                        eng::Color(0, 0, 1));
        other->gameObject().SetActive(false);
    });
    engine.scenes().LoadImmediately(0);
    int n = 0;
    auto shot = [&] {
        auto file = dir_ / ("cache" + std::to_string(n++) + ".png");
        rs.RequestScreenshot(file);
        engine.Step(1.0 / 60);
        return Load(file);
    };
    // Lit red at the centre of the frame: red clearly above green and blue.
    auto reddish = [](uint32_t c) { return Channels(c).r > Channels(c).g + 40; };
    auto greenish = [](uint32_t c) {
        auto [r, g, b] = Channels(c);
        return g > r + 40 && g > b + 40;
    };
    auto bluish = [](uint32_t c) {  // the blue box, not the paler sky
        auto [r, g, b] = Channels(c);
        return b > r + 60 && b > g + 60;
    };
    Picture first = shot();
    if (!rs.hasContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
    ASSERT_EQ(first.width, w);
    Picture again = shot();  // nothing changed: the kept pieces
    EXPECT_TRUE(reddish(first.at(w / 2, h / 2)));
    EXPECT_EQ(again.at(w / 2, h / 2), first.at(w / 2, h / 2));

    box->color = eng::Color(0, 1, 0);
    Picture recoloured = shot();
    EXPECT_TRUE(greenish(recoloured.at(w / 2, h / 2))) << "the new colour shows at once";

    box->transform().SetPosition({-4, 0, 0});
    Picture moved = shot();
    EXPECT_FALSE(greenish(moved.at(w / 2, h / 2))) << "the box left the centre";
    bool greenLeft = false;
    for (int x = 0; x < w / 2; ++x) greenLeft |= greenish(moved.at(x, h / 2));
    EXPECT_TRUE(greenLeft) << "and shows where it went";

    other->gameObject().SetActive(true);
    Picture appeared = shot();
    bool blueSeen = false;
    for (int x = w / 2; x < w; ++x) blueSeen |= bluish(appeared.at(x, h / 2));
    EXPECT_TRUE(blueSeen) << "a piece shown again is drawn";
    box->gameObject().SetActive(false);
    Picture hidden = shot();
    bool greenSeen = false;
    for (int x = 0; x < w / 2; ++x) greenSeen |= greenish(hidden.at(x, h / 2));
    EXPECT_FALSE(greenSeen) << "a hidden piece is not drawn";
    engine.Shutdown();
}

// What the settings say reaches the picture: the fog's colour over distant ground, and the
// sky's own colours, for each look in turn.
TEST_F(Screenshot, FogAndSkySettingsShowInTheFrame) {
    const int w = 320, h = 180;
    eng::Engine engine(Options(dir_));
    auto& rs = AddRenderer(engine, w, h);
    engine.scenes().SetBuildEntry(0, "Plain", [](eng::SceneBuild& b) {
        CameraAndSun(b.world(), {0, 2, 0});
        AddMesh(b.world(), "Ground", eng::Primitives::Plane(2000, 2000), {0, 0, 0},
                eng::Color(0, 0.6f, 0));
    });
    engine.scenes().LoadImmediately(0);
    struct Look {
        bool fog;
        eng::Color skyTop;
        bool farGroundIsFog;
    };
    const Look looks[] = {{true, eng::Color(0, 0, 1), true},
                          {false, eng::Color(1, 0, 0), false},
                          {true, eng::Color(0, 1, 1), true}};
    int n = 0;
    for (const Look& look : looks) {
        auto& s = rs.settings();
        s.fog = look.fog;
        s.fogColor = eng::Color(1, 0, 1);
        s.fogDensity = 0.02f;
        s.skybox.top = look.skyTop;
        auto file = dir_ / ("look" + std::to_string(n++) + ".png");
        rs.RequestScreenshot(file);
        engine.Step(1.0 / 60);
        if (!rs.hasContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
        Picture pic = Load(file);
        ASSERT_EQ(pic.width, w);
        // Just below the horizon (the view is level): ground some hundred metres away.
        auto [r, g, b] = Channels(pic.at(w / 2, h / 2 + 3));
        if (look.farGroundIsFog) {
            EXPECT_GT(r, 150) << "fogged ground turns to the fog colour";
            EXPECT_GT(b, 150);
        } else {
            EXPECT_LT(r, 60) << "without fog the ground keeps its green";
            EXPECT_GT(g, r);
        }
        // The top row leans to the sky's top colour: channels it has beat those it lacks.
        const Rgb top = Channels(pic.at(w / 2, 0));
        int ch[3] = {top.r, top.g, top.b};
        float want[3] = {look.skyTop.r, look.skyTop.g, look.skyTop.b};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (want[i] > 0.5f && want[j] < 0.5f) {
                    EXPECT_GT(ch[i], ch[j] + 40) << "look " << n;
                }
    }
    engine.Shutdown();
}

// A camera that a later one paints over entirely is not drawn, and the picture is what it was:
// the later camera's clear; one that leaves pixels (clearing only depth, or a part of the
// frame) still lets the one below show.
TEST_F(Screenshot, CamerasUnderOthersShowOnlyWhereTheyAreLeftUncovered) {
    const int w = 160, h = 90;
    struct Case {
        eng::CameraClearFlags topClear;
        float topWidth;  // of the frame, from its left edge
        bool belowDrawn, redLeft, redRight;
    };
    using F = eng::CameraClearFlags;
    const Case cases[] = {{F::Skybox, 1, false, false, false},
                          {F::SolidColor, 1, false, false, false},
                          {F::Depth, 1, true, true, true},
                          {F::SolidColor, 0.5f, true, false, true}};
    for (const Case& c : cases) {
        eng::Engine engine(Options(dir_));
        eng::RenderOptions ro;
        ro.width = w;
        ro.height = h;
        auto& rs = engine.AddSystem<eng::RenderSystem>(ro);
        engine.scenes().SetBuildEntry(0, "Two cameras", [&](eng::SceneBuild& b) {
            auto* below = b.world().Create("Below");
            below->transform().SetPosition({0, 0, -10});
            below->AddComponent<eng::Camera>()->depth = 0;
            auto* top = b.world().Create("Top");
            top->transform().SetPosition({0, 0, -10});
            top->transform().SetRotation(eng::Quaternion::Euler(0, 180, 0));  // away from it
            auto* cam = top->AddComponent<eng::Camera>();
            cam->depth = 1;
            cam->clearFlags = c.topClear;
            cam->backgroundColor = eng::Color(0, 0, 1);
            cam->viewport = {0, 0, c.topWidth, 1};
            b.world().Create("Sun")->AddComponent<eng::Light>();
            AddMesh(b.world(), "Wall", eng::Primitives::Box({40, 40, 1}), {0, 0, 0},
                    eng::Color(1, 0, 0));
        });
        engine.scenes().LoadImmediately(0);
        rs.RequestScreenshot(dir_ / "cams.png");
        engine.Step(1.0 / 60);
        if (!rs.hasContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
        const auto& cams = rs.lastFrame().cameras;
        ASSERT_EQ(cams.size(), 2u);
        EXPECT_EQ(cams[0].paintedOver, !c.belowDrawn);
        EXPECT_FALSE(cams[1].paintedOver);
        Picture pic = Load(dir_ / "cams.png");
        ASSERT_EQ(pic.width, w);
        auto red = [](uint32_t px) {
            return static_cast<int>(px >> 16) > static_cast<int>(px & 0xFF) + 60;
        };
        EXPECT_EQ(red(pic.at(w / 4, h / 2)), c.redLeft) << static_cast<int>(c.topClear);
        EXPECT_EQ(red(pic.at(3 * w / 4, h / 2)), c.redRight) << static_cast<int>(c.topClear);
        engine.Shutdown();
    }
}

}  // namespace
