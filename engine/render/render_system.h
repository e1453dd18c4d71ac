#pragma once
// Draws the frame: every enabled camera in depth order (sky, lit and fogged meshes, blob
// shadows, particles), then the canvases over the 3D view. Headless it draws nothing but
// describes each frame the same way, so tests read which cameras rendered and how the fog
// stood during each. With nothing to draw on, the costly parts of that description (where
// the blob shadows lie, the canvases' widgets) are worked out only when the record is read.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {

class BlobShadow;
class ParticleSystem;

struct RenderOptions {
    bool headless = true;
    int width = 1280, height = 720;  // pixels
    std::string title = "Skyvaulter";
    bool vsync = false;
    bool hidden = false;  // a real context but no window shown (benchmarks, tests)
};

// One camera's render in the last frame.
struct CameraRenderRecord {
    Ref<Camera> camera;
    std::string cameraName;
    float depth = 0;
    float fieldOfView = 0;
    ViewportRect viewport;
    RenderSettings look;  // fog, sky, ambient while this camera rendered
    int renderersDrawn = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int vx = 0, vy = 0, vw = 1, vh = 1;  // viewport, pixels
    // A later camera cleared this one's whole view (to its sky or a plain colour): its
    // picture never showed, so it was not drawn.
    bool paintedOver = false;
};

struct FrameRecord {
    int64_t frame = -1;
    // The pixels the cameras drew into: the frame's size, or less while the frame-rate guard
    // has lowered the resolution.
    int sceneWidth = 0, sceneHeight = 0;
    std::vector<CameraRenderRecord> cameras;
    int blobShadows = 0;              // drawn, summed over the cameras
    std::vector<Vector3> blobPoints;  // where each shown shadow lies this frame
    int particles = 0;                // live particles of enabled effects, summed over the cameras
    UiDrawList ui;
    // The last camera that rendered, or nullptr.
    const CameraRenderRecord* lastCamera() const {
        return cameras.empty() ? nullptr : &cameras.back();
    }
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(RenderOptions options = {});
    ~RenderSystem() override;

    static RenderSystem* Current();

    RenderSettings& settings() { return settings_; }
    // The last frame's record; read between steps, as the world stood after that frame.
    const FrameRecord& lastFrame();
    // Whether frames are drawn: a window or an offscreen context, or a screenshot is due.
    bool drawsFrames() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // The least the 3D view shrinks to, however often the resolution is lowered: the frame-rate
    // guard's three steps of 1/1.2 in one run.
    static constexpr float kMinSceneScale = 1.0f / (1.2f * 1.2f * 1.2f);
    void SetSize(int width, int height);  // window resized
    bool hasContext() const { return backend_ != nullptr; }
    std::string backendDescription() const;
    // Blocks until the GPU has finished the last frame (for timing); nothing headless.
    void WaitForGpu();
    // The window of a windowed run (SDL_Window*), or nullptr.
    void* window() const { return window_; }

    // Writes a PNG of the next rendered frame. Headless, that frame goes through an offscreen
    // GL context if one can be made; otherwise a warning is logged.
    void RequestScreenshot(std::filesystem::path file);
    // Writes a PNG of the first frame rendered at or after `atSeconds` of real time since
    // start (the command line's --screenshot FILE --at S, windowed or headless).
    void RequestScreenshotAt(std::filesystem::path file, double atSeconds);
    // Whether the last requested screenshot was written.
    bool lastScreenshotWritten() const { return screenshotWritten_; }

    // Called around every camera's render, after and before the cameras' own hooks.
    int AddCameraHooks(std::function<void(Camera&)> before, std::function<void(Camera&)> after);
    void RemoveCameraHooks(int id);

    // Finds the ground under a point for blob shadows: true with the hit point and normal.
    // Unset: a ray down through the physics world (the shadow's own object left out), or,
    // without physics, the shadow's fallback height.
    std::function<bool(const Vector3& from, float maxDistance, Vector3* point, Vector3* normal)>
        groundProbe;

    void Render(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    void RenderCamera(Engine& engine, Camera& camera, bool build);
    void BuildUi(Engine& engine, bool geometry);
    void CountBlobShadows(const Camera& camera, bool build, CameraDraw& d);
    bool EnsureOffscreenBackend();
    void WriteScreenshot();

    RenderOptions options_;
    RenderSettings settings_;
    FrameRecord frame_;
    Engine* engine_ = nullptr;    // the engine of the last frame
    bool recordPending_ = false;  // headless: shadows and widgets not yet filled in
    std::unique_ptr<RenderBackend> backend_;
    void* window_ = nullptr;
    int width_, height_;
    bool offscreenTried_ = false;
    std::filesystem::path screenshotFile_;
    std::filesystem::path scheduledFile_;
    double scheduledAt_ = 0;
    bool screenshotWritten_ = false;
    struct Hooks {
        int id;
        std::function<void(Camera&)> before, after;
    };
    std::vector<Hooks> hooks_;
    int nextHookId_ = 1;
    // This frame's camera views, handed to the backend once every camera is built, so a view
    // that a later one paints over entirely is never drawn.
    std::vector<CameraDraw> draws_;
    size_t drawCount_ = 0;
    CameraDraw scratch_;  // for counting what a headless frame shows; never drawn
    void MarkPaintedOver();
    void UpdateSceneSize(Engine& engine);
    Platform::Resolution startResolution_{0, 0};
    int sceneWidth_ = 1, sceneHeight_ = 1;
    struct BlobPlacement {
        BlobShadow* blob;
        Vector3 point, normal;  // on the ground, world space
        float distance;         // metres below the object
    };
    void PlaceBlobShadows(Engine& engine);
    std::vector<BlobPlacement> blobPlacements_;  // this frame's, valid during Render
    std::vector<ParticleSystem*> effects_;       // this frame's, valid during Render
    std::vector<Camera*> cameras_;               // this frame's, valid during Render
};

}  // namespace eng
