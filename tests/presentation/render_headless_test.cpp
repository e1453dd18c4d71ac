/*
 * Exercises the renderer headless: a test builds a small world, runs frames and reads back the
 * record of the last one, such as the cameras in render order, their fog and sky, UI items, shadow
 * points and particle counts. Build has to come first, because it fills the pointers that its
 * lambda captures by reference. A change to an object or a setting is looked for only after
 * another Frame. The projection, layout, fill and text tests run no frame and ask the camera,
 * widget or draw list builder directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/camera_render_hook.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/text.h"
#include "presentation_fixture.h"

namespace {

using namespace presentation;
using eng::Camera;
using eng::GameObject;

// The game's per-camera fog rule, written the way game code would write it.
class FogRule : public eng::CameraRenderHook {
public:
    // The fog value this camera renders with; false by default, so adding the component is enough
    // to switch fog off for its camera.
    bool AllowFog = false;
    // Holds the shared fog value between the two callbacks, so it means something only while this
    // camera is rendering.
    bool FogOn = false;
    // Saves the shared value before overwriting it. The settings are global, so without the save
    // the after callback would have nothing to put back and later cameras would lose their fog
    // too.
    void OnBeforeCameraRender(Camera&) override {
        FogOn = eng::RenderSettings::Current().fog;
        eng::RenderSettings::Current().fog = AllowFog;
    }
    // Restores what was saved rather than writing true, so a scene that already had fog off stays
    // that way.
    void OnAfterCameraRender(Camera&) override { eng::RenderSettings::Current().fog = FogOn; }
};

// Adds an object with one camera to the world and hands back the camera, from which callers reach
// the object for tags, hooks or switching. The pointer is borrowed: it dangles once the object is
// destroyed.
Camera* MakeCamera(eng::World& w, const std::string& name, float depth) {
    auto* go = w.Create(name);
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    return cam;
}

// The cameras are created in the order 5, 0, 2, so creation order cannot pass for depth order. The
// one with the fog rule sits in the middle: the camera before it shows the normal fog and the
// camera after it shows that the value was restored.
TEST_F(Presentation, CamerasRenderInDepthOrderAndOneRendersWithoutFog) {
    Build([](eng::World& w) {
        MakeCamera(w, "HudCam", 5);
        MakeCamera(w, "PlayerCam", 0)->gameObject().tag = "MainCamera";
        MakeCamera(w, "MapCam", 2)->gameObject().AddComponent<FogRule>();
    });
    // Fog has to be on before the frame, otherwise the rule would have nothing to turn off and the
    // check on MapCam would prove nothing.
    render_->settings().fog = true;
    Frame();
    const auto& cams = render_->lastFrame().cameras;
    // An assert, not an expect, because the lines below index three entries.
    ASSERT_EQ(cams.size(), 3u);
    EXPECT_EQ(cams[0].cameraName, "PlayerCam");
    EXPECT_EQ(cams[1].cameraName, "MapCam");
    EXPECT_EQ(cams[2].cameraName, "HudCam");
    EXPECT_TRUE(cams[0].look.fog);
    EXPECT_FALSE(cams[1].look.fog) << "the fog rule turns fog off for its camera only";
    EXPECT_TRUE(cams[2].look.fog) << "and restores it afterwards";
    EXPECT_TRUE(render_->settings().fog);
    EXPECT_EQ(Camera::main()->gameObject().name, "PlayerCam");
}

// B is created first but has the greater depth, so the expected list checks the sorting as well as
// the pairing: each camera's after call comes before the next camera's before call.
TEST_F(Presentation, RenderHooksRunAroundEveryCameraUntilRemoved) {
    Build([](eng::World& w) {
        MakeCamera(w, "B", 1);
        MakeCamera(w, "A", 0);
    });
    std::vector<std::string> calls;
    // Both lambdas hold a reference to calls, so the hooks must not run once that vector is gone.
    // The id is the handle that removes the pair.
    int id = render_->AddCameraHooks(
        [&](Camera& c) { calls.push_back("before " + c.gameObject().name); },
        [&](Camera& c) { calls.push_back("after " + c.gameObject().name); });
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"before A", "after A", "before B", "after B"}));
    // Emptied before the second frame so that anything found afterwards can only come from a hook
    // that outlived its removal.
    calls.clear();
    render_->RemoveCameraHooks(id);
    Frame();
    EXPECT_TRUE(calls.empty());
}

// A world point and the screen position it should map to on a 1280 by 720 screen.
struct ProjectCase {
    eng::Vector3 world;
    eng::Vector3 screen;  // pixels, y up; z metres ahead
};

// The game's frame is left-handed (+X right, +Y up, +Z ahead): a point to the right of a
// camera looking along +Z lands on the right of the screen.
TEST_F(Presentation, WorldPointsLandWhereTheCameraSeesThem) {
    Camera* cam = nullptr;
    Build([&](eng::World& w) {
        cam = MakeCamera(w, "Main", 0);
        cam->fieldOfView = 90;
    });
    // With a 90 degree field of view, half the view height at 10 metres is 10 * tan(45) = 10, and
    // half the width is 10 * 1280 / 720, about 17.78. So x = 10 * a lands on the right edge at
    // 1280, and y = -5 lands halfway between centre and bottom, at 360 - 180 = 180.
    const float a = 1280.0f / 720.0f;
    const ProjectCase cases[] = {
        {{0, 0, 10}, {640, 360, 10}},     {{10 * a, 0, 10}, {1280, 360, 10}},
        {{-10 * a, 0, 10}, {0, 360, 10}}, {{0, 10, 10}, {640, 720, 10}},
        {{0, -5, 10}, {640, 180, 10}},
    };
    for (const auto& c : cases) {
        eng::Vector3 s = cam->WorldToScreenPoint(c.world, 1280, 720);
        EXPECT_NEAR(s.x, c.screen.x, 0.05) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 0.05) << c.world.x << "," << c.world.y;
        // Depth is the distance along the view direction in metres, not a normalised value, so it
        // gets its own, tighter tolerance.
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    }
    // Turned to face +X (a yaw of 90), the point ahead is now at the screen's centre.
    cam->transform().SetRotation(eng::Quaternion::Euler(0, 90, 0));
    // The yaw swings the view direction from +Z to +X, so this point is 10 metres ahead with no
    // sideways offset. A yaw of the wrong sign would put it behind the camera and give a negative
    // depth.
    eng::Vector3 s = cam->WorldToScreenPoint({10, 0, 0}, 1280, 720);
    EXPECT_NEAR(s.x, 640, 0.05);
    EXPECT_NEAR(s.z, 10, 1e-4);
}

// All three cameras share depth 0, so only the switching decides which one is recorded.
TEST_F(Presentation, CameraSwitchesShowInTheFrameRecord) {
    std::vector<Camera*> cams;
    Build([&](eng::World& w) {
        for (int i = 1; i <= 3; ++i) cams.push_back(MakeCamera(w, "cam" + std::to_string(i), 0));
    });
    // The countdown shows one camera at a time by switching objects on and off.
    for (int shown = 0; shown < 3; ++shown) {
        // Sets the state of all three objects on each pass, which hides the camera shown before as
        // well as revealing the next.
        for (int i = 0; i < 3; ++i) cams[i]->gameObject().SetActive(i == shown);
        Frame();
        // Stops the test if no camera rendered, because lastCamera would then be null and the next
        // line reads through it.
        ASSERT_EQ(render_->lastFrame().cameras.size(), 1u);
        EXPECT_EQ(render_->lastFrame().lastCamera()->cameraName, "cam" + std::to_string(shown + 1));
    }
    // After the loop only the third object is active, so disabling its camera component leaves
    // nothing to render, although the object itself stays active.
    cams[2]->SetEnabled(false);
    Frame();
    EXPECT_EQ(render_->lastFrame().lastCamera(), nullptr) << "a disabled camera does not render";
    EXPECT_EQ(Camera::main(), nullptr);
}

// Fog goes on, off and on again while sky, colour and density differ in each row, so a value kept
// from an earlier frame would fail in the next row.
TEST_F(Presentation, SkyAndFogChangesReachTheNextRender) {
    Build([](eng::World& w) { MakeCamera(w, "Main", 0); });
    struct Env {
        const char* sky;
        bool fog;
        eng::Color fogColor;
        float density;
    };
    const Env envs[] = {{"SUNNY", true, eng::Color(0.8f, 0.9f, 1, 1), 0.003f},
                        {"NIGHT", false, eng::Color(0.05f, 0.05f, 0.1f, 1), 0.01f},
                        {"DESERT", true, eng::Color(0.9f, 0.8f, 0.6f, 1), 0.008f}};
    for (const Env& e : envs) {
        // A reference to the shared settings, so the assignments below change them in place; a
        // copy would leave the renderer with the old values.
        auto& s = eng::RenderSettings::Current();
        s.skybox.name = e.sky;
        s.fog = e.fog;
        s.fogColor = e.fogColor;
        s.fogDensity = e.density;
        Frame();
        // The look is the copy recorded with the camera, so the comparison covers what the render
        // used and not just what was assigned above.
        const auto& look = render_->lastFrame().lastCamera()->look;
        EXPECT_EQ(look.skybox.name, e.sky);
        EXPECT_EQ(look.fog, e.fog);
        EXPECT_EQ(look.fogColor, e.fogColor);
        EXPECT_FLOAT_EQ(look.fogDensity, e.density);
    }
}

// Starts with four drawn boxes, then takes out three for three different reasons in one step, so
// the count must fall to exactly 1. A rule that was ignored would leave it higher.
TEST_F(Presentation, OnlyEnabledRenderersOnActiveObjectsInTheCamerasLayersDraw) {
    std::vector<eng::MeshRenderer*> r;
    Camera* cam = nullptr;
    Build([&](eng::World& w) {
        cam = MakeCamera(w, "Main", 0);
        // One mesh is shared by all four renderers; the count is of renderers, not of distinct
        // meshes.
        auto box = eng::Primitives::Box();
        for (int i = 0; i < 4; ++i) {
            auto* mr = w.Create("Box" + std::to_string(i))->AddComponent<eng::MeshRenderer>();
            mr->mesh = box;
            r.push_back(mr);
        }
    });
    Frame();
    EXPECT_EQ(render_->lastFrame().lastCamera()->renderersDrawn, 4);
    r[0]->SetEnabled(false);
    r[1]->gameObject().SetActive(false);
    // The layer change hides nothing by itself. It works together with the mask below, which has
    // every bit set except bit 5.
    r[2]->gameObject().SetLayer(5);
    cam->cullingMask = ~(1 << 5);
    Frame();
    EXPECT_EQ(render_->lastFrame().lastCamera()->renderersDrawn, 1);
    // From here on r[3] points to an object given up for destruction and must not be used again.
    engine_->world().Destroy(&r[3]->gameObject());
    // Two frames run before the count, so the check does not depend on whether the destroyed
    // object is already gone in the first.
    Frame();
    Frame();
    EXPECT_EQ(render_->lastFrame().lastCamera()->renderersDrawn, 0);
}

// Covers both ways to hide a widget: switching off the object, which takes its children along, and
// disabling just the image component.
TEST_F(Presentation, WidgetsOfInactiveObjectsAndDisabledImagesAreNotDrawn) {
    GameObject *panel = nullptr, *fader = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Hud");
        panel = MakeWidget(w, "Panel", canvas, {0, 0}, {300, 200});
        panel->AddComponent<eng::Image>();
        auto* label = MakeWidget(w, "Label", panel, {0, 0}, {200, 50});
        label->AddComponent<eng::Text>()->text = "PAUSED";
        // The fader has a canvas of its own, and the order checked below has it last, over the
        // panel and the label.
        auto* top = MakeCanvas(w, "FaderCanvas", 100);
        fader = MakeWidget(w, "Fader", top, {0, 0}, {0, 0});
        // The widget is made with size 0 by 0; stretching ties it to the edges of its parent,
        // which is why its rectangle later equals the whole 1280 by 720 screen.
        fader->GetComponent<eng::RectTransform>()->Stretch();
        fader->AddComponent<eng::Image>()->color = eng::Color::black();
    });
    // Lists the names of the drawn objects in draw order. It reads the latest frame on each call,
    // so it has to be called after Frame and while the objects still exist.
    auto drawn = [&] {
        std::vector<std::string> names;
        for (auto& item : render_->lastFrame().ui.items) names.push_back(item.object->name);
        return names;
    };
    Frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Panel", "Label", "Fader"}));
    EXPECT_EQ(render_->lastFrame().ui.items.back().rect, (eng::UiRect{0, 0, 1280, 720}));
    fader->GetComponent<eng::Image>()->SetEnabled(false);
    // Only the panel is switched off, yet the label must vanish too, because it is a child of the
    // panel.
    panel->SetActive(false);
    Frame();
    EXPECT_TRUE(drawn().empty());
}

// The shadow lies on the first solid surface under the vehicle, not on the vehicle's own
// body, and only while the ground is within reach.
TEST_F(Presentation, BlobShadowFindsTheGroundUnderTheVehicle) {
    // The boxes are placed by their centres, so the ground's top is at -0.5 + 0.5 = 0 and the
    // ramp's top is at 1 + 1 = 2. These are the two heights expected in the cases below.
    GameObject* car = nullptr;
    Build(
        [&](eng::World& w) {
            MakeCamera(w, "Main", 0);
            auto* ground = w.Create("Ground");
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<eng::BoxCollider>()->size = {100, 1, 100};
            auto* ramp = w.Create("Ramp");
            ramp->transform().SetPosition({20, 1, 0});
            ramp->AddComponent<eng::BoxCollider>()->size = {4, 2, 4};
            car = w.Create("Car");
            car->transform().SetPosition({0, 3, 0});
            car->AddComponent<eng::BoxCollider>()->size = {2, 1, 4};
            // Above the body, so the ray down meets the car's own roof first.
            auto* anchor = w.Create("ShadowAnchor", &car->transform());
            anchor->transform().SetLocalPosition({0, 1, 0});
            auto* shadow = anchor->AddComponent<eng::BlobShadow>();
            // Measured against the anchor, which is 1 above the car's centre. A car at y 3 has its
            // anchor at 4, within reach of the ground at 0; a car at y 11 has it at 12, too far
            // for a reach of 8.
            shadow->maxDistance = 8;
        },
        {}, [](eng::Engine& e) { e.AddSystem<eng::PhysicsSystem>(); });
    struct Case {
        eng::Vector3 carAt;
        bool shown;
        float groundY;
    };
    // Over the ground, over the ramp and too high. In the second case the anchor is at 5 and the
    // ramp's top at 2, so the shadow must stop at the ramp and not go on to the ground.
    const Case cases[] = {{{0, 3, 0}, true, 0}, {{20, 4, 0}, true, 2}, {{0, 11, 0}, false, 0}};
    Frame();
    render_->groundProbe = nullptr;  // the render system's own ray, not one lent by physics
    for (const Case& c : cases) {
        car->transform().SetPosition(c.carAt);
        Frame();
        Frame();
        const auto& pts = render_->lastFrame().blobPoints;
        // The size is asserted first because pts[0] exists only when a shadow is shown.
        ASSERT_EQ(pts.size(), c.shown ? 1u : 0u) << c.carAt.x << "," << c.carAt.y;
        if (c.shown) {
            EXPECT_NEAR(pts[0].y, c.groundY, 0.02);
            EXPECT_NEAR(pts[0].x, c.carAt.x, 0.02);
        }
    }
    // The last case leaves the car out of reach, so the shadow count must agree with the empty
    // list of points.
    EXPECT_EQ(render_->lastFrame().blobShadows, 0);
}

// Hiding the object must take its live particles out of the count at once, without waiting for
// them to expire.
TEST_F(Presentation, LiveParticlesOfShownEffectsAreDrawn) {
    eng::ParticleSystem* ps = nullptr;
    Build([&](eng::World& w) {
        MakeCamera(w, "Main", 0);
        ps = w.Create("Sparkles")->AddComponent<eng::ParticleSystem>();
        // Keeps the effect from starting by itself, so the count is exactly what Emit adds.
        ps->playOnAwake = false;
    });
    ps->Emit(12);
    Frame();
    EXPECT_EQ(render_->lastFrame().particles, 12);
    ps->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(render_->lastFrame().particles, 0);
}

// Headless nothing is drawn, so effects nobody sees may rest, until a screenshot is asked for
// (then frames are drawn, offscreen, until it is taken).
TEST_F(Presentation, HeadlessFramesAreDrawnOnlyForAScreenshot) {
    Build([](eng::World& w) { MakeCamera(w, "Main", 0); });
    Frame();
    EXPECT_FALSE(eng::FramesDrawn());
    // The due time is far beyond any this test reaches, so the request stays pending. No frame
    // runs between the request and the next check: asking alone must be enough to change the
    // answer.
    render_->RequestScreenshotAt("never-taken.png", 1e9);
    EXPECT_TRUE(eng::FramesDrawn()) << "a screenshot due later";
}

// The renderer keeps the shown shadows and effects as they come and go instead of searching
// the objects each frame: a hidden, disabled or destroyed one must drop out (a destroyed one
// left behind would be read after it is freed), and one shown again must come back.
TEST_F(Presentation, ShadowsAndEffectsComeAndGoWithTheirObjects) {
    enum class Way { HideObject, DisableComponent, Destroy };
    // Each way gets a scene of its own, because the previous pass leaves objects changed or
    // destroyed. The counts asserted below hold only if nothing from the last scene is still
    // counted.
    for (Way way : {Way::HideObject, Way::DisableComponent, Way::Destroy}) {
        eng::BlobShadow* shadow = nullptr;
        eng::ParticleSystem* ps = nullptr;
        Build([&](eng::World& w) {
            MakeCamera(w, "Main", 0);
            shadow = w.Create("Car")->AddComponent<eng::BlobShadow>();
            // This second shadow is never touched. It makes the expected count drop from 2 to 1
            // rather than to 0, which shows that only the right one was removed.
            w.Create("OtherCar")->AddComponent<eng::BlobShadow>();
            ps = w.Create("Sparkles")->AddComponent<eng::ParticleSystem>();
            ps->playOnAwake = false;
        });
        ps->Emit(5);
        Frame();
        ASSERT_EQ(render_->lastFrame().blobShadows, 2);
        ASSERT_EQ(render_->lastFrame().particles, 5);
        switch (way) {
            case Way::HideObject:
                shadow->gameObject().SetActive(false);
                ps->gameObject().SetActive(false);
                break;
            case Way::DisableComponent:
                shadow->SetEnabled(false);
                ps->SetEnabled(false);
                break;
            case Way::Destroy:
                // Both pointers are unusable after the frames below, which is why this way leaves
                // the loop body early.
                engine_->world().Destroy(&shadow->gameObject());
                engine_->world().Destroy(&ps->gameObject());
                break;
        }
        Frame();
        Frame();
        EXPECT_EQ(render_->lastFrame().blobShadows, 1) << static_cast<int>(way);
        EXPECT_EQ(render_->lastFrame().particles, 0) << static_cast<int>(way);
        // A destroyed object cannot be shown again, so the second half applies to the other two
        // ways only.
        if (way == Way::Destroy) continue;
        if (way == Way::HideObject) {
            shadow->gameObject().SetActive(true);
            ps->gameObject().SetActive(true);
        } else {
            shadow->SetEnabled(true);
            ps->SetEnabled(true);
        }
        // The count expected afterwards is 3 and not 5 + 3 = 8: the particles from before must not
        // return when the effect is shown again.
        ps->Emit(3);
        Frame();
        EXPECT_EQ(render_->lastFrame().blobShadows, 2) << static_cast<int>(way);
        EXPECT_EQ(render_->lastFrame().particles, 3) << static_cast<int>(way);
    }
}

// One row of the layout table. Anchors and pivot are fractions from 0 to 1, position and size are
// in units of a 1280 by 720 reference screen, and the expected rectangle starts at its lower left
// corner with y up.
struct LayoutCase {
    const char* name;
    eng::Vector2 screen;
    eng::Vector2 anchorMin, anchorMax, pos, size, pivot;
    eng::Vector3 scale;
    eng::UiRect expected;  // screen pixels
};

class RectLayout : public Presentation, public ::testing::WithParamInterface<LayoutCase> {};

// Position and size are set first and the anchors replaced afterwards; the position is then read
// as an offset from the new anchors. The rectangle is worked out for the screen size passed in, so
// one test can cover several sizes without a frame.
TEST_P(RectLayout, PlacesWidgetsByAnchorsPivotAndScale) {
    const LayoutCase& c = GetParam();
    eng::RectTransform* rt = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "C");
        auto* go = MakeWidget(w, "W", canvas, c.pos, c.size);
        rt = go->GetComponent<eng::RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        go->transform().SetLocalScale(c.scale);
    });
    eng::UiRect r = rt->ScreenRect(c.screen);
    EXPECT_NEAR(r.x, c.expected.x, 0.01);
    EXPECT_NEAR(r.y, c.expected.y, 0.01);
    EXPECT_NEAR(r.width, c.expected.width, 0.01);
    EXPECT_NEAR(r.height, c.expected.height, 0.01);
}

// The pivot point is the anchor plus the position, and the rectangle extends from there. For
// topRightPivot that is (1280 - 10, 720 - 10) = (1270, 710), less the full size of 100 by 50,
// giving (1170, 660). When the anchors differ, the size is added to the span between them: 1280 -
// 40 = 1240 wide. Scale grows about the pivot, so doubling a centred 100 by 50 widget moves its
// corner to (640 - 100, 360 - 50).
INSTANTIATE_TEST_SUITE_P(Table, RectLayout,
                         ::testing::Values(LayoutCase{"centred",
                                                      {1280, 720},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {100, 50},
                                                      {.5f, .5f},
                                                      {1, 1, 1},
                                                      {590, 335, 100, 50}},
                                           LayoutCase{"bottomLeftCorner",
                                                      {1280, 720},
                                                      {0, 0},
                                                      {0, 0},
                                                      {20, 10},
                                                      {100, 50},
                                                      {0, 0},
                                                      {1, 1, 1},
                                                      {20, 10, 100, 50}},
                                           LayoutCase{"topRightPivot",
                                                      {1280, 720},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {100, 50},
                                                      {1, 1},
                                                      {1, 1, 1},
                                                      {1170, 660, 100, 50}},
                                           LayoutCase{"stretchWithMargins",
                                                      {1280, 720},
                                                      {0, 0},
                                                      {1, 1},
                                                      {0, 0},
                                                      {-40, -20},
                                                      {.5f, .5f},
                                                      {1, 1, 1},
                                                      {20, 10, 1240, 700}},
                                           LayoutCase{"scaledAboutPivot",
                                                      {1280, 720},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {100, 50},
                                                      {.5f, .5f},
                                                      {2, 2, 1},
                                                      {540, 310, 200, 100}},
                                           LayoutCase{"doubleScreen",
                                                      {2560, 1440},
                                                      {0, 0},
                                                      {0, 0},
                                                      {20, 10},
                                                      {100, 50},
                                                      {0, 0},
                                                      {1, 1, 1},
                                                      {40, 20, 200, 100}},
                                           // A narrower screen: scale = sqrt((640/1280) *
                                           // (720/720)) with half width, half height match.
                                           LayoutCase{"narrowScreenMatchesBoth",
                                                      {640, 720},
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {100, 100},
                                                      {0, 0},
                                                      {1, 1, 1},
                                                      {0, 0, 70.7107f, 70.7107f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bar is 200 by 100 and centred on a 1280 by 720 screen, so it spans x 540 to 740 and y 310 to
// 410. A horizontal fill of 0.25 keeps the left 50 units, from 540 to 590.
TEST_F(Presentation, FillAmountCutsHorizontalAndRadialImages) {
    eng::Image* img = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Hud");
        auto* go = MakeWidget(w, "Bar", canvas, {0, 0}, {200, 100});
        img = go->AddComponent<eng::Image>();
    });
    // Headless frames carry no geometry; build it the way the GL backend gets it.
    auto build = [&] {
        eng::UiDrawList list;
        eng::BuildUiDrawList(engine_->world(), {1280, 720}, {}, true, list);
        return list;
    };
    img->fillAmount = 0.25f;
    auto list = build();
    // The start values are far outside the screen, so an empty list would fail the checks instead
    // of passing by chance.
    float lo = 1e9f, hi = -1e9f;
    for (auto& v : list.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    EXPECT_NEAR(lo, 540, 0.01);
    EXPECT_NEAR(hi, 590, 0.01);
    img->fillMethod = eng::FillMethod::Radial360;
    // A quarter, clockwise from the top: the top-right quadrant of the rectangle.
    list = build();
    float area = 0;
    // The vertices come as separate triangles, three at a time. Half the absolute cross product
    // gives each area, whichever way the triangle winds.
    for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        auto& a = list.vertices[i];
        auto& b = list.vertices[i + 1];
        auto& c = list.vertices[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        for (auto* v : {&a, &b, &c}) {
            // The centre of the bar is (640, 360). With y up, the top right quadrant is where both
            // coordinates are at or above it.
            EXPECT_GE(v->x, 640 - 0.01);
            EXPECT_GE(v->y, 360 - 0.01);
        }
    }
    // Area and position work together: corners inside the quadrant alone would also accept a
    // sliver, and the area alone would accept the wrong quarter. The quadrant is 100 * 50 = 5000.
    EXPECT_NEAR(area, 200 * 100 / 4.0f, 0.5);
    img->fillAmount = 0;
    EXPECT_TRUE(build().vertices.empty());
    // Comparisons with a NaN are false, so it can slip through a range check written as two
    // comparisons and end up in the vertices; it needs its own case.
    img->fillAmount = std::nanf("");
    EXPECT_TRUE(build().vertices.empty()) << "a fill that is not a number draws nothing";
}

TEST_F(Presentation, TextMeasuresHeadlessAndWraps) {
    eng::Text* t = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Hud");
        auto* go = MakeWidget(w, "Speed", canvas, {0, 0}, {300, 100});
        t = go->AddComponent<eng::Text>();
        t->fontSize = 30;
    });
    t->text = "87 <size=48>kmph</size>";
    // Measures "87 " at size 30 and "kmph" at 48. With rich text off, all 23 characters count at
    // size 30, tags included, which comes out wider despite the smaller letters.
    float rich = t->preferredWidth();
    t->richText = false;
    float raw = t->preferredWidth();
    EXPECT_GT(rich, 0);
    EXPECT_GT(raw, rich) << "markup is not measured as text when rich text is on";
    t->richText = true;
    t->text = "one two three four five six seven eight nine ten";
    // The rectangle is far taller than the text needs, so only its width of 300 forces line
    // breaks.
    auto layout = t->Layout({0, 0, 300, 1000});
    EXPECT_GT(layout.lines, 1);
    EXPECT_LE(layout.width, 300.0f);
    t->text = "a\nb\nc";
    // Each line is a single letter, so the count of 3 comes from the newlines alone and not from
    // wrapping.
    EXPECT_EQ(t->Layout({0, 0, 300, 1000}).lines, 3);
}

}  // namespace
